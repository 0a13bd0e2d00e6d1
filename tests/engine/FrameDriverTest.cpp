/*
 * Runs frames through the engine's driver and checks what is called, in what order and how often.
 * Components, hooks, the input source and the clock append their names to one shared list, which
 * is compared with the whole expected order of a frame. A second test counts fixed steps over a
 * table of frame lengths and time scales. The fixture loads a scene with one recorder and spends a
 * first frame of zero length, so that start-up calls stay out of the results.
 */
#include <string>
#include <vector>
#include "common/EngineFixture.h"

namespace {

std::vector<std::string> gCalls;

struct Recorder : Component {
    int fixedUpdates = 0;
    void FixedUpdate() override
    {
        ++fixedUpdates;
        gCalls.push_back("FixedUpdate");
    }
    void Update() override { gCalls.push_back("Update"); }
    void LateUpdate() override { gCalls.push_back("LateUpdate"); }

    // Logs only after its wait, so the entry marks the place in the frame where waiting routines
    // are resumed.
    Routine AfterUpdate()
    {
        co_await NextFrame();
        gCalls.push_back("routine: next frame");
    }
    Routine AtEndOfFrame()
    {
        co_await EndOfFrame();
        gCalls.push_back("routine: end of frame");
    }
};

struct Doomed : Component {
    void OnDestroy() override { gCalls.push_back("OnDestroy"); }
};

struct LoggedInput : InputSource {
    void Poll(InputFrame&) override { gCalls.push_back("input"); }
};

class FrameDriverTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        gCalls.clear();
        Time::SetFixedDeltaTime(0.02f);
        Scene& scene = SceneManager::LoadScene("Main");
        mRecorder = scene.CreateGameObject("Recorder")->AddComponent<Recorder>();
        mDriver.RunFrame(0.0f);             // Start has run; no time, so no fixed step
        gCalls.clear();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        // The step length belongs to Time and not to a driver, so it is put back for the tests
        // that follow.
        Time::SetFixedDeltaTime(0.02f);
    }

    Recorder* mRecorder = nullptr;
};

} // namespace

// The app's frame fills the same slots: a hook in the wrong place would show here, not only as a changed demo.
TEST_F(FrameDriverTest, OneFrameRunsEveryPhaseAndSlotInTheEnginesOrder)
{
    LoggedInput input;
    mDriver.SetInputSource(&input);
    mDriver.SetClock([] {
        gCalls.push_back("clock");
        return 0.02f;                       // one fixed step
    });
    Scene& scene = SceneManager::Active();
    GameObject* doomed = scene.CreateGameObject("Doomed");
    doomed->AddComponent<Doomed>();
    mDriver.AddServiceHook([&] {
        gCalls.push_back("service");
        scene.Destroy(doomed);              // goes at the end of this frame
    });
    mDriver.AddFixedStepHook([] { gCalls.push_back("fixed-step hook"); });
    mDriver.AddAfterUpdateHook([] { gCalls.push_back("after-update hook"); });
    mDriver.AddLogicEndHook([] { gCalls.push_back("logic-end hook"); });
    mDriver.SetDrawHook([] { gCalls.push_back("draw"); });
    // Both routines run to their first wait right here and log nothing before it; the list
    // therefore holds only the moments they resume.
    mRecorder->StartRoutine(mRecorder->AfterUpdate());
    mRecorder->StartRoutine(mRecorder->AtEndOfFrame());

    // Called without a length, so the frame asks the clock set above and gets 0.02 s, which is
    // exactly one fixed step.
    mDriver.RunFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"input", "clock", "service", "FixedUpdate", "fixed-step hook", "Update",
                                                "routine: next frame", "after-update hook", "LateUpdate", "OnDestroy",
                                                "logic-end hook", "draw", "routine: end of frame"}));
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
}

TEST_F(FrameDriverTest, FixedStepsFollowScaledTimeAndALongFrameCatchesUpAtMostTheCap)
{
    struct Case {
        const char* name;
        float timeScale;
        float seconds;
        int frames;
        int stepsThen;        // after the frames
        float nextSeconds;    // one more frame at the normal time scale
        int stepsAfterNext;
    };
    const int CAP = FrameDriver::MAX_FIXED_STEPS_PER_FRAME;
    // The step is 0.02 s, and the rows fit together only with a cap of 8. A frame of 0.15 s makes
    // 7 steps and keeps 0.01 s, so another 0.01 s completes the eighth. A frame of 0.17 s makes 8
    // steps and loses the 0.01 s left over, so another 0.01 s completes nothing.
    const Case CASES[] = {
        {"one step a frame", 1.0f, 0.02f, 3, 3, 0.02f, 4},
        {"short frames add up", 1.0f, 0.01f, 3, 1, 0.01f, 2},
        {"below the cap the remainder is kept", 1.0f, 0.15f, 1, 7, 0.01f, 8},
        {"a hitch steps the cap and drops the rest", 1.0f, 1.0f, 1, CAP, 0.02f, CAP + 1},
        {"a remainder past the cap is dropped too", 1.0f, 0.17f, 1, CAP, 0.01f, CAP},
        {"paused: no steps and nothing banked", 0.0f, 1.0f, 3, 0, 0.02f, 1},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // A new driver for each row starts with no time banked; the recorder is shared by the
        // rows, so its count is reset by hand.
        FrameDriver driver;
        int hookSteps = 0;
        driver.AddFixedStepHook([&] { ++hookSteps; });
        mRecorder->fixedUpdates = 0;
        Time::SetTimeScale(c.timeScale);
        driver.RunFrames(c.frames, c.seconds);
        EXPECT_EQ(mRecorder->fixedUpdates, c.stepsThen);
        Time::SetTimeScale(1.0f);
        driver.RunFrame(c.nextSeconds);
        EXPECT_EQ(mRecorder->fixedUpdates, c.stepsAfterNext);
        EXPECT_EQ(hookSteps, c.stepsAfterNext);     // the hooks run once per step, after FixedUpdate
    }
}
