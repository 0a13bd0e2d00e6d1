// RuntimePermissions — the device's runtime-permission service: check a permission, ask the player for it, open
// this app's page of the system settings. The desktop grants storage by itself; TUMBLEROO_STORAGE_PERMISSION
// plays a phone's answers instead, for tests and for trying the browser's permission panels:
//   granted      every check answers GRANTED (the default)
//   denied       refused for good: checks answer DENIED until something sets another status
//   ask          checks answer SHOULD_ASK; the system dialog grants
//   ask-refuse   checks answer SHOULD_ASK; the system dialog refuses (and the next check asks again)
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

class RuntimePermissions {
public:
    enum class STATUS : int32_t { DENIED = 0, GRANTED = 1, SHOULD_ASK = 2 };
    enum class ANSWER : int32_t { GRANT, REFUSE };     // what the system dialog answers

    static constexpr const char* READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* ENVIRONMENT = "TUMBLEROO_STORAGE_PERMISSION";

    static STATUS Check(std::string_view permission);
    // Shows the system dialog and answers with the status the player's answer leaves.
    static STATUS Request(std::string_view permission);
    static void OpenAppSettings();
    static int GetSettingsOpenedCount() { return sSettingsOpened; }

    // The stand-in's script; Reset goes back to the environment's (or the desktop's) behaviour.
    static void Set(STATUS status, ANSWER answer = ANSWER::GRANT);
    static void Reset();
    // The text of TUMBLEROO_STORAGE_PERMISSION read as a status and answer; nothing for an unknown text.
    struct Script { STATUS status; ANSWER answer; };
    static std::optional<Script> Parse(std::string_view text);

private:
    static Script& Current();

    static inline std::optional<Script> sScript;
    static inline int sSettingsOpened = 0;
};
