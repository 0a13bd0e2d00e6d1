/*
 * Reads machine and system names from uname, falling back to "unknown", and keeps a random
 * identifier in the settings store for later calls.
 */
#include "platform/DeviceInfo.h"

#include <random>
#include <sys/utsname.h>
#include "engine/SettingsStore.h"

std::string DeviceInfo::Model()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : std::string("unknown");
}

std::string DeviceInfo::OperatingSystem()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : std::string("unknown");
}

std::string DeviceInfo::UniqueIdentifier()
{
    SettingsStore& store = SettingsStore::Default();
    std::string id = store.GetString("device_unique_identifier");
    if (id.empty()) {
        std::random_device random;
        static const char HEX[] = "0123456789abcdef";
        // 16 divides the generator's range evenly, so no digit is favoured; 32 digits carry 128
        // bits.
        for (int i = 0; i < 32; ++i) id += HEX[random() % 16];
        store.SetString("device_unique_identifier", id);
    }
    return id;
}
