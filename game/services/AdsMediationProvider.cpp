/*
 * Connects the mediation SDK to the game's provider events. Initialize starts the ad units one by
 * one and hangs lambdas on the SDK's callback table; from then on each SDK callback is logged and,
 * where AdsProvider has a matching event, raised for its subscribers. Interstitials carry state:
 * two flags and an attempt counter, shared by the show request, the load request and the ready and
 * failed callbacks, decide whether a finished load is shown or kept and whether a failed one is
 * repeated. Rewarded videos and banners keep nothing here beyond the fact that their unit was
 * started.
 */
#include "game/services/AdsMediationProvider.h"

#include <exception>
#include <string>
#include "game/core/Development.h"
#include "game/services/GameInitialManager.h"
#include "game/services/UserPropertiesTracker.h"
#include "platform/ads/MediationSdk.h"

namespace {

// Lives at namespace scope because Settings() hands out a reference to it, which Initialize keeps
// across its waits.
const InitialSettingData BUILT_IN;

std::string Line(std::string_view callback) { return std::string(AdsMediationProvider::NAME) + ": " + std::string(callback); }

} // namespace

// Neither pointer is owned: the SDK object and any settings passed in must outlive the adapter.
// Null settings are not resolved here but at each call of Settings().
AdsMediationProvider::AdsMediationProvider(MediationSdk* sdk, const InitialSettingData* settings)
    : mSdk(sdk ? *sdk : MediationSdk::Shared()), mSettings(settings)
{
}

AdsMediationProvider::~AdsMediationProvider()
{
    // The registered lambdas capture this, so they must go before the object does. The whole
    // callback table is replaced, not just this adapter's entries; the condition keeps an adapter
    // that never started a unit from wiping callbacks set by another.
    if (isInitInterstitialAds || isIniBannerAds || isInitRewardVideoAds) mSdk.Callbacks() = MediationCallbacks{};
}

// Picks the source anew on each call: the settings given to the constructor, else those of the
// GameInitialManager if one exists, else the built-in defaults.
const InitialSettingData& AdsMediationProvider::Settings() const
{
    if (mSettings) return *mSettings;
    return GameInitialManager::IsInstanceValid() ? GameInitialManager::Instance()->Settings() : BUILT_IN;
}

void AdsMediationProvider::Log(std::string_view callback) const { Development::Log(Line(callback)); }

// Builds one line from prefix, callback, code and text; code 7 with the description "no fill"
// gives "MediationHub: interstitial load failed error 7 no fill".
void AdsMediationProvider::Log(std::string_view callback, const MediationError& error) const
{
    Development::Log(Line(callback) + " error " + std::to_string(error.code) + " " + error.description);
}

// [SECTION] Initialisation

Routine AdsMediationProvider::Initialize(std::string appKey, UserPropertiesTracker* tracker)
{
    // Must be stored before any Init... method runs, since each of them passes APP_KEY to the SDK,
    // the deferred rewarded-video one after two waits.
    APP_KEY = std::move(appKey);
    Development::Log(Line("initialising the mediation SDK"), LogType::Warning);
    initialized = false;
    // This reference is read again after the first wait, so the settings object has to stay alive
    // as long as the routine does.
    const InitialSettingData& settings = Settings();
    try {
        mSdk.SetClientSideCallbacks(true);
        const std::string advertiserId = mSdk.GetAdvertiserId();
        mSdk.ValidateIntegration();
        mSdk.SetUserId(advertiserId);
        InitInterstitialAds();
        if (settings.is_banner_active) InitBannerAds();
        // With this setting on, the rewarded-video unit is left out here and started at the end of
        // the routine, 1.0 + 1.0 = 2.0 seconds of game time after this point.
        if (settings.is_intertitial_reward_active) Development::Log("Ads init notthing");
        else InitRewardVideoAds();
        OnEnabled();
        initialized = true;
        // The tracker gets the same id as the SDK's user id, and only when every step before it
        // went through; a null tracker is skipped.
        if (tracker) tracker->SetUID(advertiserId);
    } catch (const std::exception& e) {
        Development::Log(Line(std::string("initialisation failed: ") + e.what()), LogType::Error);
    }
    // Raised after a failure as well, so that whoever waits for all providers is not left waiting.
    // Subscribers tell the two outcomes apart by IsInterstitialReady and IsRewardVideoReady, which
    // return the initialized flag.
    OnInitialized.Raise();

    co_await WaitSeconds(FIRST_INTERSTITIAL_DELAY);
    try {
        RequestInterstial(false);
    } catch (const std::exception& e) {
        Development::Log(Line(std::string("the first interstitial request failed: ") + e.what()), LogType::Error);
    }
    if (settings.is_intertitial_reward_active) {
        co_await WaitSeconds(REWARD_UNIT_DELAY);
        try {
            InitRewardVideoAds();
        } catch (const std::exception& e) {
            Development::Log(Line(std::string("the rewarded-video unit failed: ") + e.what()), LogType::Error);
        }
    }
}

