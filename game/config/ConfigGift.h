// ConfigGift — the gift progress bar.
#pragma once
#include <cstdint>

struct ConfigGift {
    int32_t ProgressCount = 4;             // steps that fill the bar; the gift is ready when the profile reaches it

    bool operator==(const ConfigGift&) const = default;
};
