/*
 * Builds both popups from one recipe and ties their two buttons and the back key to game events.
 * BuildPrompt makes the nodes from a Look, the two public builders then fill in the event keys,
 * and Start hooks up the buttons, so the keys have to be set before Start runs. Nothing here hides
 * a popup or acts on a choice: a press only sends its event to the views of GameMgr.
 */
#include "game/import/ImportPrompts.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

// The builders fill this by position, so a field added or moved here has to be added or moved in
// both of their lists too.
struct Look {
    const char* view;
    const char* title;
    int icon;
    Color discTop, discBottom;
    const char* message;
    const char* cancelName;
    const char* cancelLabel;
    const char* confirmName;
    const char* confirmLabel;
    Color confirmTop, confirmBottom;
};

// The prompt comes back with ConfirmEvent and CancelEvent still unset, and until the caller sets
// them its buttons and the back key do nothing.
ImportPrompt* BuildPrompt(Transform& canvasRoot, const Look& look)
{
    RectTransform* view = Canvas::CreateNode(look.view, canvasRoot);
    view->Stretch();
    GameObject& object = view->GetGameObject();
    object.AddComponent<View>()->Transition = View::TRANSITION::SCALE_FADE;
    object.AddComponent<Image>()->SetColor(Hex(0x12052E, 0.6f));
    auto* prompt = object.AddComponent<ImportPrompt>();

    RectTransform* panel = PopupPanel(view->GetTransform(), {880, 960}, look.title);
    SignDisc(panel->GetTransform(), look.icon, 190, 100, {0, -240}, look.discTop, look.discBottom);
    RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {720, 240}, {0, -40});
    prompt->Message = Label(body->GetTransform(), look.message, 46, INK);
    prompt->Message->Wrap = true;
    prompt->Message->LineSpacing = 1.25f;
    // The pills are 330 wide and their positions lie 370 apart (-185 and 185), which leaves a gap
    // of 40 between them.
    prompt->ButtonCancel = Pill(panel->GetTransform(), look.cancelName, {0.5f, 0.0f}, {330, 140}, {-185, 130},
                                Hex(0xB9A8F0), Hex(0x9784D9), look.cancelLabel, 46);
    prompt->ButtonConfirm = Pill(panel->GetTransform(), look.confirmName, {0.5f, 0.0f}, {330, 140}, {185, 130},
                                 look.confirmTop, look.confirmBottom, look.confirmLabel, 46);
    object.SetActive(false);
    return prompt;
}

} // namespace

ImportPrompt* ImportPrompt::BuildSettingPermission(Transform& canvasRoot)
{
    ImportPrompt* prompt = BuildPrompt(canvasRoot, {SETTING_PERMISSION, "YOUR MUSIC", ICON_FOLDER, Hex(0x8C6BFF), SKY_TOP,
                                                    "Reading your music is switched off. Turn it on in the settings to import songs.",
                                                    "NotNow", "NOT NOW", "Settings", "SETTINGS", GREEN_TOP, GREEN_BOTTOM});
    prompt->ConfirmEvent = GameEvents::OPEN_GAME_SETTING;
    prompt->CancelEvent = GameEvents::CLOSE_FILE_BROWSER;
    return prompt;
}

ImportPrompt* ImportPrompt::BuildDeleteSong(Transform& canvasRoot)
{
    ImportPrompt* prompt = BuildPrompt(canvasRoot, {DELETE_SONG, "DELETE SONG", ICON_TRASH, CORAL_TOP, CORAL_BOTTOM,
                                                    "Remove this song from your list? The file stays where it is.",
                                                    "Keep", "KEEP", "Delete", "DELETE", CORAL_TOP, CORAL_BOTTOM});
    prompt->ConfirmEvent = GameEvents::DELETE_SONG;
    prompt->CancelEvent = GameEvents::CLOSE_DELETE_SONG;
    return prompt;
}

void ImportPrompt::OnEnable()
{
    // Calling an empty std::function throws, so a prompt that was given no MessageText stops here
    // and shows the text it was built with.
    if (!MessageText || !Message) return;
    if (std::string text = MessageText(); !text.empty()) Message->SetText(text);
}

void ImportPrompt::Start()
{
    // Whether a key exists is decided once, here, but its value is read at each click. A key first
    // set after Start gets no listener, and one that is reset later would leave the listener
    // reading an empty optional.
    if (ButtonConfirm && ConfirmEvent)
        ButtonConfirm->AddClickListener([this] { GameMgr::Instance()->GetViews().SendGameEvent(*ConfirmEvent); });
    if (ButtonCancel && CancelEvent)
        ButtonCancel->AddClickListener([this] { GameMgr::Instance()->GetViews().SendGameEvent(*CancelEvent); });
}

void ImportPrompt::Update()
{
    if (CancelEvent && Input::BackKeyDown() && View::IsObjectShown(GetGameObject()))
        GameMgr::Instance()->GetViews().SendGameEvent(*CancelEvent);
}
