/*
 * Checks how the SDK component starts the social SDK, reports activations and pauses the game
 * through the global time scale. Creating the component triggers initialisation, whose outcome a
 * test sets beforehand with SetInitResult. The SDK's shown or hidden signal then drives Time. Both
 * SDK state and time scale outlive a scene, so TearDown puts them back.
 */
#include "game/services/SocialSdkMgr.h"

#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "platform/social/SocialSdk.h"

namespace {

class SocialSdkMgrTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SocialSdk::Reset();
        SceneManager::LoadScene("Main");
    }
    void TearDown() override
    {
        SocialSdk::Reset();
        // The pause test ends with a time scale of 0, which would freeze the clocks of tests that
        // run later.
        Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    void Create() { SceneManager::Active().CreateGameObject("SocialSdkMgr")->AddComponent<SocialSdkMgr>(); }
};

} // namespace

TEST_F(SocialSdkMgrTest, StartsTheSdkOnceAndReportsEachActivation)
{
    struct Case { const char* name; bool initSucceeds; int activationsAfterTwo; };
    const Case CASES[] = {
        {"initialised: the first reports from its callback, the second at once", true, 2},
        {"failed: only logged, nothing reported", false, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        SocialSdk::Reset();
        // Must come before Create, because creating the component is what starts the SDK.
        SocialSdk::SetInitResult(c.initSucceeds);
        Create();
        EXPECT_EQ(SocialSdk::IsInitialized(), c.initSucceeds);
        Create();
        EXPECT_EQ(SocialSdk::GetActivationCount(), c.activationsAfterTwo);
    }
}

TEST_F(SocialSdkMgrTest, TheGameIsPausedWhileTheSdkCoversIt)
{
    Create();
    // (shown by the SDK, time scale the game had, time scale after)
    struct Case { bool shown; float before; float after; };
    // The last row goes from 0.5 to 1: being shown again sets full speed and does not bring back
    // an earlier scale.
    const Case CASES[] = {{false, 1.0f, 0.0f}, {true, 0.0f, 1.0f}, {false, 0.5f, 0.0f}, {true, 0.5f, 1.0f}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << " from " << c.before);
        Time::SetTimeScale(c.before);
        SocialSdk::SetGameShown(c.shown);
        EXPECT_EQ(Time::TimeScale(), c.after);
    }
    // Covered, the game's clocks stand still.
    SocialSdk::SetGameShown(false);
    // At normal speed these frames would add 0.75 seconds.
    mDriver.RunFrames(3, 0.25f);
    EXPECT_EQ(Time::GameTime(), 0.0);
}
