// ObstacleGroup — how an obstacle behaves on the road.
#pragma once
#include <cstdint>

enum class ObstacleGroup : int32_t {
    SINGLE = 0,        // stands on its lane and waits for the runner
    RUNNING = 1,       // runs towards the runner along its lane (after the camera has turned)
    JUMP = 2,          // a log across the road with a ramp on one lane
    DROP = 3,          // falls from the sky onto its lane
    COLLECTIBLE = 4,   // a diamond to pick up
};
