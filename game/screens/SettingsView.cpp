// SettingsView — the settings view (see SettingsView.h).
// Index: [SECTION] Builder · Life cycle · Changes · Texts
#include "game/screens/SettingsView.h"

#include <cmath>
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SoundEffects.h"

using namespace ScreenKit;

namespace {

constexpr glm::vec2 PANEL_SIZE{940.0f, 1480.0f};
constexpr float ROW_WIDTH = 820.0f;
constexpr float CAPTION_HEIGHT = 96.0f;

// One row of the panel, `top` units under the panel's top: an icon on a violet disc and a caption at the row's
// top; answers the row (the control goes on it).
RectTransform* Row(Transform& panel, const char* name, float top, float height, int icon, const char* caption)
{
    RectTransform* row = Node(panel, name, {0.5f, 1.0f}, {ROW_WIDTH, height}, {0, -top - height * 0.5f});
    const float captionY = -CAPTION_HEIGHT * 0.5f;
    RectTransform* disc = Node(row->GetTransform(), "Disc", {0.0f, 1.0f}, {96, 96}, {48, captionY});
    Image* circle = disc->GetGameObject().AddComponent<Image>();
    circle->Shape = Image::SHAPE::CIRCLE;
    circle->SetColor(Hex(0x8C6BFF));
    circle->HasGradient = true;
    circle->GradientBottom = SKY_TOP;
    circle->RaycastTarget = false;
    Icon(disc->GetTransform(), icon, {0.5f, 0.5f}, {54, 54}, {0, 0}, Color::White());
    RectTransform* label = Node(row->GetTransform(), "Caption", {0.0f, 1.0f}, {460, CAPTION_HEIGHT}, {130 + 230, captionY});
    Label(label->GetTransform(), caption, 50, INK, Text::ALIGN::LEFT);
    return row;
}

// A slider row: the value's words at the right of the caption, the slider under both.
Slider* SliderRow(Transform& panel, const char* name, float top, int icon, const char* caption, Text*& valueText)
{
    RectTransform* row = Row(panel, (std::string(name) + "Row").c_str(), top, 220, icon, caption);
    RectTransform* value = Node(row->GetTransform(), "Value", {1.0f, 1.0f}, {240, CAPTION_HEIGHT},
                                {-120, -CAPTION_HEIGHT * 0.5f});
    valueText = Label(value->GetTransform(), "", 46, INK_SOFT, Text::ALIGN::RIGHT);
    return SliderBar(row->GetTransform(), name, {0.5f, 0.0f}, {ROW_WIDTH - 150, 120}, {75, 60});
}

// A switch row: the caption beside the disc, the switch at the right, all on one line.
Toggle* SwitchRow(Transform& panel, const char* name, float top, int icon, const char* caption)
{
    RectTransform* row = Row(panel, (std::string(name) + "Row").c_str(), top, CAPTION_HEIGHT, icon, caption);
    return Switch(row->GetTransform(), name, {1.0f, 0.5f}, {-95, 0});
}

} // namespace

// [SECTION] Builder

SettingsView* SettingsView::Build(Transform& canvasRoot)
{
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    View* view = object.AddComponent<View>();
    view->Transition = View::TRANSITION::SCALE_FADE;
    SettingsView* settings = object.AddComponent<SettingsView>();
    Transform& t = root->GetTransform();

    RectTransform* sky = Canvas::CreateNode("Sky", t);     // over the whole screen: it takes the presses too
    sky->Stretch();
    Panel(*sky, SKY_TOP, SKY_BOTTOM, 0, false);

    RectTransform* panel = PopupPanel(t, PANEL_SIZE, "SETTINGS");
    Transform& p = panel->GetTransform();
    settings->SliderMusic = SliderRow(p, "Music", 130, ICON_NOTE, "Music", settings->TextMusic);
    settings->SliderEffects = SliderRow(p, "Effects", 370, ICON_SPEAKER, "Sound effects", settings->TextEffects);
    settings->SliderOffset = SliderRow(p, "AudioOffset", 610, ICON_CLOCK, "Audio offset", settings->TextOffset);
    for (Slider* volume : {settings->SliderMusic, settings->SliderEffects}) {
        volume->MinValue = 0.0f;
        volume->MaxValue = 1.0f;
        volume->Step = VOLUME_STEP;
    }
    settings->SliderOffset->MinValue = static_cast<float>(-PlayerSettings::AUDIO_OFFSET_LIMIT_MS);
    settings->SliderOffset->MaxValue = static_cast<float>(PlayerSettings::AUDIO_OFFSET_LIMIT_MS);
    settings->SliderOffset->Step = static_cast<float>(OFFSET_STEP_MS);
    settings->SliderMusic->KeyFocusFirst = true;

    settings->ButtonCalibrate = Pill(p, "Calibrate", {0.5f, 1.0f}, {460, 120}, {0, -905}, Hex(0x8C6BFF), SKY_TOP,
                                     "CALIBRATE", 46);
    settings->ToggleFullscreen = SwitchRow(p, "Fullscreen", 1020, ICON_SCREEN, "Full screen");
    settings->ToggleVsync = SwitchRow(p, "Vsync", 1160, ICON_RETRY, "Vertical sync");

    settings->ButtonDone = Pill(p, "Done", {0.5f, 0.0f}, {420, 140}, {0, 110}, GREEN_TOP, GREEN_BOTTOM, "DONE", 56);
    settings->ButtonClose = CloseButton(p, {1.0f, 1.0f}, {-30, -30});
    return settings;
}

