// CollectorAddress — where the engine and cloud destinations post their events, if anywhere: the build's setting
// (TUMBLEROO_ANALYTICS_URL at configure time, empty by default), overridden by the environment variable of the same
// name when it is set (set and empty: no collector). Only http:// and https:// addresses are taken.
#pragma once
#include <optional>
#include <string>

namespace CollectorAddress {
inline constexpr const char* ENVIRONMENT_VARIABLE = "TUMBLEROO_ANALYTICS_URL";

struct Choice {
    std::string url;          // empty: no collector
    std::string why;          // one line for the log: where the address came from, or why there is none
};
// `environment` is the variable's value, nothing when unset.
Choice Resolve(const std::string& buildSetting, const std::optional<std::string>& environment);
// The build's setting and this process's environment.
Choice FromBuildAndEnvironment();
}
