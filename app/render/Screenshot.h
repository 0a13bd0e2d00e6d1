// Screenshot — writes what the window's back buffer holds now (call it after drawing, before the swap) as PNG.
#pragma once
#include <string>
#include <glm/glm.hpp>

namespace Screenshot {
// False with a log line when the file cannot be written.
bool WritePng(const std::string& path, glm::ivec2 drawable);
}
