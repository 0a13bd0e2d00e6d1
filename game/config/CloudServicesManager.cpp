/*
 * Starts the cloud modules once their dependencies are available, fetches and activates remote
 * configuration, and forwards analytics events and push messages. Init begins the check; its
 * result is queued to the main thread, where OnDependencyChecked starts the enabled modules,
 * announces readiness and begins the fetch. The fetch result takes the same queue to OnFetchEnded,
 * which activates new values before it notifies listeners. The enable flags and the topic are read
 * when the check ends, so they must be set before that. Events logged before analytics is on are
 * dropped, not held back.
 */
#include "game/config/CloudServicesManager.h"

#include <ctime>
#include "engine/web/WebAddress.h"
#include "game/core/Development.h"
#include "game/core/DoOnMainThread.h"
#include "game/services/AnalyticService.h"
#include "platform/analytics/CloudAnalytics.h"
#include "platform/cloud/CloudMessaging.h"
#include "platform/cloud/CloudRemoteConfig.h"

namespace {

// Takes milliseconds since the Unix epoch and drops the part below a second, so 1999 counts as
// second 1. The text is 23 characters plus the terminator, which fits the buffer of 32.
std::string FormatFetchTime(int64_t milliseconds)
{
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    // gmtime_r fills the caller's struct, whereas gmtime returns a shared static one that another
    // thread could overwrite.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

} // namespace

// [SECTION] Life cycle

void CloudServicesManager::OnEnable()
{
    // Dropping earlier subscriptions first keeps a repeated enable from handling each message
    // twice and from losing the old tokens.
    RemoveMessageHandlers();
    // The handlers capture this, so they must be unsubscribed before the object goes away; the
    // tokens are kept for that.
    mMessageToken = CloudMessaging::onMessageReceived.Subscribe([this](const CloudMessage& m) { OnMessageReceived(m); });
    mTokenToken = CloudMessaging::onTokenReceived.Subscribe([this](const std::string& t) { OnTokenReceived(t); });
}

void CloudServicesManager::OnDisable() { RemoveMessageHandlers(); }

void CloudServicesManager::OnDestroy()
{
    if (enableCloudMessage) RemoveMessageHandlers();
    SingletonMono<CloudServicesManager>::OnDestroy();
}

void CloudServicesManager::RemoveMessageHandlers()
{
    // A token of 0 means not subscribed. Both are reset below, so a second call, as when OnDisable
    // is followed by OnDestroy, does nothing.
    if (mMessageToken) CloudMessaging::onMessageReceived.Unsubscribe(mMessageToken);
    if (mTokenToken) CloudMessaging::onTokenReceived.Unsubscribe(mTokenToken);
    mMessageToken = mTokenToken = 0;
}

// [SECTION] Dependency check and module start

void CloudServicesManager::Init()
{
    // The check ends on an SDK thread; the modules are started from the main thread, where this object lives.
    CloudApp::CheckAndFixDependenciesAsync([](DependencyStatus status) {
        DoOnMainThread::QueueOnMainThread([status] {
            // The manager may be gone by the time the queued task runs, so the task captures only
            // the status and looks the instance up on the main thread.
            if (IsInstanceValid()) Instance()->OnDependencyChecked(status);
        });
    });
}

void CloudServicesManager::OnDependencyChecked(DependencyStatus status)
{
    dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        Development::Log(std::string("Could not resolve all cloud dependencies: ") + CloudApp::ToString(status), LogType::Error);
        // No module is started and onCheckDependencyFinish is not raised, so its listeners hear of
        // success only; dependencyStatus keeps the reason.
        return;
    }
    // Runs before the readiness notification is queued, so when analytics is enabled its listeners
    // can already log events.
    InitAnalytic();
    if (enableCloudMessage) {
        CloudMessaging::Subscribe(topic);
        CloudMessaging::SetTokenRegistrationOnInitEnabled(true);
        Development::Log("CloudMessaging initialised: subscribed to the topic " + topic);
    }
    // Queued before the fetch starts, so the defaults are registered before any fetch result can be applied.
    DoOnMainThread::QueueOnMainThread([] { onCheckDependencyFinish.Raise(true); });
    if (enableRemoteConfig) {
        CloudRemoteConfig::SetDeveloperMode(true);
        // The fetched values are applied in OnFetchEnded, which goes through the same queue and
        // therefore runs after the notification queued above.
        FetchRemoteDataData(false);
        Development::Log("RemoteConfig configured and ready!");
    }
}

void CloudServicesManager::InitAnalytic()
{
    // With analytics disabled isAnalyticInitSuccess stays false, and both LogEvent overloads go on
    // dropping events.
    if (!enableAnalytic) return;
    CloudAnalytics::SetAnalyticsCollectionEnabled(true);
    isAnalyticInitSuccess = true;
    Development::Log("CloudAnalytics initialised: collection is on");
}

