// CloudMessaging — the cloud stand-in's push messaging: topic subscriptions (recorded, nothing is sent anywhere),
// token registration, and the handlers that incoming messages and new registration tokens reach. The stand-in has
// no server; Deliver and DeliverToken are how a message comes in (the console, tests). Main thread only.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "engine/Notification.h"

struct CloudNotification {
    std::string Title;
    std::string Body;
};

struct CloudMessage {
    std::optional<CloudNotification> Notification;
    std::string From;
    std::optional<std::string> Link;
    std::vector<std::pair<std::string, std::string>> Data;
};

class CloudMessaging {
public:
    static inline ::Notification<const CloudMessage&> onMessageReceived;
    static inline ::Notification<const std::string&> onTokenReceived;

    static void Subscribe(const std::string& topic);
    static std::vector<std::string> SubscribedTopics();
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static bool IsTokenRegistrationOnInitEnabled();

    static void Deliver(const CloudMessage& message) { onMessageReceived.Raise(message); }
    static void DeliverToken(const std::string& token) { onTokenReceived.Raise(token); }

    static void Reset();      // forgets subscriptions and handlers (tests)
};
