// Cheat — the testers' panel (see Cheat.h).
// Index: [SECTION] Builder · Life cycle · Operations
#include "game/screens/Cheat.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/ScreenKit.h"
#include "game/services/GameInitialManager.h"
#include "platform/Clipboard.h"
#include "platform/analytics/CloudAnalytics.h"
#include "platform/social/SocialSdk.h"

using namespace ScreenKit;

namespace {

constexpr glm::vec2 PANEL_SIZE{940.0f, 1350.0f};
// Indexed by slot, so the order must match the Fill calls: 0 is the analytics id, 1 the app id, 2
// the mediation key. Copy also logs these captions.
constexpr const char* CAPTIONS[Cheat::LABEL_COUNT] = {"Analytics instance id", "Social app id", "Mediation key"};
constexpr const char* WAITING = "asking…";
constexpr const char* NONE = "(none)";
// Gradient of a switch that is off. Build paints both switches in their "on" colours; ShowSwitches
// puts these in where needed.
const Color OFF_TOP = Hex(0xB9A8F0), OFF_BOTTOM = Hex(0x9784D9);

std::string OnOff(const char* what, bool on) { return std::string(what) + (on ? " ON" : " OFF"); }

// A labelled button's text, for a label that changes.
Text* TextOf(Button* button) { return button ? button->GetGameObject().GetComponentInChildren<Text>() : nullptr; }

} // namespace

// [SECTION] Builder

Cheat* Cheat::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    object.AddComponent<View>()->Transition = View::TRANSITION::SCALE_FADE;
    object.AddComponent<Image>()->SetColor(Hex(0x12052E, 0.6f));      // the menu dims behind; presses stop here
    Cheat* cheat = object.AddComponent<Cheat>();

    RectTransform* panel = PopupPanel(root->GetTransform(), PANEL_SIZE, "TESTERS");
    Transform& p = panel->GetTransform();
    for (int i = 0; i < LABEL_COUNT; ++i) {
        // Each slot takes 215 units from 150 down, so the slots start at 150, 365 and 580. In slot
        // 0 the caption covers 150 to 214 and the field is centred at 276; the 120-unit copy
        // button ends at 336, above the next caption.
        const float top = 150.0f + 215.0f * static_cast<float>(i);
        const std::string index = std::to_string(i);
        RectTransform* caption = Node(p, ("Caption" + index).c_str(), {0.5f, 1.0f}, {820, 64}, {0, -top - 32});
        Label(caption->GetTransform(), CAPTIONS[i], 42, INK_SOFT, Text::ALIGN::LEFT);
        RectTransform* field = Node(p, ("Field" + index).c_str(), {0.5f, 1.0f}, {600, 110}, {-110, -top - 64 - 62});
        Panel(*field, Hex(0xEDE6FF), Hex(0xE2D8FF), 30, false)->RaycastTarget = false;
        // Shows the placeholder until Fill writes the slot; the string to copy starts out empty.
        cheat->Labels[static_cast<size_t>(i)] = Label(field->GetTransform(), NONE, 31, INK, Text::ALIGN::LEFT, 22);
        cheat->CopyButtons[static_cast<size_t>(i)] = Pill(p, ("Copy" + index).c_str(), {0.5f, 1.0f}, {200, 120},
                                                         {310, -top - 64 - 62}, Hex(0x8C6BFF), SKY_TOP, "COPY", 42);
    }
    cheat->ButtonAutoPlay = Pill(p, "AutoPlay", {0.5f, 1.0f}, {640, 130}, {0, -860}, GREEN_TOP, GREEN_BOTTOM,
                                 AutoPlayText(), 48);
    cheat->ButtonTestBuild = Pill(p, "TestBuild", {0.5f, 1.0f}, {640, 130}, {0, -1020}, GOLD_TOP, GOLD_BOTTOM,
                                  TestBuildText(), 48);
    // The lowest pill is centred 1180 below the top and is 130 tall, so it ends at 1245 of the
    // panel's 1350. Another row needs a taller PANEL_SIZE.
    cheat->ButtonClearProfile = Pill(p, "ClearProfile", {0.5f, 1.0f}, {640, 130}, {0, -1180}, CORAL_TOP, CORAL_BOTTOM,
                                     "CLEAR PROFILE", 48);
    cheat->ButtonClose = CloseButton(p, {1.0f, 1.0f}, {-30, -30});
    cheat->TextAutoPlay = TextOf(cheat->ButtonAutoPlay);
    cheat->TextTestBuild = TextOf(cheat->ButtonTestBuild);
    cheat->TextClearProfile = TextOf(cheat->ButtonClearProfile);
    // Hidden only after every control is set, so the next activation gets past the check at the
    // top of OnEnable and connects the buttons.
    object.SetActive(false);
    return cheat;
}

