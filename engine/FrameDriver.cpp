#include "engine/FrameDriver.h"

#include <cassert>
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

void FrameDriver::RunFrame()
{
    assert(mClock && "FrameDriver: RunFrame() needs a clock; use RunFrame(seconds) without one");
    Run(std::nullopt);
}

void FrameDriver::RunFrame(float seconds) { Run(seconds); }

void FrameDriver::RunFrames(int count, float seconds)
{
    for (int i = 0; i < count; ++i) RunFrame(seconds);
}

void FrameDriver::Run(std::optional<float> seconds)
{
    Input::BeginFrame(mInput);
    Time::Advance(seconds ? *seconds : mClock ? mClock() : 0.0f);
    for (const Hook& hook : mServices) hook();      // worker results and downloads land before anyone reads them
    RunFixedSteps();
    SceneManager::RunUpdate();
    Routines::ResumeAfterUpdate();                   // `co_await NextFrame()` wakes here
    for (const Hook& hook : mAfterUpdate) hook();
    SceneManager::RunLateUpdate();                   // the camera follows a ball that has moved
    SceneManager::RunDestroyPending();
    for (const Hook& hook : mLogicEnd) hook();
    if (mDraw) mDraw();
    Routines::ResumeAtEndOfFrame();
}

void FrameDriver::RunFixedSteps()
{
    // Fixed steps follow scaled time, so a paused game steps no physics.
    mFixedAccumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    while (step > 0.0 && mFixedAccumulator >= step && steps < MAX_FIXED_STEPS_PER_FRAME) {
        mFixedAccumulator -= step;
        ++steps;
        SceneManager::RunFixedUpdate();
        for (const Hook& hook : mFixedSteps) hook();
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME) mFixedAccumulator = 0.0;
}
