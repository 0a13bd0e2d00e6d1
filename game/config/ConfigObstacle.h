// ConfigObstacle — obstacle values; Max and ThrowDuration are also the defaults of a new song record.
#pragma once
#include <cstdint>

struct ConfigObstacle {
    int32_t Max = 10;
    float ThrowDuration = 0.35f;           // seconds
    float SkipPercent = 0.2f;
    int32_t SkipNote = 5;
    float PercentDurationOffset = 0.6f;
    float OffsetXMin = 1.5f;
    float OffsetXMax = 3.0f;

    bool operator==(const ConfigObstacle&) const = default;
};
