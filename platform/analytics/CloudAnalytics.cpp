/*
 * Checks names, then turns events and user properties into parameter lists for the shared
 * AnalyticsPipe, marked for upload. Nothing is submitted while the atomic collection flag is off,
 * yet names are checked before the flag is read, so a bad name throws either way. The instance id
 * is separate: one mutex-guarded record holds it, and requests for it ignore the flag.
 */
#include "platform/analytics/CloudAnalytics.h"

#include <atomic>
#include <cctype>
#include <mutex>
#include <random>
#include <stdexcept>
#include "platform/analytics/AnalyticsPipe.h"
#include "platform/cloud/CloudTasks.h"

namespace {

std::atomic<bool> sEnabled{false};

void CheckName(std::string_view kind, std::string_view name)
{
    // 40 characters pass, 41 throw. The cast matters because isalpha is undefined for negative
    // char values.
    if (name.empty() || name.size() > CloudAnalytics::MAX_NAME_LENGTH || !std::isalpha(static_cast<unsigned char>(name[0])))
        throw std::invalid_argument(std::string(kind) + " name '" + std::string(name) + "' is not valid");
}

struct InstanceId {
    std::mutex lock;
    CloudAnalytics::TaskStatus status = CloudAnalytics::TaskStatus::COMPLETED;
    std::string id;
};

InstanceId& TheInstanceId()
{
    static InstanceId instance;
    return instance;
}

std::string MakeInstanceId()
{
    std::random_device device;
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string id(32, '0');
    for (char& ch : id) ch = DIGITS[random() % 16];
    return id;
}

} // namespace

void CloudAnalytics::GetAnalyticsInstanceIdAsync(std::function<void(TaskStatus status, std::string id)> done)
{
    InstanceId& instance = TheInstanceId();
    TaskStatus status;
    std::string id;
    {
        std::lock_guard lock(instance.lock);
        // Made on the first request and kept, so later ones get the same id unless
        // SetInstanceIdResult replaces it.
        if (instance.id.empty()) instance.id = MakeInstanceId();
        status = instance.status;
        if (status == TaskStatus::COMPLETED) id = instance.id;
    }
    // Runs on its own copies after the lock is released, so a callback may call
    // SetInstanceIdResult without deadlocking.
    CloudTasks::Run([done = std::move(done), status, id = std::move(id)](const std::atomic<bool>&) {
        if (done) done(status, id);
    });
}

void CloudAnalytics::SetInstanceIdResult(TaskStatus status, std::string id)
{
    InstanceId& instance = TheInstanceId();
    std::lock_guard lock(instance.lock);
    instance.status = status;
    if (!id.empty()) instance.id = std::move(id);
}

void CloudAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { sEnabled = enabled; }

bool CloudAnalytics::IsCollectionEnabled() { return sEnabled; }

void CloudAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void CloudAnalytics::LogEvent(std::string_view name, const std::vector<CloudParameter>& parameters)
{
    CheckName("event", name);
    // Checked before anything is submitted, so one bad parameter name means no event at all.
    for (const CloudParameter& parameter : parameters) CheckName("parameter", parameter.name);
    if (!sEnabled) return;
    AnalyticParams params;
    params.reserve(parameters.size());
    // AnalyticValue has the same three alternatives among its own, so an int64_t stays an int64_t.
    for (const CloudParameter& parameter : parameters)
        params.emplace_back(parameter.name, std::visit([](const auto& v) { return AnalyticValue(v); }, parameter.value));
    AnalyticsPipe::Shared().Submit(DESTINATION, name, std::move(params), true);
}

void CloudAnalytics::SetUserProperty(std::string_view name, std::string_view value)
{
    CheckName("user property", name);
    if (!sEnabled) return;
    AnalyticsPipe::Shared().Submit(DESTINATION, USER_PROPERTY_EVENT,
                                   TextParams{{"name", std::string(name)}, {"value", std::string(value)}}, true);
}
