/*
 * Drives a countdown timer with hand-fed frame times, without an engine. SetDuration and Reset
 * load the time left, Update takes the step off it and stops at 0, and what the last step had too
 * much is kept as overhead. Running out also sets a latch that JustFinished reads and clears, so
 * the order of the calls matters in these tests.
 */
#include "game/core/Timer.h"

#include <gtest/gtest.h>

namespace {
// For results of float subtraction; values that are stored or set to 0 outright are compared
// exactly.
constexpr float EPS = 1e-5f;
}

TEST(Timer, NewTimerCountsAsDoneButNeverReportsARunOut)
{
    Timer timer;
    EXPECT_TRUE(timer.IsDone());
    EXPECT_FALSE(timer.JustFinished());
    // The duration is 0 here as well, and the answer must be 0 rather than the result of 0 / 0.
    EXPECT_EQ(timer.GetTimePercent(), 0.0f);
    timer.Update(0.5f);
    EXPECT_EQ(timer.GetOverhead(), 0.0f);
    EXPECT_FALSE(timer.JustFinished());
}

TEST(Timer, RunOutIsReportedOncePerRunOut)
{
    // frames is the number of updates until the run-out, and overhead is frames * step - span: 3 *
    // 0.40 - 1.0 = 0.2. A zero span needs no update at all.
    struct Case { const char* name; float span, step; int frames; float overhead; };
    const Case CASES[] = {
        {"lands exactly", 1.0f, 0.25f, 4, 0.0f},
        {"steps past end", 1.0f, 0.40f, 3, 0.2f},
        {"one long frame", 0.5f, 2.00f, 1, 1.5f},
        {"zero span", 0.0f, 0.10f, 0, 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Timer timer;
        timer.SetDuration(c.span);
        for (int run = 0; run < 2; ++run) {                // the second run shows Reset re-arms the latch
            SCOPED_TRACE(run == 0 ? "after SetDuration" : "after Reset");
            for (int i = 0; i < c.frames; ++i) {
                EXPECT_FALSE(timer.JustFinished());
                timer.Update(c.step);
            }
            EXPECT_TRUE(timer.IsDone());
            EXPECT_NEAR(timer.GetOverhead(), c.overhead, EPS);
            EXPECT_TRUE(timer.JustFinished());
            EXPECT_FALSE(timer.JustFinished());
            // An update of a timer already at 0 must not set the latch again.
            timer.Update(c.step);
            EXPECT_FALSE(timer.JustFinished());
            timer.Reset();
        }
    }
}

TEST(Timer, CountsDownAndKeepsTheOvershootOfTheLastFrame)
{
    Timer timer;
    timer.SetDuration(1.0f);
    EXPECT_EQ(timer.GetTimePercent(), 1.0f);

    timer.Update(0.4f);
    EXPECT_NEAR(timer.GetTime(), 0.6f, EPS);
    EXPECT_NEAR(timer.GetTimePercent(), 0.6f, EPS);  // the part still to run, not the part elapsed
    EXPECT_FALSE(timer.IsDone());
    EXPECT_FALSE(timer.JustFinished());

    // 0.6 - 0.85 = -0.25: the time stops at 0 and the 0.25 becomes the overhead.
    timer.Update(0.85f);
    EXPECT_EQ(timer.GetTime(), 0.0f);
    EXPECT_NEAR(timer.GetOverhead(), 0.25f, EPS);
    EXPECT_EQ(timer.GetTimePercent(), 0.0f);
    EXPECT_EQ(timer.GetDuration(), 1.0f);

    timer.Update(0.6f);                                // already at 0: nothing moves
    EXPECT_EQ(timer.GetTime(), 0.0f);
    EXPECT_NEAR(timer.GetOverhead(), 0.25f, EPS);
}

TEST(Timer, ResetAndSetDurationClearTheOvershoot)
{
    Timer timer;
    timer.SetDuration(1.0f);
    timer.Update(1.5f);
    ASSERT_NEAR(timer.GetOverhead(), 0.5f, EPS);

    timer.Reset();
    EXPECT_EQ(timer.GetTime(), 1.0f);
    EXPECT_EQ(timer.GetOverhead(), 0.0f);
    EXPECT_FALSE(timer.IsDone());

    // Leaves an overshoot of 0.5 again, so that SetDuration has something to clear.
    timer.Update(1.5f);
    timer.SetDuration(2.0f);
    EXPECT_EQ(timer.GetTime(), 2.0f);
    EXPECT_EQ(timer.GetDuration(), 2.0f);
    EXPECT_EQ(timer.GetOverhead(), 0.0f);
}

TEST(Timer, TimePercentStoresTheClampOfANegativeSpan)
{
    Timer timer;
    timer.SetDuration(-1.0f);
    EXPECT_FALSE(timer.IsDone());                      // time left is -1, not exactly 0
    // This getter also writes: it clamps the stored time from -1 to 0. The IsDone check above must
    // therefore come before it and the one below after it.
    EXPECT_EQ(timer.GetTimePercent(), 0.0f);
    EXPECT_EQ(timer.GetTime(), 0.0f);
    EXPECT_TRUE(timer.IsDone());
}
