// CloudApp — the cloud stand-in's entry: the dependency check that must report "available" before any other
// module of the SDK is used.
#pragma once
#include <cstdint>
#include <functional>

enum class DependencyStatus : int32_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

class CloudApp {
public:
    // Ends on a background thread with the status; the stand-in has everything it needs, so "available" unless
    // a test asked for another answer.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void SetCheckResult(DependencyStatus status);
    static const char* ToString(DependencyStatus status);
};
