// ConfigDiamond — diamond rewards for videos and runs.
#pragma once
#include <cstdint>

struct ConfigDiamond {
    int32_t VideoEarning = 20;             // diamonds for a rewarded video watched for diamonds
    int32_t Multiply = 5;                  // the multiply video turns a run's reward into reward * Multiply
    int32_t LevelEarningMin = 8;
    int32_t LevelEarningMax = 12;

    bool operator==(const ConfigDiamond&) const = default;
};
