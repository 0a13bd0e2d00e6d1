// Links — the web addresses the game opens in the system browser.
#pragma once
#include <string_view>

namespace Links {
inline constexpr std::string_view PRIVACY_URL = "https://example.invalid/privacy";   // the privacy policy
}
