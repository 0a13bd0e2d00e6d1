// AdvertisingId — the device's advertising identifier, asked for asynchronously: the answer (the identifier,
// whether tracking is allowed, an error text) arrives on the main thread with a later NativeBridge::Poll, never
// during the request. A desktop has no advertising identifier; the stand-in answers the installation's own
// identifier in the identifier's usual 8-4-4-4-12 form, with tracking allowed.
#pragma once
#include <functional>
#include <optional>
#include <string>

class AdvertisingId {
public:
    using Callback = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
    struct Answer {
        std::string id;
        bool trackingEnabled = true;
        std::string error;
        bool silent = false;          // the request is never answered
    };

    static void Request(Callback callback);
    // Tests: every later request gets this answer; none puts back the installation's identifier.
    static void SetAnswer(std::optional<Answer> answer);
};
