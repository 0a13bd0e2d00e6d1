// TempFolder — a fresh, empty folder under the system's temporary folder, removed with everything in it when the
// object goes. The demo plays in one so that it never touches the player's own profile.
#pragma once
#include <string>

class TempFolder {
public:
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Makes "<tmp>/<prefix>XXXXXX"; false with `why` set when it cannot.
    bool Create(const std::string& prefix, std::string& why);
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};
