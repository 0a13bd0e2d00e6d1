#include "game/core/Timer.h"

void Timer::SetDuration(float time)
{
    timer = time;
    duration = time;
    overhead = 0.0f;
    isDone = false;
}

void Timer::Reset()
{
    timer = duration;
    overhead = 0.0f;
    isDone = false;
}

void Timer::Update(float deltaTime)
{
    // A run-out timer keeps the overshoot of the frame that ran it out, so a chained span can still subtract it.
    if (timer == 0.0f) return;
    timer -= deltaTime;
    if (timer < 0.0f) {
        overhead = -timer;
        timer = 0.0f;
    }
}

bool Timer::IsDone() const
{
    return timer == 0.0f;
}

bool Timer::JustFinished()
{
    if (timer > 0.0f || isDone) return false;
    isDone = true;
    return true;
}

float Timer::GetTime() const
{
    return timer;
}

float Timer::GetDuration() const
{
    return duration;
}

float Timer::GetOverhead() const
{
    return overhead;
}

float Timer::GetTimePercent()
{
    if (duration == 0.0f) return 0.0f;
    if (timer < 0.0f) timer = 0.0f;    // only a negative span gets here; storing the clamp makes it count as done
    return timer / duration;
}
