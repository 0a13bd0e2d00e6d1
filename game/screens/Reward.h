// Reward — the progress gift after a won run: a bar of Config.Remote.Gift.ProgressCount steps grows by one step
// in a second; a full bar is a completed gift, opened for a rewarded video, and the ball it held turns in the
// middle of the view. Its choices go to the session as game events.
//
// Nodes: "Reward/Open" (sends "open_reward"), "Reward/Use" (sends "use_reward"), "Reward/Next" (sends
// "next_reward"), "Reward/Close" (sends "no_thanks"), "Steps" (the "k / P" text).
#pragma once
#include <optional>
#include <string_view>
#include "engine/Component.h"
#include "game/core/Timer.h"

class Button;
class GameObject;
class Image;
class ProfileMgr;
class ProgressBar;
class RectTransform;
class ShopMgr;
class Text;
class Transform;

class Reward : public Component {
public:
    static constexpr std::string_view NAME = "Reward";
    static constexpr float FILL_TIME = 1.0f;              // one step of the bar
    static constexpr float BALL_TURN_DEGREES = 1.0f;      // per frame, while the won ball shows
    static constexpr float BALL_SCALE = 3.0f;

    // Builds the view "Reward" (inactive) under the canvas root.
    static Reward* Build(Transform& canvasRoot);

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // [SECTION] What the session calls
    void IncreaseEnergy();                                // before "check_reward" shows the view
    void OpenReward(std::string_view ballId);             // the gift's video was watched: ball `ballId` is won

    // [SECTION] Queries
    bool IsFilling() const { return mTimerEnergy.has_value(); }
    GameObject* GetBallUnlock() const { return mBallUnlock; }

    // [SECTION] Scene fields
    GameObject* ObjectRewardFill = nullptr;
    GameObject* ObjectRewardComplete = nullptr;
    GameObject* ItemTrophy = nullptr;
    GameObject* ItemBall = nullptr;
    GameObject* ItemBall3D = nullptr;
    ::ProgressBar* ProgressorReward = nullptr;
    GameObject* ButtonNext = nullptr;
    RectTransform* RewardAppear = nullptr;
    Text* TextSteps = nullptr;
    ::ShopMgr* ShopMgr = nullptr;                         // both: else the session controller's
    ::ProfileMgr* ProfileMgr = nullptr;

private:
    ::ProfileMgr* Profile() const;
    ::ShopMgr* Balls() const;
    void ShowBar(float value);
    void EndFill();
    void ShowCompleted(bool completed);

    GameObject* mBallUnlock = nullptr;
    std::optional<Timer> mTimerEnergy;
    float mCurrentValue = 0.0f;
    int mShownSteps = -1;
    char mStepsBuffer[24] = {};
    bool mIsStarted = false;
};
