/*
 * Builds a rig of three states and steps it through the frame driver, checking the current state's
 * name and the transform its clip writes. Forward goes to Turn on a trigger, and Turn goes on to
 * Backward when its clip ends. Clips last 1 s and frames 0.1 s, so the frame counts in the tests
 * translate directly into clip positions.
 */
#include "common/EngineFixture.h"
#include "engine/Animator.h"

namespace {

constexpr float FRAME = 0.1f;

AnimationClipPtr Clip(bool loop, std::vector<AnimationClip::Key> keys)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = loop;
    clip->keys = std::move(keys);
    return clip;
}

class AnimatorTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Scene& scene = SceneManager::LoadScene("Main");
        mObject = scene.CreateGameObject("Rig");
        mAnimator = mObject->AddComponent<Animator>();
        // Two equal keys make a looping clip that stands still, so any movement seen comes from
        // the turn.
        mAnimator->AddState("Forward", Clip(true, {{0.0f, {0, 0, -7}, {0, 0, 0}}, {1.0f, {0, 0, -7}, {0, 0, 0}}}));
        mAnimator->AddState("Turn", Clip(false, {{0.0f, {0, 0, -7}, {0, 0, 0}}, {0.5f, {7, 0, 0}, {0, 90, 0}},
                                                 {1.0f, {0, 0, 7}, {0, 180, 0}}}));
        mAnimator->AddState("Backward", Clip(true, {{0.0f, {0, 0, 7}, {0, 180, 0}}, {1.0f, {0, 0, 7}, {0, 180, 0}}}));
        // Names no source state; the second test takes it from Backward.
        mAnimator->AddTransition("", "Idle Forward", "Forward");
        mAnimator->AddTransition("Forward", "Backward", "Turn");
        mAnimator->AddExitTransition("Turn", "Backward");
    }

    glm::vec3 Position() const { return mObject->GetTransform().LocalPosition(); }

    GameObject* mObject = nullptr;
    Animator* mAnimator = nullptr;
};

} // namespace

TEST_F(AnimatorTest, TriggersSwitchStatesWhoseClipsMoveTheTransform)
{
    mDriver.RunFrame(FRAME);
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Forward");
    EXPECT_EQ(Position(), glm::vec3(0, 0, -7));

    mAnimator->SetTrigger("Backward");
    // Five frames of 0.1 s reach 0.5 s, the turn's middle key at x = 7. That holds only because
    // the frame that takes the trigger also advances the new clip.
    mDriver.RunFrames(5, FRAME);                         // half-way through the turn
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Turn");
    EXPECT_NEAR(Position().x, 7.0f, 1e-3f);
    EXPECT_NEAR(mObject->GetTransform().Forward().x, 1.0f, 1e-3f);   // turned by 90°: it looks along +x
    // Eleven frames in all make 1.1 s, one frame past the 1 s clip, so the exit has been taken.
    mDriver.RunFrames(6, FRAME);
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Backward");   // the turn's end leads on by itself
    EXPECT_NEAR(Position().z, 7.0f, 1e-3f);
    EXPECT_NEAR(mObject->GetTransform().Forward().z, -1.0f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerWaitsForItsTransitionUnlessResetAndUnknownNamesAreIgnored)
{
    mAnimator->Play("Backward");
    mAnimator->SetTrigger("Backward");                    // no transition from Backward uses it: it waits
    mAnimator->SetTrigger("No Such Trigger");
    // A frame must run before the check: it gives the animator its chance to use the trigger.
    mDriver.RunFrame(FRAME);
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Backward");
    EXPECT_TRUE(mAnimator->IsTriggerSet("Backward"));
    EXPECT_FALSE(mAnimator->HasTrigger("No Such Trigger"));

    mAnimator->SetTrigger("Idle Forward");
    mDriver.RunFrame(FRAME);
    // One frame takes one transition: "Backward" is still set and would fit Forward, but it has to
    // wait for the next frame.
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Forward");
    mDriver.RunFrame(FRAME);                              // the waiting trigger fires from Forward
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Turn");

    mAnimator->Play("Forward");
    mAnimator->SetTrigger("Backward");
    mAnimator->ResetTrigger("Backward");
    mDriver.RunFrame(FRAME);
    EXPECT_EQ(mAnimator->GetCurrentStateName(), "Forward");
}

TEST_F(AnimatorTest, APausedGameHoldsThePose)
{
    mDriver.RunFrame(FRAME);
    mAnimator->SetTrigger("Backward");
    // 0.3 s into the turn the pose lies between two different keys, so a clip that kept running
    // would show. In Forward or Backward the check would pass even without a pause.
    mDriver.RunFrames(3, FRAME);
    const glm::vec3 held = Position();
    Time::SetTimeScale(0.0f);
    mDriver.RunFrames(20, FRAME);
    EXPECT_EQ(Position(), held);
    Time::SetTimeScale(1.0f);
}
