// ConfigLuckyEvent — thresholds and box odds of the lucky event.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ConfigLuckyEvent {
    static constexpr size_t BOX_COUNT = 9;   // boxes on the lucky event's board

    int32_t ImportSongCount = 2;           // the profile's import counter is reset once it reaches this
    int32_t StartSongCount = 4;            // the profile's start counter, handled the same way
    // One entry per box, indexed by the number of boxes already opened: a draw 0-99 at or below the entry gives
    // diamonds.
    std::vector<int32_t> DiamondPercent = {100, 95, 95, 75, 75, 75, 50, 50, 0};

    bool operator==(const ConfigLuckyEvent&) const = default;
};
