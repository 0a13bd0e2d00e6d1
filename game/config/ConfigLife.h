// ConfigLife — the runner's lives.
#pragma once
#include <cstdint>

struct ConfigLife {
    int32_t Max = 3;                       // lives at a start, continue and retry; the cap; the HUD's life icons
    int32_t ComboBonus = 9999;
    float DelayBonus = 5.0f;               // seconds

    bool operator==(const ConfigLife&) const = default;
};
