/*
 * Answers permission questions from one stored script: a status and the reply the dialog would
 * give. The script comes from Set or, on first use, from the environment, and stays until Reset;
 * Request can turn its SHOULD_ASK into GRANTED. The permission's name only reaches the log, so one
 * script answers for every permission.
 */
#include "platform/storage/RuntimePermissions.h"
#include <cstdlib>
#include <string>
#include "engine/Log.h"

std::optional<RuntimePermissions::Script> RuntimePermissions::Parse(std::string_view text)
{
    if (text == "granted") return Script{STATUS::GRANTED, ANSWER::GRANT};
    if (text == "denied") return Script{STATUS::DENIED, ANSWER::REFUSE};
    if (text == "ask") return Script{STATUS::SHOULD_ASK, ANSWER::GRANT};
    if (text == "ask-refuse") return Script{STATUS::SHOULD_ASK, ANSWER::REFUSE};
    return std::nullopt;
}

RuntimePermissions::Script& RuntimePermissions::Current()
{
    // An empty sScript means "not read yet": a Set made earlier keeps the environment from being
    // read, and Reset has it read again.
    if (!sScript) {
        // The default goes in first, so an unset, empty or unknown value leaves storage granted.
        sScript = Script{STATUS::GRANTED, ANSWER::GRANT};
        if (const char* value = std::getenv(ENVIRONMENT); value && *value) {
            if (std::optional<Script> script = Parse(value)) sScript = script;
            else Log::Warning("RuntimePermissions: ", ENVIRONMENT, "='", value,
                              "' is none of granted, denied, ask, ask-refuse; storage is granted");
        }
    }
    return *sScript;
}

RuntimePermissions::STATUS RuntimePermissions::Check(std::string_view) { return Current().status; }

RuntimePermissions::STATUS RuntimePermissions::Request(std::string_view permission)
{
    Script& script = Current();
    // Changes the stored script through the reference, so later checks see the grant. DENIED stays
    // DENIED whatever the answer is.
    if (script.status == STATUS::SHOULD_ASK && script.answer == ANSWER::GRANT) script.status = STATUS::GRANTED;
    Log::Info("RuntimePermissions: ", permission, " is ", script.status == STATUS::GRANTED ? "granted" : "not granted");
    return script.status;
}

void RuntimePermissions::OpenAppSettings()
{
    ++sSettingsOpened;
    Log::Info("RuntimePermissions: this desktop has no settings page for the app's permissions");
}

void RuntimePermissions::Set(STATUS status, ANSWER answer) { sScript = Script{status, answer}; }

void RuntimePermissions::Reset()
{
    sScript.reset();
    sSettingsOpened = 0;
}
