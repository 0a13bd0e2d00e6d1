/*
 * Takes static calls by method name, records them, and answers with a test's script if the method
 * has one, otherwise with built-in behaviour. The built-in path checks name and argument count,
 * then updates the activation text, ads id and initialised flag. SetAdsId has to come before
 * InitialAds, and the shows depend on the flag InitialAds leaves. Events go out through the
 * NativeBridge queue, so the call returns before the game hears them.
 */
#include "platform/native/CrossPromotionPlugin.h"

#include <algorithm>

namespace {
constexpr int ACTIVATION_FIELDS = 12;     // each followed by ";", then two more

struct Method {
    std::string_view name;
    size_t args;
};
constexpr Method METHODS[] = {
    {"ActiveHost", 1}, {"SetAdsId", 1}, {"InitialAds", 1}, {"ShowIntertitialAds", 0}, {"ShowRewardAds", 0}, {"ShowBannerAds", 0},
};
}

NativeResult CrossPromotionPlugin::CallStatic(std::string_view method, const std::vector<std::string>& args)
{
    mCalls.push_back({std::string(method), args});
    // A script replaces Answer entirely, so the ids and the initialised flag stay as they were;
    // with an error set, its messages are not sent.
    if (const auto script = mScripts.find(method); script != mScripts.end()) {
        if (script->second.error) return NativeResult::Error(*script->second.error);
        for (const std::string& message : script->second.messages) Send(message);
        return NativeResult::Value();
    }
    return Answer(method, args);
}

void CrossPromotionPlugin::Send(std::string_view message)
{
    NativeBridge::SendMessage(CALLBACK_OBJECT, CALLBACK_METHOD, message);
}

NativeResult CrossPromotionPlugin::Answer(std::string_view method, const std::vector<std::string>& args)
{
    const Method* known = std::find_if(std::begin(METHODS), std::end(METHODS), [&](const Method& m) { return m.name == method; });
    if (known == std::end(METHODS))
        return NativeResult::Error("no static method " + std::string(method) + " in " + std::string(CLASS_NAME));
    // The branches below read args[0] without checking, relying on this count.
    if (args.size() != known->args)
        return NativeResult::Error(std::string(method) + " takes " + std::to_string(known->args) + " arguments, not " +
                                   std::to_string(args.size()));
    if (method == "ActiveHost") {
        mActivation = args[0];
        const auto separators = std::count(mActivation.begin(), mActivation.end(), ';');
        // Twelve fields bring 12 separators and the tail 2 more, 14 in all; the twelfth field's
        // own one plus those two form the closing ";;;".
        const bool wellFormed = separators == ACTIVATION_FIELDS + 2 && mActivation.ends_with(";;;");
        return NativeResult::Value(wellFormed ? "1" : "0");
    }
    if (method == "SetAdsId") {
        mAdsId = args[0];
    } else if (method == "InitialAds") {
        // Recomputed on each call, so a later call with an empty argument turns the initialised
        // state off again.
        mInitialized = !args[0].empty() && !mAdsId.empty();
        if (!mInitialized) {
            Send("Cpro_init_fail");
        } else {
            Send("Cpro_loaded");
            Send("fullads_init");
            Send("videoads_init");
        }
    } else if (method == "ShowIntertitialAds") {
        ShowFormat("fullads");
    } else if (method == "ShowRewardAds") {
        ShowFormat("videoads");
    } else if (mInitialized) {        // ShowBannerAds: a banner stays until the player closes it
        Send("bannerads_show");
    }
    return NativeResult::Value();
}

void CrossPromotionPlugin::ShowFormat(std::string_view format)
{
    const std::string name(format);
    if (!mInitialized) {
        Send(name + "_error: the plugin is not initialised");
        return;
    }
    Send(name + "_show");
    Send(name + "_end");
    Send(name + "_close");
}
