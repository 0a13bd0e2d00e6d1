#include "engine/FrameDriver.h"

#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;   // a long hitch is not worth a spiral of catch-up steps
}

void FrameDriver::RunFrame(float seconds)
{
    Input::BeginFrame(mInput);
    Time::Advance(seconds);
    for (const Hook& hook : mServices) hook();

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

    SceneManager::RunUpdate();
    Routines::ResumeAfterUpdate();
    for (const Hook& hook : mAfterUpdate) hook();
    SceneManager::RunLateUpdate();
    SceneManager::RunDestroyPending();
    if (mDraw) mDraw();
    Routines::ResumeAtEndOfFrame();
}

void FrameDriver::RunFrames(int count, float seconds)
{
    for (int i = 0; i < count; ++i) RunFrame(seconds);
}
