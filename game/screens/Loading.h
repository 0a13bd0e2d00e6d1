// Loading — the run-loading view: a progress bar, the info line ("Loading audio ... 45%") and the error panel
// whose buttons retry the whole load or go home.
//
// Names: "Loading" (the view), "LoadingBar", "LoadingInfo", "LoadingError", "Reload", "HomeLoading".
#pragma once
#include <string>
#include <string_view>
#include "engine/Component.h"

class GameObject;
class ProgressBar;
class Text;
class Transform;

class Loading : public Component {
public:
    static Loading* Build(Transform& canvasRoot);
    // "info ... N%" with N = floor(progress × 100).
    static std::string FormatInfo(std::string_view info, float progress);

    void SetProgressInfo(std::string_view info, float progress);
    void ShowLoadingError();
    void HideLoadingError();

    void OnEnable() override;

    // Scene fields.
    ProgressBar* LoadingBar = nullptr;
    Text* LoadingInfo = nullptr;
    GameObject* LoadingError = nullptr;

private:
    bool mIsStarted = false;
};
