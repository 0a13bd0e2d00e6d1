// Browser — opens a web page in the system browser. The app installs the device's opener; without one (tests,
// the headless demo) a request is only logged, so nothing below the app needs a browser.
#pragma once
#include <functional>
#include <string_view>

namespace Browser {
using Opener = std::function<bool(std::string_view url)>;   // true when the page was handed to the browser

void SetOpener(Opener opener);          // an empty one puts back the logging default
bool OpenUrl(std::string_view url);     // false when nothing could open it (logged)
}
