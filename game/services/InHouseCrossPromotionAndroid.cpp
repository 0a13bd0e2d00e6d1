/*
 * Forwards activation, initialisation and show requests to static methods of the native plugin
 * class, which the constructor looks up once. They all pass through CallPlugin, which turns a
 * missing plugin, a failed result or a std::exception into a log line and false. The helper calls
 * ActiveHost first and runs Initialize only if that succeeded.
 */
#include "game/services/InHouseCrossPromotionAndroid.h"

#include <exception>
#include "game/core/Development.h"
#include "game/services/InHouseCrossPromotionHelper.h"
#include "platform/native/NativeBridge.h"

InHouseCrossPromotionAndroid::InHouseCrossPromotionAndroid(const InHouseCrossPromotionHelper& helper)
    : mHelper(helper), mPlugin(NativeBridge::FindClass(PackageClassName))
{
    if (!mPlugin)
        Development::Log(std::string(InHouseCrossPromotionHelper::LOG_PREFIX) + "the native plugin " +
                             std::string(PackageClassName) + " is not in this build",
                         LogType::Warning);
}

InHouseCrossPromotionAndroid::~InHouseCrossPromotionAndroid() = default;

bool InHouseCrossPromotionAndroid::ActiveHost(const std::string& params) { return CallPlugin("ActiveHost", {params}); }

Routine InHouseCrossPromotionAndroid::Initialize()
{
    Development::Log(std::string(InHouseCrossPromotionHelper::LOG_PREFIX) + "initialising the plugin");
    initialized = false;
    // InitialAds is sent only after SetAdsId succeeded. The flag below is set before the wait, so
    // the ready queries already answer true during that second.
    if (CallPlugin("SetAdsId", {mHelper.GetAdsId()})) CallPlugin("InitialAds", {mHelper.GetSecretKey()});
    initialized = true;
    co_await WaitSeconds(INITIALIZE_WAIT);
}

bool InHouseCrossPromotionAndroid::CallPlugin(std::string_view method, std::vector<std::string> args)
{
    const std::string prefix(InHouseCrossPromotionHelper::LOG_PREFIX);
    if (!mPlugin) {
        Development::Log(prefix + std::string(method) + " not sent: no native plugin", LogType::Warning);
        return false;
    }
    NativeResult result;
    try {
        result = mPlugin->CallStatic(method, args);
    } catch (const std::exception& e) {      // a native error stays here, as the bridge's own errors do
        result = NativeResult::Error(e.what());
    }
    if (!result.ok) Development::Log(prefix + std::string(method) + " failed: " + result.error, LogType::Error);
    return result.ok;
}
