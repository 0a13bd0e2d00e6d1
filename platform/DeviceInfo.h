// DeviceInfo — what the game may ask about the device it runs on.
#pragma once
#include <string>

class DeviceInfo {
public:
    static std::string Model();
    static std::string Name();               // the name the owner gave the device (the host name here)
    static std::string TypeName();           // "Handheld", "Desktop" or "Unknown"
    static std::string OperatingSystem();
    static std::string SystemLanguage();     // the language's English name ("English", "German"…) or "Unknown"
    static std::string UniqueIdentifier();   // stable per installation, made on first use
};