void AdsMediationProvider::InitInterstitialAds()
{
    if (isInitInterstitialAds) return;
    mSdk.Init(APP_KEY, {AdUnit::INTERSTITIAL});
    // Set only after Init has returned: if Init throws, the flag stays false, no callback is
    // registered and a later call can try again. The other two units follow the same order.
    isInitInterstitialAds = true;
    MediationCallbacks& c = mSdk.Callbacks();
    c.interstitialReady = [this] { OnCallbackInterstitialAdReadyEvent(); };
    c.interstitialLoadFailed = [this](const MediationError& e) { OnCallbackInterstitialAdLoadFailedEvent(e); };
    c.interstitialShowSucceeded = [this] { OnCallbackInterstitialAdShowSucceededEvent(); };
    c.interstitialShowFailed = [this](const MediationError& e) { OnCallbackInterstitialAdShowFailEvent(e); };
    c.interstitialClicked = [this] { OnCallbackInterstitialAdClickedEvent(); };
    c.interstitialOpened = [this] { OnCallbackInterstitialAdOpenedEvent(); };
    c.interstitialClosed = [this] { OnCallbackInterstitialAdClosedEvent(); };
    c.interstitialRewarded = [this] { OnCallbackInterstitialAdRewardedEvent(); };
}

void AdsMediationProvider::InitBannerAds()
{
    if (isIniBannerAds || !Settings().is_banner_active) return;
    mSdk.Init(APP_KEY, {AdUnit::BANNER});
    isIniBannerAds = true;
    // The SDK's own banner-load failure is not heard: OnBannerAdLoadFailed stands for a request that failed.
    MediationCallbacks& c = mSdk.Callbacks();
    c.bannerLoaded = [this] { OnBannerAdLoadedEvent(); };
    c.bannerClicked = [this] { OnBannerAdClickEvent(); };
    c.bannerLeftApplication = [this] { OnBannerAdLeftApplicationEvent(); };
    c.bannerScreenDismissed = [this] { OnBannerAdScreenDismissedEvent(); };
    c.bannerScreenPresented = [this] { OnBannerAdScreenPresentedEvent(); };
}

void AdsMediationProvider::InitRewardVideoAds()
{
    if (isInitRewardVideoAds) return;
    mSdk.Init(APP_KEY, {AdUnit::REWARDED_VIDEO});
    isInitRewardVideoAds = true;
    MediationCallbacks& c = mSdk.Callbacks();
    c.rewardedVideoOpened = [this] { RewardedVideoAdOpenedEvent(); };
    c.rewardedVideoClosed = [this] { RewardedVideoAdClosedEvent(); };
    c.rewardedVideoAvailabilityChanged = [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); };
    c.rewardedVideoStarted = [this] { RewardedVideoAdStartedEvent(); };
    c.rewardedVideoEnded = [this] { RewardedVideoAdEndedEvent(); };
    c.rewardedVideoRewarded = [this](const MediationPlacement& p) { RewardedVideoAdRewardedEvent(p); };
    c.rewardedVideoShowFailed = [this](const MediationError& e) { RewardedVideoAdShowFailedEvent(e); };
    c.rewardedVideoClicked = [this](const MediationPlacement& p) { RewardedVideoAdClickedEvent(p); };
}

void AdsMediationProvider::OnApplicationPaused(bool isPaused)
{
    try {
        mSdk.OnApplicationPause(isPaused);
    } catch (const std::exception& e) {
        // The exception ends here, so a failing SDK does not break the game's own pause handling.
        Development::Log(Line(std::string("pause not passed on: ") + e.what()));
    }
}

