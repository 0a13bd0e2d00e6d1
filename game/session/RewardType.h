// RewardType — what a rewarded video is for. The names are also the analytics texts of the ad events, spelled
// exactly so (typos included: other services already count under them).
#pragma once
#include <cstdint>
#include <string_view>

enum class RewardType : int32_t {
    Ruby = 0,
    Energy = 1,
    Continue = 2,
    MultiplyRewards = 3,
    Custom = 4,
    UnlockBall = 5,
    UnlockSong = 6,
    Diamond = 7,
    MutiplyDiamond = 8,
    ImportSong = 9,
    AddKeys = 10,
};

// The enumerator's own name; the empty text for a value outside the enumeration.
constexpr std::string_view RewardTypeText(RewardType type)
{
    constexpr std::string_view NAMES[] = {"Ruby",     "Energy",     "Continue",   "MultiplyRewards",
                                          "Custom",   "UnlockBall", "UnlockSong", "Diamond",
                                          "MutiplyDiamond", "ImportSong", "AddKeys"};
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < static_cast<int32_t>(std::size(NAMES)) ? NAMES[index] : std::string_view{};
}
