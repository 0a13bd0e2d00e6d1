// DeviceInfo — what the game may ask about the device it runs on.
#pragma once
#include <string>

class DeviceInfo {
public:
    static std::string Model();
    static std::string OperatingSystem();
    static std::string UniqueIdentifier();   // stable per installation, made on first use
};