// [SECTION] Interstitials

void AdsMediationProvider::ShowInterstitial()
{
    if (showingInterstitial || requestingInterstitial) return;      // the load under way will answer
    if (!mSdk.IsInterstitialReady()) {
        RequestInterstial(true);
        return;
    }
    showingInterstitial = false;
    ShowReadyInterstitial();
}

// Shared by a direct show request and by a load that finishes with a show pending. The flag is
// cleared first because ShowInterstitial turns requests away while it is set.
void AdsMediationProvider::ShowReadyInterstitial()
{
    showingInterstitial = false;
    try {
        mSdk.ShowInterstitial();
        // Each show counts as a click too, besides the clicks the SDK reports: the dashboards count it so.
        OnInterstitialClicked.Raise();
    } catch (const std::exception& e) {
        Development::Log(Line(std::string("interstitial show failed: ") + e.what()));
        OnInterstitialRequestFailed.Raise();
    }
}

// Starts a fresh round of up to MAX_INTERSTITIAL_ATTEMPTS loads. With thenShow the ready callback
// shows the ad at once; without it the ad is only kept for later. The state is set before the SDK
// call, so a callback arriving during that call already sees it.
void AdsMediationProvider::RequestInterstial(bool thenShow)
{
    nInterstitialAttempts = 0;
    showingInterstitial = thenShow;
    requestingInterstitial = true;
    mSdk.LoadInterstitial();
}

// [SECTION] Rewarded videos

bool AdsMediationProvider::IsRewardVideoAvailable() const { return mSdk.IsRewardedVideoAvailable(); }

// Never starts a load. No video available and an exception from the SDK both end in the not-ready
// event; the show-failed event is raised only from the SDK's own callback.
void AdsMediationProvider::ShowRewardVideo()
{
    if (!mSdk.IsRewardedVideoAvailable()) {
        OnRewardedVideoAdShowNotReady.Raise();
        return;
    }
    try {
        mSdk.ShowRewardedVideo();
    } catch (const std::exception& e) {
        Development::Log(Line(std::string("rewarded video show failed: ") + e.what()));
        OnRewardedVideoAdShowNotReady.Raise();
    }
}

// [SECTION] Banners

void AdsMediationProvider::ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position)
{
    LoadBanner(size, position, {});
}

void AdsMediationProvider::ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                                  std::string_view placementName)
{
    LoadBanner(size, position, placementName);
}

// Common path of both banner calls. Any position other than TOP goes to the bottom. A 350 by 100
// banner with the placement "shop" is logged as "banner 350x100 at shop".
void AdsMediationProvider::LoadBanner(const AdsBannerSize& size, AdsBannerPosition position, std::string_view placementName)
{
    Development::Log(Line("banner " + size.description + (placementName.empty() ? "" : " at " + std::string(placementName))));
    try {
        mSdk.LoadBanner(size.width, size.height, position == AdsBannerPosition::TOP ? BannerPlace::TOP : BannerPlace::BOTTOM,
                        placementName);
    } catch (const std::exception& e) {
        Development::Log(Line(std::string("banner load failed: ") + e.what()));
        OnBannerAdLoadFailed.Raise();
    }
}

void AdsMediationProvider::HideBannerAds() { mSdk.HideBanner(); }
void AdsMediationProvider::DestroyBannerAds() { mSdk.DestroyBanner(); }

// [SECTION] SDK callbacks

void AdsMediationProvider::OnCallbackInterstitialAdReadyEvent()
{
    Log("interstitial ready");
    requestingInterstitial = false;
    // The show comes before the success event, so for a pending show subscribers hear the click
    // raised by ShowReadyInterstitial first.
    if (showingInterstitial) ShowReadyInterstitial();
    RaiseIfHeard(OnInterstitialRequestSuccess);
}

void AdsMediationProvider::OnCallbackInterstitialAdLoadFailedEvent(const MediationError& error)
{
    Log("interstitial load failed", error);
    ++nInterstitialAttempts;
    // With a limit of 3, the first and second failures bring the counter to 1 and 2 and load
    // again; the third brings it to 3 and ends the round. A pending show survives the retries and
    // is dropped only at the end.
    if (nInterstitialAttempts >= MAX_INTERSTITIAL_ATTEMPTS) {
        showingInterstitial = false;
        requestingInterstitial = false;
    } else {
        mSdk.LoadInterstitial();
    }
    // Raised for each failed attempt, including those just retried, so one round can raise it
    // three times.
    RaiseIfHeard(OnInterstitialRequestFailed);
}

