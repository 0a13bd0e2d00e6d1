/*
 * Looks up the address and the timeout in three places, where the first hit wins: an override kept
 * behind a mutex, an environment variable, then the build's constant. Each call looks again, so a
 * change reaches the next caller without a restart. The lock covers only the override.
 */
#include "platform/cloud/CloudSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "CloudBuildSettings.h"
#include "engine/Log.h"

namespace {

constexpr double MAX_TIMEOUT_SECONDS = 600.0;

struct Overrides {
    std::mutex mutex;
    std::optional<std::string> address;
    std::optional<double> timeout;
};

Overrides& TheOverrides()
{
    static Overrides overrides;
    return overrides;
}

// A variable that is set but empty counts as absent, so it does not hide the build's value.
const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::string CloudSettings::RemoteConfigAddress()
{
    {
        Overrides& o = TheOverrides();
        std::lock_guard lock(o.mutex);
        if (o.address) return *o.address;
    }
    if (const char* env = Env("TUMBLEROO_REMOTE_CONFIG_URL")) return env;
    return reinterpret_cast<const char*>(REMOTE_CONFIG_URL_BYTES);
}

double CloudSettings::FetchTimeoutSeconds()
{
    {
        Overrides& o = TheOverrides();
        std::lock_guard lock(o.mutex);
        if (o.timeout) return *o.timeout;
    }
    if (const char* env = Env("TUMBLEROO_REMOTE_CONFIG_TIMEOUT")) {
        double seconds = 0.0;
        const char* end = env + std::strlen(env);
        const auto parsed = std::from_chars(env, end, seconds);
        // The whole text must be one number in range: "0.5" and "600" pass, while "30s", "0" and
        // "601" cause the warning and leave the build's value in force.
        if (parsed.ec == std::errc() && parsed.ptr == end && std::isfinite(seconds) && seconds > 0.0 && seconds <= MAX_TIMEOUT_SECONDS)
            return seconds;
        Log::Warning("CloudSettings: TUMBLEROO_REMOTE_CONFIG_TIMEOUT should be seconds above 0, at most 600; using the build's ",
                     REMOTE_CONFIG_TIMEOUT_SECONDS);
    }
    return REMOTE_CONFIG_TIMEOUT_SECONDS;
}

void CloudSettings::Override(std::optional<std::string> address, std::optional<double> timeoutSeconds)
{
    Overrides& o = TheOverrides();
    std::lock_guard lock(o.mutex);
    o.address = std::move(address);
    // Both overrides are replaced together, so passing nullopt for one removes what was set
    // before.
    o.timeout = timeoutSeconds;
}

void CloudSettings::ClearOverrides() { Override(std::nullopt, std::nullopt); }
