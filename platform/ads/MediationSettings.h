// MediationSettings — how the ad mediation stand-in behaves: how often a load fills, how long it takes, how often
// a show fails or the player closes an ad before its end, how long the ads run, and the seed of its draws. Read
// from a JSON document (path in TUMBLEROO_ADS_SETTINGS), then single values from the environment on top. The
// defaults always fill after half a second, never fail and let every ad run to its end.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MediationSettings {
    static constexpr const char* ENV_FILE = "TUMBLEROO_ADS_SETTINGS";
    static constexpr const char* ENV_SEED = "TUMBLEROO_ADS_SEED";
    static constexpr const char* ENV_FILL_RATE = "TUMBLEROO_ADS_FILL_RATE";
    static constexpr const char* ENV_LOAD_LATENCY = "TUMBLEROO_ADS_LOAD_LATENCY";
    static constexpr const char* ENV_SHOW_FAILURE_RATE = "TUMBLEROO_ADS_SHOW_FAILURE_RATE";
    static constexpr const char* ENV_CLOSE_EARLY_RATE = "TUMBLEROO_ADS_CLOSE_EARLY_RATE";

    std::optional<uint32_t> seed;          // none: a fresh seed each run
    double fill_rate = 1.0;                // share of loads that bring an ad (0..1)
    double load_latency = 0.5;             // seconds from a load to its answer
    double show_failure_rate = 0.0;        // share of shows of a loaded ad that fail
    double close_early_rate = 0.0;         // share of shows the player closes before the end (no reward)
    double close_early_at = 0.5;           // ... at this share of the ad's length
    double interstitial_seconds = 3.0;     // an interstitial's countdown before it can be closed
    double reward_video_seconds = 5.0;     // a rewarded video's length: watched at its end
    double auto_close_delay = 0.5;         // with nobody to press close (headless), the ad closes this long after
    double reload_delay = 2.0;             // a rewarded video that did not fill is asked for again after this
    std::vector<std::string> throw_on;     // calls that throw, by name ("ShowInterstitial", "LoadBanner", ...)

    bool Throws(std::string_view call) const;

    // The document's values over the defaults; a value of the wrong kind or out of range keeps the default and
    // is named in `problems`. Nothing when the text is not a JSON object.
    static std::optional<MediationSettings> FromJson(std::string_view text, std::vector<std::string>* problems = nullptr);
    // The settings document named by TUMBLEROO_ADS_SETTINGS (if any), then the single environment values on top.
    // What cannot be used is logged and left at its default.
    static MediationSettings FromEnvironment();
};