// [SECTION] Life cycle

// Each showing fills the labels afresh. The component is enabled once as it is built, before its controls
// exist: that time there is nothing to do.
void Cheat::OnEnable()
{
    if (!ButtonAutoPlay) return;
    RequestInstanceId();
    Fill(1, std::string(SocialSdk::AppId()));
    // The key can only be read once the manager exists; until then the slot is filled with an
    // empty string and shows "(none)".
    Fill(2, GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance()->Settings().mediation_android_key
                                                  : std::string());
    Connect();
    ShowSwitches();
    Log::Info("Screens: showing ", NAME);
}

void Cheat::OnDisable() { Disconnect(); }

// Clears the pointer that waiting requests share. Between this call and the freeing of the
// component, their weak pointer still locks, and the null is what stops them.
void Cheat::OnDestroy() { *mSelf = nullptr; }

void Cheat::Update()
{
    // Only sends the event, as the close button does; the panel is not hidden here.
    if (Input::BackKeyDown() && View::IsObjectShown(GetGameObject()))
        GameEventMgr::SendEvent(GameEvents::CLOSE_CHEAT, &GetGameObject());
}

// Keeps two versions of a value: the label shows "(none)" for an empty one, while mTextCopy holds
// the real, empty string. The slot is not range-checked, so callers must pass 0 to LABEL_COUNT -
// 1.
void Cheat::Fill(int slot, std::string text)
{
    const size_t i = static_cast<size_t>(slot);
    if (Labels[i]) Labels[i]->SetText(text.empty() ? NONE : text);
    // Must stay last: the move leaves text unspecified, and the label needs it first.
    mTextCopy[i] = std::move(text);
}

// The answer comes on a cloud thread: it lands on the main thread, and only if the panel is still there.
void Cheat::RequestInstanceId()
{
    // Written straight to the label, not through Fill, so the waiting text never becomes something
    // to copy. An id known from an earlier showing stays visible while it is asked for again.
    if (Labels[0] && mTextCopy[0].empty()) Labels[0]->SetText(WAITING);
    // Holds the shared pointer cell weakly instead of capturing this, so a late answer neither
    // keeps the cell alive nor touches a freed panel.
    std::weak_ptr<Cheat*> self = mSelf;
    CloudAnalytics::GetAnalyticsInstanceIdAsync([self](CloudAnalytics::TaskStatus status, std::string id) {
        // The lambda is mutable so that the captured id can be moved on into Fill; in a const
        // lambda the move would silently copy.
        DoOnMainThread::QueueOnMainThread([self, status, id = std::move(id)]() mutable {
            const std::shared_ptr<Cheat*> alive = self.lock();
            // The lock fails once the component is freed; the inner null means OnDestroy has
            // already run.
            if (!alive || !*alive) return;
            // A failed request keeps an id fetched earlier. With none, filling in an empty string
            // turns "asking…" into "(none)".
            if (status == CloudAnalytics::TaskStatus::COMPLETED) (*alive)->Fill(0, std::move(id));
            else if ((*alive)->mTextCopy[0].empty()) (*alive)->Fill(0, std::string());
        });
    });
}

