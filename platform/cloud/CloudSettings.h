// CloudSettings — where the cloud stand-in finds its remote-configuration document and how long a fetch may take:
// the build's settings (TUMBLEROO_REMOTE_CONFIG_URL, TUMBLEROO_REMOTE_CONFIG_TIMEOUT), overridden by environment
// variables of the same names, overridden in turn by Override (tests).
#pragma once
#include <optional>
#include <string>

class CloudSettings {
public:
    static std::string RemoteConfigAddress();      // empty when none is set
    static double FetchTimeoutSeconds();

    static void Override(std::optional<std::string> address, std::optional<double> timeoutSeconds);
    static void ClearOverrides();
};
