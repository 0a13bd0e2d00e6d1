/*
 * Measures the gap after a plain dt step, so a clock already on target advances by exactly the
 * frame time.
 */
#include "game/world/SongClock.h"

#include <algorithm>
#include <cmath>

float SongClock::Step(float clock, float dt, std::optional<double> target)
{
    if (dt <= 0.0f) return 0.0f;
    if (!target) return dt;
    const double gap = *target - (static_cast<double>(clock) + dt);
    const double share = std::abs(gap) > SNAP_GAP ? 1.0 : std::min(1.0, dt / FOLLOW_TIME);
    return static_cast<float>(std::max(0.0, dt + gap * share));
}
