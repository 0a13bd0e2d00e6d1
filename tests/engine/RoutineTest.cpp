/*
 * Checks when routines run, wait and end, using a component whose routines write to its log. A
 * routine started on the component runs at once to its first wait, and the fixture's driver then
 * resumes it frame by frame. The frame lengths are passed in, so no test depends on how fast it
 * really runs.
 */
#include <string>
#include <vector>
#include "common/EngineFixture.h"

namespace {

struct Host : Component {
    std::vector<std::string> log;

    Routine Child()
    {
        log.push_back("child start");
        co_await NextFrame();
        log.push_back("child end");
    }
    Routine Parent()
    {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
    Routine Seconds(double s, bool real)
    {
        if (real) co_await WaitRealSeconds(s);
        else co_await WaitSeconds(s);
        log.push_back("done");
    }
    // Keeps the pointer and not the value, so the test can change the flag between frames; the
    // flag must live as long as the routine waits.
    Routine Until(const bool* flag)
    {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("flag");
    }
    // Never ends by itself, so its ticks stop only when something cancels it.
    Routine Forever()
    {
        while (true) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

class RoutineTest : public EngineFixture {
protected:
    Host* MakeHost()
    {
        Scene& scene = SceneManager::LoadScene("Main");
        mObject = scene.CreateGameObject("Host");
        return mObject->AddComponent<Host>();
    }
    GameObject* mObject = nullptr;
};

} // namespace

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitAndAwaitsSubRoutines)
{
    Host* host = MakeHost();
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start"}));
    mDriver.RunFrame(0.016f);
    // One frame finishes both: when the child ends, the parent goes on in that same frame instead
    // of waiting for another.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsFreezeWhileTheTimeScaleIsZeroButRealTimeWaitsDoNot)
{
    Host* host = MakeHost();
    host->StartRoutine(host->Seconds(0.1, false));
    Time::SetTimeScale(0.0f);
    mDriver.RunFrames(20, 0.016f);
    EXPECT_TRUE(host->log.empty());
    Time::SetTimeScale(1.0f);
    // Six frames are 96 ms, just short of the 100 ms asked for. The 20 frames run at time scale
    // zero have added nothing.
    mDriver.RunFrames(6, 0.016f);
    EXPECT_TRUE(host->log.empty());
    mDriver.RunFrame(0.016f);       // 7 × 16 ms of game time ≥ 100 ms
    EXPECT_EQ(host->log.size(), 1u);

    host->log.clear();
    Time::SetTimeScale(0.0f);
    host->StartRoutine(host->Seconds(0.1, true));
    // Real time here is the unscaled frame length: 7 × 16 ms = 112 ms passes the wait although
    // game time stands still.
    mDriver.RunFrames(7, 0.016f);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, WaitUntilAsksFromTheNextFrame)
{
    Host* host = MakeHost();
    // The flag is true when the routine starts but false again before the first frame, so an
    // answer taken at the start would show up as a log entry.
    bool flag = true;
    host->StartRoutine(host->Until(&flag));
    EXPECT_TRUE(host->log.empty());
    flag = false;
    mDriver.RunFrames(3, 0.016f);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, CancelledWithTheOwnerOrWhenItsObjectIsDeactivated)
{
    Host* host = MakeHost();
    RoutineId id = host->StartRoutine(host->Forever());
    mDriver.RunFrames(2, 0.016f);
    EXPECT_EQ(host->log.size(), 2u);
    host->StopRoutine(id);
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(host->log.size(), 2u);

    host->StartRoutine(host->Forever());
    // Deactivation cancels the routine for good. Activating the object again does not resume it,
    // so the next frame adds no tick.
    mObject->SetActive(false);
    mObject->SetActive(true);
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(host->log.size(), 2u);

    host->StartRoutine(host->Forever());
    // A count of one also shows that neither of the earlier routines is still registered.
    EXPECT_EQ(Routines::Count(), 1u);
    mObject->GetScene().Destroy(mObject);
    mDriver.RunFrame(0.016f);
    EXPECT_EQ(Routines::Count(), 0u);
}
