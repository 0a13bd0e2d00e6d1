// ScreenReport — where a view reports its screen name when shown. The analytics' screen counter is a later
// service; until it exists the name goes to the log.
#pragma once
#include <string_view>

namespace ScreenReport {
void AddScreen(std::string_view screen);
}
