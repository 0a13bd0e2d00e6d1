// ScreenReport — where a view that does not hold the session controller reports its screen name when shown: the
// log, and the analytics' screen property through the session's tracking.
#pragma once
#include <string_view>

namespace ScreenReport {
void AddScreen(std::string_view screen);
}
