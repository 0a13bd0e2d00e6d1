// MediationSdk — the stand-in for an ad mediation SDK: one shared agent that is initialised per ad unit, loads
// and shows interstitials, loads rewarded videos by itself and reports their availability, and loads a banner.
// Every answer is a callback delivered on the main thread by Poll, once per frame, never from inside a call;
// the queries answer at once. What the ads do (fill, latency, failures, early closes) follows MediationSettings,
// with every draw from its own seeded generator, so a seeded run takes the same path each time. No network: the
// ads are the game's own house ads, put on screen by an IAdPresenter.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "platform/ads/IAdPresenter.h"
#include "platform/ads/MediationSettings.h"

enum class AdUnit : int32_t { INTERSTITIAL, REWARDED_VIDEO, BANNER };

struct MediationError {
    enum CODE : int32_t { NO_FILL = 1, NOT_LOADED = 2, SHOW_FAILED = 3, NOT_INITIALISED = 4 };
    int32_t code = 0;
    std::string description;
};

struct MediationPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// A call the settings make fail, as a real SDK's binding throws.
class MediationSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The callbacks a caller subscribes to; an empty one is not subscribed.
struct MediationCallbacks {
    using Plain = std::function<void()>;
    using WithError = std::function<void(const MediationError&)>;
    using WithPlacement = std::function<void(const MediationPlacement&)>;

    Plain interstitialReady;
    WithError interstitialLoadFailed;
    Plain interstitialShowSucceeded;
    WithError interstitialShowFailed;
    Plain interstitialClicked;
    Plain interstitialOpened;
    Plain interstitialClosed;
    Plain interstitialRewarded;

    Plain rewardedVideoOpened;
    Plain rewardedVideoClosed;
    std::function<void(bool)> rewardedVideoAvailabilityChanged;
    Plain rewardedVideoStarted;
    Plain rewardedVideoEnded;
    WithPlacement rewardedVideoRewarded;
    WithError rewardedVideoShowFailed;
    WithPlacement rewardedVideoClicked;

    Plain bannerLoaded;
    WithError bannerLoadFailed;
    Plain bannerClicked;
    Plain bannerLeftApplication;
    Plain bannerScreenDismissed;
    Plain bannerScreenPresented;
};

class MediationSdk {
public:
    static constexpr const char* DEFAULT_PLACEMENT = "DefaultRewardedVideo";
    static constexpr const char* REWARD_NAME = "Reward";
    static constexpr int REWARD_AMOUNT = 1;

    // The full-screen ad under way.
    struct Playback {
        AdFormat format = AdFormat::INTERSTITIAL;
        double elapsed = 0.0;          // seconds shown so far (real time)
        double length = 0.0;           // seconds until it counts as watched and can be closed
        bool watched = false;          // ran to its length: a rewarded video has paid its reward
        double Remaining() const { return length > elapsed ? length - elapsed : 0.0; }
    };
    struct Banner {
        BannerRequest request;
        bool loaded = false;
        bool visible = false;
    };

    // The one agent, set up from the environment on first use.
    static MediationSdk& Shared();

    // Back to a fresh agent with these settings: nothing initialised, loaded or queued, no callbacks (tests).
    void Reset(const MediationSettings& settings);
    const MediationSettings& GetSettings() const { return mSettings; }
    MediationCallbacks& Callbacks() { return mCallbacks; }
    void SetPresenter(IAdPresenter* presenter) { mPresenter = presenter; }

    // [SECTION] Configuration, identity, diagnostics
    void SetClientSideCallbacks(bool on);
    std::string GetAdvertiserId() const;
    void ValidateIntegration() const;
    void SetUserId(std::string_view id);
    // Initialises the given units with the application key; a unit initialised before is left as it is.
    void Init(std::string_view appKey, const std::vector<AdUnit>& units);
    bool IsInitialised(AdUnit unit) const;

    // [SECTION] Ads
    void LoadInterstitial();
    bool IsInterstitialReady() const { return mInterstitialLoaded; }
    void ShowInterstitial(std::string_view placement = {});
    bool IsRewardedVideoAvailable() const { return mRewardedAvailable; }
    void ShowRewardedVideo(std::string_view placement = {});
    void LoadBanner(int width, int height, BannerPlace place, std::string_view placement = {});
    void HideBanner();
    void DestroyBanner();
    void OnApplicationPause(bool paused);

    // [SECTION] The player, through the presenter
    void CloseAd();                // the close button: only once the ad can be closed
    void ClickAd();
    void ClickBanner();
    const std::optional<Playback>& GetPlayback() const { return mPlayback; }
    bool CanClose() const { return mPlayback && mPlayback->watched; }
    const Banner& GetBanner() const { return mBanner; }
    bool IsPaused() const { return mPaused; }

    // Once per frame on the main thread: moves the ads on by the frame's real time and delivers what is due.
    void Poll();
    void Poll(double seconds);

private:
    struct Pending {
        double due = 0.0;
        uint64_t order = 0;
        std::function<void()> deliver;
    };

    void Check(std::string_view call) const;          // throws when the settings say so
    bool Draw(double rate);                           // true with that chance
    void After(double seconds, std::function<void()> deliver);
    void Now(std::function<void()> deliver) { After(0.0, std::move(deliver)); }
    void LoadRewardedVideo(double delay);
    void SetRewardedAvailable(bool available);
    void StartPlayback(AdFormat format);
    void EndPlayback();
    void AdvancePlayback(double seconds);

    MediationSettings mSettings;
    MediationCallbacks mCallbacks;
    IAdPresenter* mPresenter = nullptr;
    std::mt19937 mRandom;
    double mClock = 0.0;
    uint64_t mOrder = 0;
    std::vector<Pending> mPending;
    std::string mAppKey;
    std::string mUserId;
    bool mClientSideCallbacks = false;
    bool mUnits[3] = {false, false, false};
    bool mInterstitialLoading = false;
    bool mInterstitialLoaded = false;
    bool mRewardedAvailable = false;
    bool mRewardedLoading = false;
    std::optional<Playback> mPlayback;
    double mCloseEarlyAt = -1.0;                      // the player closes at this elapsed time; negative: never
    double mAutoCloseAt = -1.0;                       // no presenter: the ad closes itself at this elapsed time
    Banner mBanner;
    bool mPaused = false;
};
