// InHouseCrossPromotionHelper — cross-promotion of the maker's other apps. Initialize builds the providers and
// asks for the device's advertising identifier; with one (and the device's IPv4 address) the first provider's
// host is activated and the provider initialised. Show requests go to the first provider; the plugin's callback
// messages arrive at LogEvent and become the formats' init events and each format's pending completion, run at
// most once. No screen of the game offers cross-promotion: the start-up initialises it when the build's settings
// switch it on, and a host screen then calls one of the show operations.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Notification.h"
#include "game/core/Singleton.h"
#include "game/services/InHouseCrossPromotionProvider.h"

class InHouseCrossPromotionHelper : public SingletonCpro<InHouseCrossPromotionHelper> {
public:
    // INACTIVE until Initialize; back to INACTIVE when no identifier, no address or no activation came of it.
    enum class STATE : int32_t { INACTIVE, ASKING_ID, ASKING_ADDRESS, ACTIVE };
    static constexpr std::string_view LOG_PREFIX = "[CrossPromotion: ] ";
    static constexpr std::string_view CROSS_PROMOTION = "Crosspromotion";
    // Where the plugin sends its messages: the name the plugin is built with.
    static constexpr std::string_view CALLBACK_OBJECT = "[@InHouseCrossPromotionHelper]";
    static constexpr std::string_view CALLBACK_METHOD = "LogEvent";
    using Completion = std::function<void(bool shown)>;

    // What the activation text carries, in its order.
    struct HostFacts {
        std::string advertisingId, bundleId, version, productName, secretKey;
        bool showLog = true;
        std::string deviceModel, deviceName, deviceType, operatingSystem, language, address;
    };
    // Every field followed by ";", then two more ";".
    static std::string BuildActivationText(const HostFacts& facts);

    void Awake() override;           // the plugin's messages reach LogEvent from here on
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;

    // [SECTION] Operations
    void Initialize();
    // Each stores `onComplete` as its format's pending completion, replacing an earlier one, and asks the first
    // provider. A request that cannot reach a provider answers false at once.
    void ShowIntertitialAds(Completion onComplete);
    void ShowRewardVideoAds(Completion onComplete);
    void ShowRewardBannerAds(Completion onComplete);
    // One callback message of the plugin.
    void LogEvent(std::string_view eventData);

    const std::string& GetAdsId() const { return advertisingId; }
    std::string GetSecretKey() const;    // the running platform's key
    InHouseCrossPromotionProvider* GetAdsProvider(std::string_view name) const;
    bool IsAdsProviderInitialized(std::string_view name) const;
    bool IsInitialized() const { return initialized; }
    STATE GetState() const { return mState; }

    // [SECTION] Scene fields
    bool isShowLog = true;                                  // passed to the plugin
    std::string iosSecretKey;
    std::string androidSecretKey;
    std::vector<std::string> adsProviders{std::string(CROSS_PROMOTION)};

    Notification<> OnIntertitialInitEvent;                  // the plugin initialised a format
    Notification<> OnRewardVideoInitEvent;
    Notification<> OnIntertitialEndEvent;                   // never raised: the completions carry the end
    Notification<> OnRewardVideoEndedEvent;
    Notification<> OnBannerEndedEvent;

private:
    using ShowRequest = bool (InHouseCrossPromotionProvider::*)();

    void SetState(STATE state);
    void BuildProviders();
    void OnAdvertisingId(const std::string& id);
    void OnLocalAddress(const std::optional<std::string>& address);
    HostFacts GatherHostFacts(const std::string& address) const;
    void SubscribeTo(InHouseCrossPromotionProvider& provider);
    void Show(Completion& pending, ShowRequest show, Completion onComplete);
    void Complete(Completion& pending, bool shown);
    void Fail(Completion& pending, std::string_view eventData);
    InHouseCrossPromotionProvider* FirstProvider() const;

    STATE mState = STATE::INACTIVE;
    bool initialized = false;
    std::string advertisingId;
    std::map<std::string, std::unique_ptr<InHouseCrossPromotionProvider>, std::less<>> adsProvidersMap;
    std::vector<InHouseCrossPromotionProvider*> interstitialProviders;
    Completion OnIntertitialClosedEvent;
    Completion OnRewardVideoClosedEvent;
    Completion OnBannerClosedEvent;                         // stored, never run: the plugin's banner stays up
    int mReceiver = 0;
    std::shared_ptr<int> mLife = std::make_shared<int>(0);  // answers for a destroyed helper are dropped
};
