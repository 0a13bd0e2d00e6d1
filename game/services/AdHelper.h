// AdHelper — the one door through which the game shows advertising: interstitials between runs, rewarded videos
// for a reward, and banners (from the developer console). It owns the ad providers, sorts them into an
// interstitial list and a rewarded-video list once all have initialised, sends each show to the first provider
// of its list, guards the requests with game-time timeouts and retries, hands the outcome back through
// callbacks, and records every step as an analytics event and a user-property counter. When an ad is due and
// what a video is worth is the session's business, not this one's.
//
// Placed once in a scene; the first one created is the instance, a later one destroys itself.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "game/core/Singleton.h"
#include "game/services/AdsProvider.h"
#include "game/session/IAdOrchestrator.h"
#include "platform/analytics/AnalyticValue.h"

class UserPropertiesTracker;

class AdHelper : public RecordedInstance<AdHelper>, public IAdOrchestrator {
public:
    static constexpr std::string_view NO_INSTANCE_LOG = "Adhelper instance is null, is this an error?";
    static constexpr int NumberRetryIntertitial = 3;
    static constexpr double INTERSTITIAL_TIMEOUT = 3.0;      // seconds of game time between interstitial retries
    static constexpr double REWARD_VIDEO_TIMEOUT = 3.0;      // seconds of game time a rewarded video may take to open
    static constexpr int BANNER_WIDTH = 350;
    static constexpr int BANNER_HEIGHT = 100;

    // Makes the provider of a name; the mediation adapter unless a test gives another.
    using ProviderFactory = std::function<std::unique_ptr<AdsProvider>(std::string_view name)>;

    // [SECTION] Life cycle
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;
    // Creates and starts the providers once; a later call changes nothing. `tracker` is accepted and not used.
    void Initialize(std::string_view appKey, UserPropertiesTracker* tracker);

    // [SECTION] Interstitials and rewarded videos
    bool RewardVideoAvailable() const override;
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) override;
    void ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickShowAdsType) override;
    void ShowInterstitialWithNextProvider() override;

    // [SECTION] Banners (`type` is not used)
    void ShowBannerAds(int type, AdsBannerPosition position, Callback onWatched, Callback onFailed);
    void ShowBannerAdsPlacement(int type, AdsBannerPosition position, std::string_view placement, Callback onWatched,
                                Callback onFailed);
    void HideBannerAds();
    void DestroyBannerAds() {}

    // [SECTION] Queries
    size_t RewardVideoProviderCount() const { return rewardVideoProviders.size(); }
    size_t InterstitialProviderCount() const { return interstitialProviders.size(); }
    bool LoadingRewardVideo() const { return openingRewardVideo; }
    AdsProvider* GetAdsProvider(std::string_view name) const;
    bool IsAdsProviderInitialized(std::string_view name) const;
    RewardType GetRewardType() const { return typeReward; }

    // Tests: the providers to make instead of the mediation adapter; before Initialize.
    void SetProviderFactory(ProviderFactory factory) { mFactory = std::move(factory); }

    // The session may subscribe; every show that gets past its first checks replaces the pair of its format.
    Callback onRewardVideoFailed;
    Callback onRewardVideoWatched;
    Callback onIntertitialFailed;
    Callback onIntertitialWatched;

private:
    // [SECTION] Provider events
    void Subscribe(AdsProvider& provider);
    void OnAdsProviderInitialized();
    void OnInterstitialRequest();
    void OnInterstitialFailed();
    void OnInterstitialRequestSuccess();
    void OnInterstitialShowSuccess();
    void OnInterstitialShowFailed();
    void OnInterstitialClosed();
    void OnInterstitialRewareded();
    void OnInterstitialClicked();
    void OnRewardVideoOpened();
    void OnRewardVideoClosed();
    void OnRewardedVideoAvailabilityChanged();
    void OnRewardedVideoAdStarted();
    void OnRewardedVideoAdEnded();
    void OnRewardVideoWatched();
    void OnRewardedVideoAdShowFailed();
    void EventVideoAds_Show_NotReady();
    void OnRewardVideoClicked();
    void OnBannerOpen() {}
    void OnBannerWatched();
    void OnBannerAdLoaded();
    void OnBannerAdClicked();
    void OnBannerAdLoadFailed();
    void OnBannerAdLeftAppApplication() {}
    void OnBannerAdScreenDismissed() {}
    void OnBannerAdScreenPresented() {}

    // [SECTION] Timeouts and helpers
    Routine InterstitialTimeout();
    Routine RewardVideoTimeout(int generation);
    void ShowBanner(AdsBannerPosition position, std::string_view placement, Callback onWatched, Callback onFailed);
    void SendClickInterstitial();
    void Send(std::string_view name);
    void Send(std::string_view name, const AnalyticParams& params);
    void SendWithRewardAndClickType(std::string_view name);     // through the one reused map
    std::string_view ProviderName(const std::vector<AdsProvider*>& list, int index) const;
    static UserPropertiesTracker* Tracker();

    std::vector<std::string> adsProviders{std::string(AdsMediationProviderName())};
    std::map<std::string, std::unique_ptr<AdsProvider>, std::less<>> adsProvidersMap;
    int nInitializedAdsProviders = 0;
    std::vector<AdsProvider*> interstitialProviders;
    int iInterstitalProvider = 0;
    std::vector<AdsProvider*> rewardVideoProviders;
    int iRewardVideoProvider = 0;
    RewardType typeReward = RewardType::Ruby;
    bool openingRewardVideo = false;
    int indexTimeout = 0;
    ClickShowAdsType clickShowAdsType = ClickShowAdsType::RewardVideoAds;
    Callback onBannerFailed;
    Callback onBannerWatched;
    RoutineId interstitialTimeout = 0;             // the stored timeouts; 0 until the first show
    RoutineId rewardVideoTimeout = 0;
    int indexIntertitialAdsRetry = 0;
    AnalyticParams allParamsDics = [] { AnalyticParams p; p.reserve(3); return p; }();
    ProviderFactory mFactory;

    static std::string_view AdsMediationProviderName();
};