void CloudServicesManager::LogEvent(std::string_view eventName)
{
    if (!isAnalyticInitSuccess) return;
    AnalyticService::Instance()->LogEvent(eventName, nullptr, ANALYTIC_MODULE::CLOUD);
}

void CloudServicesManager::LogEvent(std::string_view eventName, const AnalyticParams& para)
{
    if (!isAnalyticInitSuccess) return;
    // Passes the address of the caller's parameters, which are only certain to exist until this
    // call returns.
    AnalyticService::Instance()->LogEvent(eventName, &para, ANALYTIC_MODULE::CLOUD);
}

// [SECTION] Fetch

void CloudServicesManager::FetchRemoteDataData(bool /*isTest*/)
{
    Development::Log("RemoteConfig Fetching data...");
    // The completion captures nothing and leads to a static method, so it does not depend on this
    // manager still existing when the fetch ends.
    CloudRemoteConfig::FetchAsync(remoteConfigFetchTimeExpire, [](TaskStatus status) {
        if (status == TaskStatus::Canceled) Development::Log("RemoteConfig Fetch canceled.");
        else if (status == TaskStatus::Faulted) Development::Log("RemoteConfig Fetch encountered an error.");
        // Cancelled and faulted tasks both count as errors from here on; only the log lines above
        // tell them apart.
        const bool isError = status != TaskStatus::RanToCompletion;
        DoOnMainThread::QueueOnMainThread([isError] { OnFetchEnded(isError); });
    });
}

void CloudServicesManager::OnFetchEnded(bool isError)
{
    if (isError) {
        // Gated like the other service lines: silent only when the start-up settings switch logging off.
        Development::Log("RemoteConfig fetch error: " + CloudRemoteConfig::LastFetchError(), LogType::Warning);
        onRemoteConfigFetchComplete.Raise(false);
        return;
    }
    const ConfigInfo info = CloudRemoteConfig::Info();
    // A completed task does not yet mean new values: the service's own status decides, and only
    // Success activates anything.
    switch (info.LastFetchStatus) {
    case FetchStatus::Pending: Development::Log("RemoteConfig Latest Fetch call still pending."); break;
    case FetchStatus::Failure:
        if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
            Development::Log("RemoteConfig Fetch throttled until " + FormatFetchTime(info.ThrottledEndTime));
        else
            Development::Log("RemoteConfig Fetch failed for unknown reason");
        break;
    case FetchStatus::Success:
        // Must come before the notification below, so that listeners reading values in their
        // handler get the new ones.
        CloudRemoteConfig::ActivateFetched();
        Development::Log("RemoteConfig Remote data loaded and ready (last fetch time " + FormatFetchTime(info.FetchTime) + ").");
        break;
    }
    // Also reached for Pending and Failure. A throttled fetch therefore raises true although
    // nothing new was activated: true says that the task ended normally, not that values changed.
    onRemoteConfigFetchComplete.Raise(true);
}

// [SECTION] Values

int32_t CloudServicesManager::GetIntValueRemoteConfig(std::string_view name) const
{
    // The result is narrowed to 32 bits, so a remote value outside the int32_t range does not
    // arrive as the same number.
    return static_cast<int32_t>(CloudRemoteConfig::GetValue(name).LongValue());
}

float CloudServicesManager::GetFloatValueRemoteConfig(std::string_view name) const
{
    // A float holds whole numbers exactly only up to 16777216; a remote 16777217 comes back as
    // 16777216.
    return static_cast<float>(CloudRemoteConfig::GetValue(name).DoubleValue());
}

std::string CloudServicesManager::GetStringValueRemoteConfig(std::string_view name) const
{
    return CloudRemoteConfig::GetValue(name).StringValue;
}

bool CloudServicesManager::GetBoolValueRemoteConfig(std::string_view name) const
{
    return CloudRemoteConfig::GetValue(name).BooleanValue();
}

void CloudServicesManager::DisplayAllKeys() const
{
    Development::Log("RemoteConfig Current Keys:");
    for (const std::string& key : CloudRemoteConfig::Keys()) Development::Log(key);
}

// [SECTION] Push messages

void CloudServicesManager::OnMessageReceived(const CloudMessage& message)
{
    // The notification and the link are optional and must be tested before they are dereferenced;
    // a message may carry data alone.
    if (message.Notification) {
        Development::Log("title: " + message.Notification->Title);
        Development::Log("body: " + message.Notification->Body);
    }
    if (!message.From.empty()) Development::Log("from: " + message.From);
    // The link is logged in its redacted form, as StreamingAssetLoader does with the addresses it
    // fetches.
    if (message.Link) Development::Log("link: " + WebAddress::Redacted(*message.Link));
    if (!message.Data.empty()) {
        Development::Log("data:");
        for (const auto& [key, value] : message.Data) Development::Log("  " + key + ": " + value);
    }
}

void CloudServicesManager::OnTokenReceived(const std::string& /*token*/)
{
    // The token is a credential of this device: it is neither logged nor kept.
    Development::Log("Received Registration Token");
}
