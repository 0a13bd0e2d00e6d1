/*
 * Builds the ad settings in layers: the struct's defaults, then a JSON document, then single
 * environment variables. FromEnvironment drives this, passing the document's text to FromJson and
 * then applying the variables through ReadEnvNumber. Both number readers leave their output
 * untouched on failure, which is how an unusable value falls back to the layer below. Problems in
 * the document are collected in a list and logged by FromEnvironment, while ReadEnvNumber logs its
 * own.
 */
#include "platform/ads/MediationSettings.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

using Json = nlohmann::json;

// A number of at least `min` (and at most `max`), or the problem with it.
bool ReadNumber(const Json& j, const char* key, double min, double max, double& out, std::vector<std::string>* problems)
{
    if (!j.contains(key)) return false;
    // Only reached once the key is known to exist: operator[] on a const json object must not be
    // given a missing key.
    const Json& value = j[key];
    if (!value.is_number() || value.get<double>() < min || value.get<double>() > max) {
        if (problems) problems->push_back(std::string(key) + " takes a number from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = value.get<double>();
    return true;
}

bool ReadEnvNumber(const char* name, double min, double max, double& out)
{
    const char* text = std::getenv(name);
    // A variable set to nothing counts as unset, without a warning.
    if (!text || !*text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text has to be the number: for "0.5x" strtod stops at the x, so the value is
    // refused, not read as 0.5.
    if (*end != '\0' || value < min || value > max) {
        Log::Warning("MediationSdk: ", name, "='", text, "' is not a number from ", min, " to ", max, "; ignored");
        return false;
    }
    out = value;
    return true;
}

constexpr double LONG = 3600.0;     // an hour: no stand-in ad needs longer

} // namespace

bool MediationSettings::Throws(std::string_view call) const
{
    return std::find(throw_on.begin(), throw_on.end(), call) != throw_on.end();
}

std::optional<MediationSettings> MediationSettings::FromJson(std::string_view text, std::vector<std::string>* problems)
{
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    MediationSettings s;
    double seed = 0.0;
    // A double holds each 32-bit integer exactly; the range check keeps the cast defined, and a
    // fraction is cut, so 7.9 gives seed 7.
    if (ReadNumber(j, "seed", 0.0, 4294967295.0, seed, problems)) s.seed = static_cast<uint32_t>(seed);
    ReadNumber(j, "fill_rate", 0.0, 1.0, s.fill_rate, problems);
    ReadNumber(j, "load_latency", 0.0, LONG, s.load_latency, problems);
    ReadNumber(j, "show_failure_rate", 0.0, 1.0, s.show_failure_rate, problems);
    ReadNumber(j, "close_early_rate", 0.0, 1.0, s.close_early_rate, problems);
    ReadNumber(j, "close_early_at", 0.0, 1.0, s.close_early_at, problems);
    ReadNumber(j, "interstitial_seconds", 0.0, LONG, s.interstitial_seconds, problems);
    ReadNumber(j, "reward_video_seconds", 0.0, LONG, s.reward_video_seconds, problems);
    ReadNumber(j, "auto_close_delay", 0.0, LONG, s.auto_close_delay, problems);
    ReadNumber(j, "reload_delay", 0.0, LONG, s.reload_delay, problems);
    if (j.contains("throw_on")) {
        const Json& calls = j["throw_on"];
        // One entry that is not a string refuses the whole list, since get would throw on it; an
        // empty array passes.
        const bool texts = calls.is_array() && std::all_of(calls.begin(), calls.end(), [](const Json& c) { return c.is_string(); });
        if (texts) s.throw_on = calls.get<std::vector<std::string>>();
        else if (problems) problems->push_back("throw_on takes a list of call names");
    }
    return s;
}

MediationSettings MediationSettings::FromEnvironment()
{
    MediationSettings s;
    if (const char* path = std::getenv(ENV_FILE); path && *path) {
        const std::optional<std::string> text = Files::ReadText(path);
        std::vector<std::string> problems;
        std::optional<MediationSettings> read = text ? FromJson(*text, &problems) : std::nullopt;
        if (!text) Log::Warning("MediationSdk: cannot read the ad settings ", path, "; using the defaults");
        else if (!read) Log::Warning("MediationSdk: the ad settings ", path, " are not a JSON object; using the defaults");
        else s = std::move(*read);
        for (const std::string& problem : problems) Log::Warning("MediationSdk: ", path, ": ", problem, "; keeping the default");
    }
    double seed = 0.0;
    if (ReadEnvNumber(ENV_SEED, 0.0, 4294967295.0, seed)) s.seed = static_cast<uint32_t>(seed);
    // With 0.2 in the document, a variable of 0.7 gives 0.7, while 1.5 is logged and leaves 0.2.
    ReadEnvNumber(ENV_FILL_RATE, 0.0, 1.0, s.fill_rate);
    ReadEnvNumber(ENV_LOAD_LATENCY, 0.0, LONG, s.load_latency);
    ReadEnvNumber(ENV_SHOW_FAILURE_RATE, 0.0, 1.0, s.show_failure_rate);
    ReadEnvNumber(ENV_CLOSE_EARLY_RATE, 0.0, 1.0, s.close_early_rate);
    return s;
}
