/*
 * Wraps mkdtemp in an owning object: mPath is set only once the folder exists, and the destructor
 * deletes whatever it names.
 */
#include "app/platform/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

TempFolder::~TempFolder()
{
    if (mPath.empty()) return;
    // With an error_code, a failed removal does not throw a filesystem_error out of the
    // destructor.
    std::error_code error;
    fs::remove_all(mPath, error);
}

bool TempFolder::Create(const std::string& prefix, std::string& why)
{
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) {
        why = error.message();
        return false;
    }
    const std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        why = pattern + ": " + std::strerror(errno);
        return false;
    }
    mPath = name.data();
    return true;
}
