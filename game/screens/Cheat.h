// Cheat — the testers' panel over the main menu, opened by the hidden tap sequence ("enable_cheat"): the cloud
// analytics instance id, the social SDK's app id and the ad mediation key, each with a copy button, and the test
// switches: auto play (the perfect bot plays the runs), test build, and clearing the profile (every entry of the
// settings store: the next start is a first launch). Its buttons are connected each time it shows and
// disconnected as it hides, so a panel shown twice still copies once per press. The close button and the back key
// send "close_cheat".
//
// Names: "Cheat/Copy0" … "Cheat/Copy2", "Cheat/AutoPlay", "Cheat/TestBuild", "Cheat/ClearProfile", "Cheat/Close".
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include "engine/Component.h"

class Button;
class ProfileMgr;
class SettingsStore;
class Text;
class Transform;

class Cheat : public Component {
public:
    static constexpr std::string_view NAME = "Cheat";
    static constexpr int LABEL_COUNT = 3;

    static Cheat* Build(Transform& canvasRoot);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // [SECTION] Operations (the buttons)
    void Copy(int slot);
    void ToggleAutoPlay();
    void ToggleTestBuild();
    void ClearProfile();

    // "AUTO PLAY ON", "TEST BUILD OFF", …
    static std::string AutoPlayText();
    static std::string TestBuildText();
    const std::string& GetCopyText(int slot) const { return mTextCopy[static_cast<size_t>(slot)]; }

    // [SECTION] Scene fields
    std::array<Text*, LABEL_COUNT> Labels{};
    std::array<Button*, LABEL_COUNT> CopyButtons{};
    Button* ButtonAutoPlay = nullptr;
    Button* ButtonTestBuild = nullptr;
    Button* ButtonClearProfile = nullptr;
    Button* ButtonClose = nullptr;
    Text* TextAutoPlay = nullptr;
    Text* TextTestBuild = nullptr;
    Text* TextClearProfile = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;       // told to stop saving once the store is cleared
    SettingsStore* Store = nullptr;           // the default store when none is given

private:
    void Fill(int slot, std::string text);
    void RequestInstanceId();
    void Connect();
    void Disconnect();
    void ShowSwitches();

    std::array<std::string, LABEL_COUNT> mTextCopy;
    std::array<int, LABEL_COUNT> mCopyTokens{};
    std::array<int, 4> mButtonTokens{};       // auto play, test build, clear profile, close
    bool mConnected = false;
    // Shared with the instance id's request, which may answer after the panel is gone.
    std::shared_ptr<Cheat*> mSelf = std::make_shared<Cheat*>(this);
};
