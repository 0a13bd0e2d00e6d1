// SongClock — how the run's song clock steps each frame: by the frame time, pulled toward the clock the heard
// audio asks for. A small gap is closed a share per frame, so obstacles glide; a large one (a stall in the audio,
// a resume after a pause) is closed at once: forward by a jump, backward by standing still. The step is never
// negative, so neither the clock nor an obstacle ever moves backward.
#pragma once
#include <optional>

class SongClock {
public:
    static constexpr double FOLLOW_TIME = 0.025; // a small gap shrinks by dt / FOLLOW_TIME a frame (2/3 at 60 Hz):
                                                 // 0.25 ms behind a 1 % fast device
    static constexpr double SNAP_GAP = 0.05;     // beyond this the gap closes in one frame

    // The clock's step this frame from `clock`, for a frame time `dt` (0 while paused: the clock stands still)
    // and the `target` clock of the heard audio (none: the frame time alone).
    static float Step(float clock, float dt, std::optional<double> target);
};
