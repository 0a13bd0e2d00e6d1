/*
 * Reports a dependency status that is simply stored, not probed. SetCheckResult replaces the
 * stored value, and CheckAndFixDependenciesAsync passes it to the callback through
 * CloudTasks::Run.
 */
#include "platform/cloud/CloudApp.h"

#include "platform/cloud/CloudTasks.h"

namespace {

// A function-local static is initialised on first use, so callers during static initialisation in
// other files also see Available.
std::atomic<DependencyStatus>& CheckResult()
{
    static std::atomic<DependencyStatus> result{DependencyStatus::Available};
    return result;
}

} // namespace

void CloudApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    // Read at the call, not inside the task, so a later SetCheckResult does not change an answer
    // already requested.
    const DependencyStatus status = CheckResult().load();
    CloudTasks::Run([done = std::move(done), status](const std::atomic<bool>&) {
        if (done) done(status);
    });
}

void CloudApp::SetCheckResult(DependencyStatus status) { CheckResult() = status; }

const char* CloudApp::ToString(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached by a value that matches none of the cases, so the caller still gets a printable
    // string.
    return "Unknown";
}
