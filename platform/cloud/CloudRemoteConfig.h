// CloudRemoteConfig — the cloud stand-in's remote configuration: registered defaults, a background fetch of the
// build's remote-configuration document, activation of the fetched values and reads by key.
//
// The document is one JSON object; each member is a key, and its value is the member's text (a JSON string as
// it stands, any other JSON value as its compact JSON text). So "GameConfig" may be written as an object or as
// the string of one. A value read for a key is the activated fetched one, else the registered default, else empty.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class TaskStatus : int32_t { RanToCompletion, Canceled, Faulted };
enum class FetchStatus : int32_t { Success, Failure, Pending };
enum class FetchFailureReason : int32_t { Invalid, Throttled, Error };
enum class ValueSource : int32_t { StaticValue, RemoteValue, DefaultValue };

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t FetchTime = 0;                 // milliseconds since 1970 of the last successful fetch; 0 = none
    int64_t ThrottledEndTime = 0;          // the stand-in never throttles
};

struct ConfigValue {
    std::string StringValue;
    ValueSource Source = ValueSource::StaticValue;

    int64_t LongValue() const;             // 0 when the text is not a whole number
    double DoubleValue() const;            // 0 when the text is not a number
    bool BooleanValue() const;             // "1", "true", "t", "yes", "y", "on" in any case; anything else false
};

class CloudRemoteConfig {
public:
    static void SetDeveloperMode(bool enabled);
    static bool IsDeveloperMode();
    static void SetDefaults(std::map<std::string, std::string> defaults);

    // Fetches the document on a background thread and calls `done` there: RanToCompletion when it was read (or
    // served from the values fetched less than `cacheExpirationHours` ago from the same address), Faulted when
    // there is no address, the transfer failed or timed out, or the document is not a JSON object, Canceled when
    // the stand-in was shut down meanwhile. The fetched values take effect at ActivateFetched.
    static void FetchAsync(double cacheExpirationHours, std::function<void(TaskStatus)> done);
    static ConfigInfo Info();
    static std::string LastFetchError();   // why the last fetch failed; empty after a success
    // True when fetched values were waiting and are now the active ones.
    static bool ActivateFetched();
    static ConfigValue GetValue(std::string_view key);
    static std::vector<std::string> Keys();   // of the active values and the defaults, sorted

    static void Reset();                   // forgets defaults, fetched and active values (tests)
};
