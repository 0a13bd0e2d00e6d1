// YouLose — the continue offer after the last life: how far the run got, counted up as "NN% COMPLETE", and a
// continue for a rewarded video with a 3-second countdown, after which "no thanks" appears too. The offer does
// not expire: the continue stays until the player chooses.
//
// Names: "YouLose/Continue" (sends "continue"), "YouLose/NoThanks" (sends "no_thanks"), "Countdown", "Percent".
#pragma once
#include <string_view>
#include "engine/Component.h"
#include "game/core/Timer.h"
#include "game/data/SongInfo.h"

class Button;
class ProgressBar;
class Text;
class Transform;

class YouLose : public Component {
public:
    static constexpr std::string_view NAME = "YouLose";
    static constexpr float PERCENT_COUNT_TIME = 3.0f;   // the completion counts up over this
    static constexpr float COUNTDOWN_TIME = 3.0f;

    static YouLose* Build(Transform& canvasRoot);
    // "45% COMPLETE" for 0.456: floor(value × 100), upper-cased wording.
    static size_t FormatPercent(float value, char* out, size_t capacity);

    // [SECTION] Life cycle
    void OnEnable() override;
    void Update() override;

    // [SECTION] What the session calls
    void SetInfo(const SongInfoPtr& songInfo, float percent, int score);
    bool IsShowContinue() const;
    bool HasCountdown() const { return mHasCountdown; }

    // [SECTION] Scene fields
    ::ProgressBar* ProgressBar = nullptr;
    Text* TextPercent = nullptr;
    ::ProgressBar* ProgressCountdown = nullptr;
    Button* ButtonWatchAds = nullptr;
    Button* ButtonNoThanks = nullptr;

private:
    void ShowPercent(float value);

    Timer mTimerContinue;
    bool mHasCountdown = false;
    SongInfoPtr mSongInfo;
    bool mIsStarted = false;
};
