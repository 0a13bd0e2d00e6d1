// SettingsView — the player's settings, opened from the main menu's gear: the music and effects volumes, the
// audio offset (with the way to its calibration), full screen and vertical sync. Every change is stored and
// applied at once (PlayerSettings); the close button, the done button and the back key return to the menu.
//
// Names: "Settings/Music", "Settings/Effects", "Settings/AudioOffset" (sliders), "Settings/Calibrate",
// "Settings/Fullscreen", "Settings/Vsync" (switches), "Settings/Close", "Settings/Done".
#pragma once
#include <string>
#include <string_view>
#include "engine/Component.h"
#include "game/data/PlayerSettings.h"

class Button;
class Slider;
class Text;
class Toggle;
class Transform;

class SettingsView : public Component {
public:
    static constexpr std::string_view NAME = "Settings";
    static constexpr float VOLUME_STEP = 0.05f;
    static constexpr int OFFSET_STEP_MS = 5;

    static SettingsView* Build(Transform& canvasRoot);

    void OnEnable() override;
    void Update() override;

    // The words beside the sliders: "80%", "+25 ms".
    static std::string VolumeText(float volume);
    static std::string OffsetText(int milliseconds);

    // [SECTION] Scene fields
    Slider* SliderMusic = nullptr;
    Slider* SliderEffects = nullptr;
    Slider* SliderOffset = nullptr;
    Text* TextMusic = nullptr;
    Text* TextEffects = nullptr;
    Text* TextOffset = nullptr;
    Toggle* ToggleFullscreen = nullptr;
    Toggle* ToggleVsync = nullptr;
    Button* ButtonCalibrate = nullptr;
    Button* ButtonClose = nullptr;
    Button* ButtonDone = nullptr;

private:
    void Connect();
    void ShowValues(const PlayerSettings::Values& values);
    void OnControlChanged(bool effectsMoved);
    void Close();

    bool mConnected = false;
    bool mShowing = false;          // the controls are being filled: their changes are not the player's
    bool mWasShown = false;
};
