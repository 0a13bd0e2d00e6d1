// AdsMediationProvider — the ad network of the game: wraps the mediation SDK (platform/ads/MediationSdk). It
// initialises the SDK per ad unit, loads interstitials ahead and retries a failed load twice, shows ads on
// request and turns the SDK's callbacks into the events of AdsProvider. The rewarded videos are the SDK's to
// load; the adapter only asks whether one is available.
#pragma once
#include <string>
#include <string_view>
#include "game/services/AdsProvider.h"
#include "game/services/InitialSettingData.h"

class MediationSdk;
struct MediationError;
struct MediationPlacement;

class AdsMediationProvider : public AdsProvider {
public:
    static constexpr std::string_view NAME = "MediationHub";
    static constexpr int MAX_INTERSTITIAL_ATTEMPTS = 3;
    static constexpr double FIRST_INTERSTITIAL_DELAY = 1.0;     // seconds of game time after initialising
    static constexpr double REWARD_UNIT_DELAY = 1.0;            // ... and then the deferred rewarded-video unit

    // `sdk`: the agent to wrap (the shared one unless a test gives another); `settings`: the start-up settings to
    // read (those of GameInitialManager, or the built-in ones, unless given).
    explicit AdsMediationProvider(MediationSdk* sdk = nullptr, const InitialSettingData* settings = nullptr);
    ~AdsMediationProvider() override;      // the SDK outlives it: its callbacks are taken back
    AdsMediationProvider(const AdsMediationProvider&) = delete;
    AdsMediationProvider& operator=(const AdsMediationProvider&) = delete;

    std::string_view Name() const override { return NAME; }
    Routine Initialize(std::string appKey, UserPropertiesTracker* tracker) override;
    void OnApplicationPaused(bool isPaused) override;
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) override;
    void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                std::string_view placementName) override;
    void HideBannerAds() override;
    void DestroyBannerAds() override;
    bool IsInterstitialReady() const override { return initialized; }
    bool IsRewardVideoReady() const override { return initialized; }
    bool IsBannerReady() const override { return false; }   // not offered by the SDK; nothing asks
    bool IsRewardVideoAvailable() const override;

    bool IsRequestingInterstitial() const { return requestingInterstitial; }
    int GetInterstitialAttempts() const { return nInterstitialAttempts; }

    bool initialized = false;
    bool showingInterstitial = false;       // show the interstitial as soon as it has loaded

private:
    void InitInterstitialAds();
    void InitBannerAds();
    void InitRewardVideoAds();
    void RequestInterstial(bool thenShow);
    void ShowReadyInterstitial();
    void LoadBanner(const AdsBannerSize& size, AdsBannerPosition position, std::string_view placementName);
    const InitialSettingData& Settings() const;
    void Log(std::string_view callback) const;
    void Log(std::string_view callback, const MediationError& error) const;
    static void RaiseIfHeard(const AdsEvent& event) { if (event.HasSubscriber()) event.Raise(); }

    // [SECTION] SDK callbacks
    void OnCallbackInterstitialAdReadyEvent();
    void OnCallbackInterstitialAdLoadFailedEvent(const MediationError& error);
    void OnCallbackInterstitialAdShowSucceededEvent();
    void OnCallbackInterstitialAdShowFailEvent(const MediationError& error);
    void OnCallbackInterstitialAdClickedEvent();
    void OnCallbackInterstitialAdOpenedEvent();
    void OnCallbackInterstitialAdClosedEvent();
    void OnCallbackInterstitialAdRewardedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const MediationPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const MediationError& error);
    void RewardedVideoAdClickedEvent(const MediationPlacement& placement);
    void OnBannerAdLoadedEvent();
    void OnBannerAdClickEvent();
    void OnBannerAdLeftApplicationEvent();
    void OnBannerAdScreenDismissedEvent();
    void OnBannerAdScreenPresentedEvent();

    MediationSdk& mSdk;
    const InitialSettingData* mSettings = nullptr;
    std::string APP_KEY;
    int nInterstitialAttempts = 0;
    bool requestingInterstitial = false;
    bool isIniBannerAds = false;
    bool isInitInterstitialAds = false;
    bool isInitRewardVideoAds = false;
};
