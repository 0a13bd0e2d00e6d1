// CloudServicesManager — the game's side of the cloud services: the dependency check, the analytics collection,
// the remote-configuration fetch and its activation, and the push-messaging registration. The SDK's completions arrive on its threads;
// everything they lead to runs on the main thread through DoOnMainThread, in queue order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "engine/Notification.h"
#include "platform/analytics/AnalyticValue.h"
#include "game/core/Singleton.h"
#include "platform/cloud/CloudApp.h"

struct CloudMessage;

class CloudServicesManager : public SingletonMono<CloudServicesManager> {
public:
    // Raised on the main thread: true once the SDK is ready and its modules are started.
    static inline Notification<bool> onCheckDependencyFinish;
    // Raised on the main thread once per fetch: true when the fetch task completed, false when it failed or
    // was cancelled.
    static inline Notification<bool> onRemoteConfigFetchComplete;

    // Life cycle
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called once by the service start-up: starts the dependency check, which goes on in the background.
    void Init();
    void FetchRemoteDataData(bool isTest);                  // isTest is not used

    int32_t GetIntValueRemoteConfig(std::string_view name) const;
    float GetFloatValueRemoteConfig(std::string_view name) const;
    std::string GetStringValueRemoteConfig(std::string_view name) const;
    bool GetBoolValueRemoteConfig(std::string_view name) const;
    void DisplayAllKeys() const;

    // Cloud analytics: dropped until the dependency check has switched collection on.
    bool IsAnalyticInitSuccess() const { return isAnalyticInitSuccess; }
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, const AnalyticParams& para);

    void OnMessageReceived(const CloudMessage& message);
    void OnTokenReceived(const std::string& token);

    // Scene fields.
    bool enableCloudMessage = true;
    bool enableRemoteConfig = true;
    bool enableAnalytic = true;
    // Hours for which fetched values are served again without a new transfer.
    float remoteConfigFetchTimeExpire = 12.0f;

    bool isAnalyticInitSuccess = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    std::string topic = "TestTopic";

private:
    void OnDependencyChecked(DependencyStatus status);      // main thread
    void InitAnalytic();
    static void OnFetchEnded(bool isError);                 // main thread
    void RemoveMessageHandlers();

    int mMessageToken = 0;
    int mTokenToken = 0;
};