void AdsMediationProvider::OnCallbackInterstitialAdShowSucceededEvent()
{
    Log("interstitial show succeeded");
    RaiseIfHeard(OnInterstitialShowSuccess);
}

void AdsMediationProvider::OnCallbackInterstitialAdShowFailEvent(const MediationError& error)
{
    Log("interstitial show failed", error);
    RaiseIfHeard(OnInterstitialShowFailed);
    // Loads a replacement without showing it, with the attempt counter back at 0.
    RequestInterstial(false);
}

void AdsMediationProvider::OnCallbackInterstitialAdClickedEvent()
{
    Log("interstitial clicked");
    RaiseIfHeard(OnInterstitialClicked);
}

// Only logged, as AdsProvider has no event for an opened interstitial.
void AdsMediationProvider::OnCallbackInterstitialAdOpenedEvent() { Log("interstitial opened"); }

void AdsMediationProvider::OnCallbackInterstitialAdClosedEvent()
{
    Log("interstitial closed");
    RaiseIfHeard(OnInterstitialClosed);
    RequestInterstial(false);                 // the next one loads ahead of its need
}

void AdsMediationProvider::OnCallbackInterstitialAdRewardedEvent()
{
    Log("interstitial rewarded");
    RaiseIfHeard(OnInterstitialRewareded);
}

void AdsMediationProvider::RewardedVideoAdOpenedEvent()
{
    Log("rewarded video opened");
    OnRewardVideoOpened.Raise();
}

void AdsMediationProvider::RewardedVideoAdClosedEvent()
{
    Log("rewarded video closed");
    OnRewardVideoClosed.Raise();
}

// The value goes to the log only, because the events carry no arguments; a subscriber that needs
// the state asks IsRewardVideoAvailable.
void AdsMediationProvider::RewardedVideoAvailabilityChangedEvent(bool available)
{
    Log(std::string("rewarded video availability changed ") + (available ? "true" : "false"));
    OnRewardedVideoAvailabilityChanged.Raise();
}

void AdsMediationProvider::RewardedVideoAdStartedEvent()
{
    Log("rewarded video started");
    OnRewardedVideoAdStarted.Raise();
}

void AdsMediationProvider::RewardedVideoAdEndedEvent()
{
    Log("rewarded video ended");
    OnRewardedVideoAdEnded.Raise();
}

// Amount and name from the SDK's placement are logged and not passed on, so what the player
// receives is settled by the subscriber.
void AdsMediationProvider::RewardedVideoAdRewardedEvent(const MediationPlacement& placement)
{
    Log("rewarded video rewarded " + std::to_string(placement.rewardAmount) + " " + placement.rewardName);
    OnRewardedVideoAdRewarded.Raise();
}

void AdsMediationProvider::RewardedVideoAdShowFailedEvent(const MediationError& error)
{
    Log("rewarded video show failed", error);
    OnRewardedVideoAdShowFailed.Raise();
}

void AdsMediationProvider::RewardedVideoAdClickedEvent(const MediationPlacement& placement)
{
    Log("rewarded video clicked " + placement.name);
    OnRewardedVideoAdClicked.Raise();
}

// This and the four banner callbacks below are registered only by InitBannerAds, so none of them
// runs while the banner setting has kept that unit from starting.
void AdsMediationProvider::OnBannerAdLoadedEvent()
{
    Log("banner loaded");
    OnBannerAdLoaded.Raise();
}

void AdsMediationProvider::OnBannerAdClickEvent()
{
    Log("banner clicked");
    OnBannerAdClicked.Raise();
}

void AdsMediationProvider::OnBannerAdLeftApplicationEvent()
{
    Log("banner left the application");
    OnBannerAdLeftApplication.Raise();
}

void AdsMediationProvider::OnBannerAdScreenDismissedEvent()
{
    Log("banner screen dismissed");
    OnBannerAdScreenDismissed.Raise();
}

void AdsMediationProvider::OnBannerAdScreenPresentedEvent()
{
    Log("banner screen presented");
    OnBannerAdScreenPresented.Raise();
}