void Cheat::Connect()
{
    // Connecting twice would add a second set of listeners and overwrite the first set's tokens,
    // which could then no longer be removed.
    if (mConnected) return;
    mConnected = true;
    for (int i = 0; i < LABEL_COUNT; ++i)
        if (Button* copy = CopyButtons[static_cast<size_t>(i)])
            mCopyTokens[static_cast<size_t>(i)] = copy->AddClickListener([this, i] { Copy(i); });
    GameObject* self = &GetGameObject();
    // The position in this list is the token's index in mButtonTokens, so Disconnect must list the
    // buttons in the same order.
    const std::array<std::pair<Button*, std::function<void()>>, 4> buttons = {{
        {ButtonAutoPlay, [this] { ToggleAutoPlay(); }},
        {ButtonTestBuild, [this] { ToggleTestBuild(); }},
        {ButtonClearProfile, [this] { ClearProfile(); }},
        {ButtonClose, [self] { GameEventMgr::SendEvent(GameEvents::CLOSE_CHEAT, self); }},
    }};
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].first) mButtonTokens[i] = buttons[i].first->AddClickListener(buttons[i].second);
}

void Cheat::Disconnect()
{
    // Hiding the panel at the end of Build gets here before anything was connected, when the
    // tokens are still zeros.
    if (!mConnected) return;
    mConnected = false;
    for (int i = 0; i < LABEL_COUNT; ++i)
        if (Button* copy = CopyButtons[static_cast<size_t>(i)]) copy->RemoveClickListener(mCopyTokens[static_cast<size_t>(i)]);
    // Same order as in Connect: index 2, for example, must be the clear button in both, or its
    // token would go to another button.
    const std::array<Button*, 4> buttons = {ButtonAutoPlay, ButtonTestBuild, ButtonClearProfile, ButtonClose};
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->RemoveClickListener(mButtonTokens[i]);
}

// A switch that is off looks like the panel's quiet buttons; on, it takes its colour.
void Cheat::ShowSwitches()
{
    if (TextAutoPlay) TextAutoPlay->SetText(AutoPlayText());
    if (TextTestBuild) TextTestBuild->SetText(TestBuildText());
    const struct { Button* button; bool on; Color top, bottom; } switches[] = {
        {ButtonAutoPlay, Config::IS_AUTO_PLAY, GREEN_TOP, GREEN_BOTTOM},
        {ButtonTestBuild, Config::IS_TEST_BUILD, GOLD_TOP, GOLD_BOTTOM},
    };
    for (const auto& s : switches) {
        // The background is an Image on the button's own object, whereas the caption is looked up
        // among its children.
        Image* image = s.button ? s.button->GetGameObject().GetComponent<Image>() : nullptr;
        if (!image) continue;
        image->SetColor(s.on ? s.top : OFF_TOP);
        image->GradientBottom = s.on ? s.bottom : OFF_BOTTOM;
    }
}

// [SECTION] Operations

void Cheat::Copy(int slot)
{
    if (slot < 0 || slot >= LABEL_COUNT) return;
    // Takes the stored string, not the label's text, so "(none)" and "asking…" are never copied.
    const std::string& text = mTextCopy[static_cast<size_t>(slot)];
    if (Clipboard::SetText(text)) Log::Info("Cheat: copied ", CAPTIONS[slot], ": ", text);
}

void Cheat::ToggleAutoPlay()
{
    // Flips the shared Config flag and stores nothing itself. ShowSwitches reads the flag back, so
    // caption and colour follow its real value.
    Config::IS_AUTO_PLAY = !Config::IS_AUTO_PLAY;
    ShowSwitches();
}

void Cheat::ToggleTestBuild()
{
    Config::IS_TEST_BUILD = !Config::IS_TEST_BUILD;
    ShowSwitches();
}

void Cheat::ClearProfile()
{
    (Store ? *Store : SettingsStore::Default()).DeleteAll();
    // The running game still holds the old record and would save it with its next change.
    if (ProfileMgr) ProfileMgr->StopSaving();
    // Nothing in this class puts the old caption back, so it stays for later showings. The button
    // remains connected, and another press clears the store again.
    if (TextClearProfile) TextClearProfile->SetText("PROFILE CLEARED");
    Log::Info("Cheat: every saved setting is deleted; the next start is a first launch");
}

std::string Cheat::AutoPlayText() { return OnOff("AUTO PLAY", Config::IS_AUTO_PLAY); }

std::string Cheat::TestBuildText() { return OnOff("TEST BUILD", Config::IS_TEST_BUILD); }