// [SECTION] Life cycle

void SettingsView::Connect()
{
    if (mConnected) return;
    mConnected = true;
    if (SliderMusic) SliderMusic->AddListener([this](float) { OnControlChanged(false); });
    if (SliderEffects) SliderEffects->AddListener([this](float) { OnControlChanged(true); });
    if (SliderOffset) SliderOffset->AddListener([this](float) { OnControlChanged(false); });
    if (ToggleFullscreen) ToggleFullscreen->AddListener([this](bool) { OnControlChanged(false); });
    if (ToggleVsync) ToggleVsync->AddListener([this](bool) { OnControlChanged(false); });
    GameObject* self = &GetGameObject();
    if (ButtonCalibrate)
        ButtonCalibrate->AddClickListener([self] { GameEventMgr::SendEvent(GameEvents::OPEN_CALIBRATION, self); });
    if (ButtonClose) ButtonClose->AddClickListener([this] { Close(); });
    if (ButtonDone) ButtonDone->AddClickListener([this] { Close(); });
}

// Shown: the controls say what the store holds now (a calibration may have changed the offset meanwhile).
// The component is enabled once as it is built, before its controls exist: that time there is nothing to do.
void SettingsView::OnEnable()
{
    if (!SliderMusic) return;
    Connect();
    ShowValues(PlayerSettings::Load());
    mWasShown = true;
    Log::Info("Screens: showing ", NAME);
}

void SettingsView::Update()
{
    // Shown again while it was still fading out (no OnEnable then): read the store all the same.
    const bool shown = View::IsObjectShown(GetGameObject());
    if (shown && !mWasShown) ShowValues(PlayerSettings::Load());
    mWasShown = shown;
    if (Input::BackKeyDown() && shown) Close();
}

// [SECTION] Changes

void SettingsView::ShowValues(const PlayerSettings::Values& v)
{
    mShowing = true;
    if (SliderMusic) SliderMusic->SetValueWithoutNotify(v.musicVolume);
    if (SliderEffects) SliderEffects->SetValueWithoutNotify(v.effectsVolume);
    if (SliderOffset) SliderOffset->SetValueWithoutNotify(static_cast<float>(v.audioOffsetMs));
    if (ToggleFullscreen) ToggleFullscreen->SetIsOnWithoutNotify(v.fullscreen);
    if (ToggleVsync) ToggleVsync->SetIsOnWithoutNotify(v.vsync);
    if (TextMusic) TextMusic->SetText(VolumeText(v.musicVolume));
    if (TextEffects) TextEffects->SetText(VolumeText(v.effectsVolume));
    if (TextOffset) TextOffset->SetText(OffsetText(v.audioOffsetMs));
    mShowing = false;
}

void SettingsView::OnControlChanged(bool effectsMoved)
{
    if (mShowing) return;
    PlayerSettings::Values v = PlayerSettings::Load();
    if (SliderMusic) v.musicVolume = SliderMusic->GetValue();
    if (SliderEffects) v.effectsVolume = SliderEffects->GetValue();
    if (SliderOffset) v.audioOffsetMs = static_cast<int>(std::lround(SliderOffset->GetValue()));
    if (ToggleFullscreen) v.fullscreen = ToggleFullscreen->IsOn();
    if (ToggleVsync) v.vsync = ToggleVsync->IsOn();
    PlayerSettings::Set(v);
    ShowValues(PlayerSettings::Load());
    // The new effects level, heard at once.
    if (effectsMoved) SoundEffects::Play(SoundEffects::SOUND::BUTTON);
}

void SettingsView::Close()
{
    if (!View::IsObjectShown(GetGameObject())) return;
    GameEventMgr::SendEvent(GameEvents::CLOSE_SETTINGS, &GetGameObject());
}

// [SECTION] Texts

std::string SettingsView::VolumeText(float volume)
{
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

std::string SettingsView::OffsetText(int milliseconds)
{
    return (milliseconds > 0 ? "+" : "") + std::to_string(milliseconds) + " ms";
}
