/*
 * Moves the shared clock on by one frame, scaled and unscaled; Reset restores everything but
 * sFixedDeltaTime.
 */
#include "engine/Time.h"

void Time::Advance(float unscaledSeconds)
{
    // A negative length counts as zero.
    if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    sUnscaledDeltaTime = unscaledSeconds;
    sDeltaTime = unscaledSeconds * sTimeScale;
    sUnscaledTime += unscaledSeconds;
    sTime += sDeltaTime;
    ++sFrameCount;
}

void Time::Reset()
{
    sDeltaTime = sUnscaledDeltaTime = 0.0f;
    sTime = sUnscaledTime = 0.0;
    sTimeScale = 1.0f;
    sFrameCount = 0;
}
