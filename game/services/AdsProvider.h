// AdsProvider — what the ad orchestration (AdHelper) asks of one ad network: initialise, show interstitials,
// rewarded videos and banners, readiness queries; and the argument-free events through which the network says
// what happened, declared in the order the orchestration subscribes to them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Routine.h"

class UserPropertiesTracker;

// One event of a provider: any number of handlers, called in subscription order.
class AdsEvent {
public:
    using Handler = std::function<void()>;

    void Subscribe(Handler handler) { mHandlers.push_back(std::move(handler)); }
    bool HasSubscriber() const { return !mHandlers.empty(); }
    size_t SubscriberCount() const { return mHandlers.size(); }
    void Raise() const
    {
        // By index: a handler that subscribes another is safe, and the new one is called too.
        for (size_t i = 0; i < mHandlers.size(); ++i) mHandlers[i]();
    }

private:
    std::vector<Handler> mHandlers;
};

struct AdsBannerSize {
    int width = 0;
    int height = 0;
    std::string description;

    AdsBannerSize(int w, int h) : width(w), height(h), description(std::to_string(w) + "x" + std::to_string(h)) {}
};

enum class AdsBannerPosition : int32_t { TOP = 1, BOTTOM = 2 };

class AdsProvider {
public:
    virtual ~AdsProvider() = default;

    // [SECTION] Events, in subscription order
    AdsEvent OnInitialized;
    AdsEvent OnInterstitialRequest;
    AdsEvent OnInterstitialRequestFailed;
    AdsEvent OnInterstitialRequestSuccess;
    AdsEvent OnInterstitialShowSuccess;
    AdsEvent OnInterstitialShowFailed;
    AdsEvent OnInterstitialClosed;
    AdsEvent OnInterstitialRewareded;
    AdsEvent OnInterstitialClicked;
    AdsEvent OnRewardVideoOpened;
    AdsEvent OnRewardVideoClosed;
    AdsEvent OnRewardedVideoAvailabilityChanged;
    AdsEvent OnRewardedVideoAdStarted;
    AdsEvent OnRewardedVideoAdEnded;
    AdsEvent OnRewardedVideoAdRewarded;
    AdsEvent OnRewardedVideoAdShowFailed;
    AdsEvent OnRewardedVideoAdShowNotReady;
    AdsEvent OnRewardedVideoAdClicked;
    AdsEvent OnBannerOpen;
    AdsEvent OnBannerWatched;
    AdsEvent OnBannerAdLoaded;
    AdsEvent OnBannerAdClicked;
    AdsEvent OnBannerAdLoadFailed;
    AdsEvent OnBannerAdLeftApplication;
    AdsEvent OnBannerAdScreenDismissed;
    AdsEvent OnBannerAdScreenPresented;

    // [SECTION] Operations
    virtual std::string_view Name() const = 0;
    // Initialises the network across frames; the caller starts the routine on a component of its own.
    virtual Routine Initialize(std::string appKey, UserPropertiesTracker* tracker) = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;                      // called at the end of the initialisation
    virtual void ShowInterstitial() = 0;               // loads one first when none is loaded
    virtual void ShowRewardVideo() = 0;
    virtual void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) = 0;
    virtual void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                        std::string_view placementName) = 0;
    virtual void HideBannerAds() = 0;
    virtual void DestroyBannerAds() = 0;
    virtual bool IsInterstitialReady() const = 0;      // can serve interstitials at all: list membership
    virtual bool IsRewardVideoReady() const = 0;       // can serve rewarded videos at all: list membership
    virtual bool IsBannerReady() const = 0;
    virtual bool IsRewardVideoAvailable() const = 0;   // a rewarded video can be shown right now
};
