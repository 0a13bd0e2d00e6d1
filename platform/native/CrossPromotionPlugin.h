// CrossPromotionPlugin — the stand-in of the maker's native cross-promotion plugin, reached through NativeBridge
// under CLASS_NAME. It answers the plugin's static methods as the phone's plugin does: initialising sends the
// formats' "…_init" messages, a show sends "…_show", "…_end" and "…_close", or "…_error: …" while it is not
// initialised; each message goes to CALLBACK_OBJECT's CALLBACK_METHOD on the next frame. No promotion is drawn:
// a desktop has none to show.
//
// Tests script it: a method may answer other messages (in any order, or none) or fail; Send delivers any message.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/native/NativeBridge.h"

class CrossPromotionPlugin : public NativeClass {
public:
    static constexpr std::string_view CLASS_NAME = "com.nolvari.inhouseads2.InHouseAdsPlugin";
    static constexpr std::string_view CALLBACK_OBJECT = "[@InHouseCrossPromotionHelper]";
    static constexpr std::string_view CALLBACK_METHOD = "LogEvent";

    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    // What a scripted method does instead of its own answer: fail with `error`, or send `messages` in order.
    struct Reply {
        std::vector<std::string> messages;
        std::optional<std::string> error;
    };

    NativeResult CallStatic(std::string_view method, const std::vector<std::string>& args) override;

    // [SECTION] Scripting (tests)
    void Script(std::string method, Reply reply) { mScripts[std::move(method)] = std::move(reply); }
    static void Send(std::string_view message);
    const std::vector<Call>& Calls() const { return mCalls; }
    bool IsInitialized() const { return mInitialized; }
    const std::string& GetAdsId() const { return mAdsId; }
    const std::string& GetActivation() const { return mActivation; }

private:
    NativeResult Answer(std::string_view method, const std::vector<std::string>& args);
    void ShowFormat(std::string_view format);

    std::map<std::string, Reply, std::less<>> mScripts;
    std::vector<Call> mCalls;
    std::string mActivation;
    std::string mAdsId;
    bool mInitialized = false;
};
