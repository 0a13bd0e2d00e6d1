/*
 * Answers questions about the device from POSIX calls, the locale variables and the settings
 * store. A failed system call or an unmatched locale gives a placeholder word, not an error.
 */
#include "platform/DeviceInfo.h"

#include <cstdlib>
#include <random>
#include <string_view>
#include <sys/utsname.h>
#include <unistd.h>
#include "engine/SettingsStore.h"

namespace {
struct Language {
    std::string_view code;
    const char* name;
};
// Codes must stay two letters long: SystemLanguage looks for the separator at index 2.
constexpr Language LANGUAGES[] = {
    {"ar", "Arabic"}, {"cs", "Czech"}, {"da", "Danish"}, {"de", "German"}, {"el", "Greek"}, {"en", "English"},
    {"es", "Spanish"}, {"fi", "Finnish"}, {"fr", "French"}, {"he", "Hebrew"}, {"hu", "Hungarian"}, {"id", "Indonesian"},
    {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"nb", "Norwegian"}, {"nl", "Dutch"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"sv", "Swedish"}, {"th", "Thai"}, {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
};
}

std::string DeviceInfo::Model()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : std::string("unknown");
}

std::string DeviceInfo::Name()
{
    char name[256] = {};
    // One byte is held back because a name cut short may come without a terminator; the zeroed
    // last byte then ends it.
    return gethostname(name, sizeof name - 1) == 0 && name[0] ? std::string(name) : std::string("unknown");
}

std::string DeviceInfo::TypeName() { return "Desktop"; }

std::string DeviceInfo::OperatingSystem()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : std::string("unknown");
}

std::string DeviceInfo::SystemLanguage()
{
    // The first of the variables that is set decides, as for the C library's messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to the empty string counts as unset.
        if (!value || !*value) continue;
        const std::string_view locale(value);
        // "de_DE.UTF-8" starts with "de" and has '_' at index 2, so it gives German. The size test
        // comes first so that a bare "de" is not read past its end.
        for (const Language& language : LANGUAGES)
            if (locale.starts_with(language.code) &&
                (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@'))
                return language.name;
        // A set but unlisted locale ends the search: LC_ALL=C gives "Unknown" even when LANG is
        // de_DE.
        return "Unknown";
    }
    return "Unknown";
}

std::string DeviceInfo::UniqueIdentifier()
{
    SettingsStore& store = SettingsStore::Default();
    std::string id = store.GetString("device_unique_identifier");
    if (id.empty()) {
        std::random_device random;
        static const char HEX[] = "0123456789abcdef";
        // 32 hex digits, each from the low four bits of a draw, make 128 bits.
        for (int i = 0; i < 32; ++i) id += HEX[random() % 16];
        store.SetString("device_unique_identifier", id);
    }
    return id;
}
