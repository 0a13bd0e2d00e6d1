// Links — the web addresses the game opens in the system browser or hands to the player.
#pragma once
#include <string_view>

namespace Links {
inline constexpr std::string_view PRIVACY_URL = "https://example.invalid/privacy";   // the privacy policy
// The app's store pages: shared with a high score.
inline constexpr std::string_view STORE_URL_ANDROID = "https://example.invalid/store/android/tumbleroo";
inline constexpr std::string_view STORE_URL_IOS = "https://example.invalid/store/ios/tumbleroo";
}
