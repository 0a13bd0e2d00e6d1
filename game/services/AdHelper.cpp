// AdHelper — index: [SECTION] Life cycle, Interstitials and rewarded videos, Banners, Queries, Provider events,
// Timeouts and helpers.
#include "game/services/AdHelper.h"

#include "game/core/Development.h"
#include "game/services/AdsMediationProvider.h"
#include "game/services/AnalyticService.h"
#include "game/services/UserPropertiesTracker.h"

namespace {

// Shows interstitials, rewarded videos and banners through a list of providers, and turns the
// providers' events into the caller's callbacks, analytics events and usage counters. Initialize
// creates and starts the providers; when they have reported back, they are sorted into an
// interstitial list and a rewarded-video list, which the show calls read. A show call stores its
// callbacks, asks the first provider and returns, and the outcome arrives later through the
// handlers connected in Subscribe. Each kind of ad has one set of stored callbacks, so requests of
// the same kind share them. Timeout routines step in when a provider stays silent: an interstitial
// is asked for again, a rewarded video is given up.
constexpr ANALYTIC_MODULE MODULES = ANALYTIC_MODULE::ALL_EXCLUDE_ATTRIBUTION;

void AdsLog(std::string_view text) { Development::Log(text); }

const char* YesNo(bool value) { return value ? "true" : "false"; }

} // namespace

std::string_view AdHelper::AdsMediationProviderName() { return AdsMediationProvider::NAME; }

// [SECTION] Life cycle

void AdHelper::OnDestroy()
{
    StopAllRoutines();                 // the providers' routines run on this component and use them
    RecordedInstance<AdHelper>::OnDestroy();
}

void AdHelper::OnApplicationPause(bool isPaused)
{
    for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(isPaused);
}

void AdHelper::Initialize(std::string_view appKey, UserPropertiesTracker* /*tracker*/)
{
    // A second call must not subscribe and start the providers again. If the first call created
    // none, the map is still empty and a later call tries once more.
    if (!adsProvidersMap.empty()) return;
    for (const std::string& name : adsProviders) {
        // Accepts just the one known name, and that once, so a repeated entry in adsProviders adds
        // nothing and the map ends up with one provider at most.
        if (name != AdsMediationProvider::NAME || adsProvidersMap.contains(name)) continue;
        // A factory, when set, replaces the standard provider. One that returns null leaves the
        // name without a provider, which OnAdsProviderInitialized logs and skips.
        std::unique_ptr<AdsProvider> provider = mFactory ? mFactory(name) : std::make_unique<AdsMediationProvider>();
        if (provider) adsProvidersMap.emplace(name, std::move(provider));
    }
    // Reset before any provider starts, because a provider may report while its routine is being
    // started. The map is filled first for the same reason: its size is what the count is compared
    // with.
    nInitializedAdsProviders = 0;
    for (auto& [name, provider] : adsProvidersMap) {
        // Subscribing comes before starting. An OnInitialized raised earlier would go unheard, and
        // the provider lists would stay empty.
        Subscribe(*provider);
        StartRoutine(provider->Initialize(std::string(appKey), nullptr));
    }
    // The stored timeouts stay none until a show starts one: stopping them before is harmless.
    interstitialTimeout = 0;
    rewardVideoTimeout = 0;
}

// [SECTION] Interstitials and rewarded videos

bool AdHelper::RewardVideoAvailable() const
{
    // One provider with a video is enough. Before the providers have reported, the list is empty
    // and the answer is false.
    for (const AdsProvider* provider : rewardVideoProviders)
        if (provider->IsRewardVideoAvailable()) return true;
    return false;
}

void AdHelper::ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickType)
{
    AdsLog("Ads - Trigger interstitial");
    Send("FullAds_Show_Ready");
    // Kept for the events sent later, when the ad shows and closes and the caller's argument is
    // gone.
    clickShowAdsType = clickType;
    // Both callbacks are stored before the provider is asked, since its answer may come during the
    // call.
    onIntertitialFailed = std::move(failCallback);
    onIntertitialWatched = std::move(successCallback);
    indexIntertitialAdsRetry = 0;
    // An earlier chain is not stopped: both run on, sharing the retry count.
    interstitialTimeout = StartRoutine(InterstitialTimeout());
    // With no provider, nothing is shown and neither callback runs in this call. The timeout
    // started above ends quietly if the list is still empty when it wakes, but asks the provider
    // if one has arrived by then.
    if (interstitialProviders.empty()) {
        AdsLog("Ads - There is no interstitial provider");
        return;
    }
    SendClickInterstitial();
    Send("FullAds_Request");
    // A new request starts at the front of the list, and ShowInterstitialWithNextProvider moves on
    // from there.
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();
    Send("fullads_user_all_show");
}

void AdHelper::ShowInterstitialWithNextProvider()
{
    // Stops at the last provider: with two in the list, index 0 moves to 1 and index 1 stays. The
    // size is cast before subtracting, so an empty list gives -1 and returns, where the unsigned
    // size would wrap to a huge number.
    if (iInterstitalProvider >= static_cast<int>(interstitialProviders.size()) - 1) return;
    ++iInterstitalProvider;
    AdsProvider* next = interstitialProviders[iInterstitalProvider];
    AdsLog("Ads - Try to open interstitial from " + std::string(next->Name()));
    next->ShowInterstitial();
}

void AdHelper::ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed)
{
    clickShowAdsType = ClickShowAdsType::RewardVideoAds;
    Send("VideoAds_Show_Ready");
    if (openingRewardVideo) return;            // the video under way keeps its reward and callbacks
    onRewardVideoFailed = std::move(onFailed);
    onRewardVideoWatched = std::move(onWatched);
    typeReward = type;
    // The busy flag is still false on this path, so a request made without providers does not
    // block the next one.
    if (rewardVideoProviders.empty()) {
        AdsLog("Ads - There is no rewarded video provider");
        return;
    }
    Send("VideoAds_Request");
    // Set before the provider is asked, because OnRewardVideoWatched pays out only while it is
    // true and the provider may answer during the call.
    openingRewardVideo = true;
    Send("VideoAds_Click", AnalyticParams{{"reward", std::string(RewardTypeText(typeReward))}});
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddRewardVideoClickCount();
    iRewardVideoProvider = 0;
    rewardVideoProviders[0]->ShowRewardVideo();
    // A new number for each request makes an older timeout that is still waiting out of date.
    ++indexTimeout;
    rewardVideoTimeout = StartRoutine(RewardVideoTimeout(indexTimeout));
}

// [SECTION] Banners

void AdHelper::ShowBannerAds(int /*type*/, AdsBannerPosition position, Callback onWatched, Callback onFailed)
{
    ShowBanner(position, {}, std::move(onWatched), std::move(onFailed));
}

void AdHelper::ShowBannerAdsPlacement(int /*type*/, AdsBannerPosition position, std::string_view placement,
                                      Callback onWatched, Callback onFailed)
{
    ShowBanner(position, placement, std::move(onWatched), std::move(onFailed));
}

// Both public banner calls end here; an empty placement means the plain banner. Only the first
// provider is asked, with no fallback to the next, and the new callbacks replace those of an
// earlier banner.
void AdHelper::ShowBanner(AdsBannerPosition position, std::string_view placement, Callback onWatched, Callback onFailed)
{
    onBannerWatched = std::move(onWatched);
    onBannerFailed = std::move(onFailed);
    iRewardVideoProvider = 0;
    // Banners go through the rewarded-video list: the providers that show them are the same.
    if (rewardVideoProviders.empty()) return;
    const AdsBannerSize size(BANNER_WIDTH, BANNER_HEIGHT);
    if (placement.empty()) rewardVideoProviders[0]->ShowbannerAds(size, position);
    else rewardVideoProviders[0]->ShowBannerAdsPlacement(size, position, placement);
}

void AdHelper::HideBannerAds()
{
    // Goes to the same first provider that ShowBanner uses, so it reaches the banner shown from
    // here.
    if (!rewardVideoProviders.empty()) rewardVideoProviders[0]->HideBannerAds();
}

// [SECTION] Queries

AdsProvider* AdHelper::GetAdsProvider(std::string_view name) const
{
    // Gives a pointer the map goes on owning, or null for an unknown name.
    const auto it = adsProvidersMap.find(name);
    return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool AdHelper::IsAdsProviderInitialized(std::string_view name) const
{
    // The answer comes from interstitial readiness, so a provider that has none ready counts as
    // not initialized, as does an unknown name.
    const AdsProvider* provider = GetAdsProvider(name);
    return provider && provider->IsInterstitialReady();
}

// [SECTION] Provider events

void AdHelper::Subscribe(AdsProvider& p)
{
    // Called once per provider; a second call would run every handler twice. The handlers are not
    // told which provider raised the event, so they rely on shared state such as
    // iRewardVideoProvider.
    p.OnInitialized.Subscribe([this] { OnAdsProviderInitialized(); });
    p.OnInterstitialRequest.Subscribe([this] { OnInterstitialRequest(); });
    p.OnInterstitialRequestFailed.Subscribe([this] { OnInterstitialFailed(); });
    p.OnInterstitialRequestSuccess.Subscribe([this] { OnInterstitialRequestSuccess(); });
    p.OnInterstitialShowSuccess.Subscribe([this] { OnInterstitialShowSuccess(); });
    p.OnInterstitialShowFailed.Subscribe([this] { OnInterstitialShowFailed(); });
    p.OnInterstitialClosed.Subscribe([this] { OnInterstitialClosed(); });
    p.OnInterstitialRewareded.Subscribe([this] { OnInterstitialRewareded(); });
    p.OnInterstitialClicked.Subscribe([this] { OnInterstitialClicked(); });
    p.OnRewardVideoOpened.Subscribe([this] { OnRewardVideoOpened(); });
    p.OnRewardVideoClosed.Subscribe([this] { OnRewardVideoClosed(); });
    p.OnRewardedVideoAvailabilityChanged.Subscribe([this] { OnRewardedVideoAvailabilityChanged(); });
    p.OnRewardedVideoAdStarted.Subscribe([this] { OnRewardedVideoAdStarted(); });
    p.OnRewardedVideoAdEnded.Subscribe([this] { OnRewardedVideoAdEnded(); });
    // This event pays the reward. The end and close events above do not, so a video that is merely
    // closed grants nothing.
    p.OnRewardedVideoAdRewarded.Subscribe([this] { OnRewardVideoWatched(); });
    p.OnRewardedVideoAdShowFailed.Subscribe([this] { OnRewardedVideoAdShowFailed(); });
    p.OnRewardedVideoAdShowNotReady.Subscribe([this] { EventVideoAds_Show_NotReady(); });
    p.OnRewardedVideoAdClicked.Subscribe([this] { OnRewardVideoClicked(); });
    p.OnBannerOpen.Subscribe([this] { OnBannerOpen(); });
    p.OnBannerWatched.Subscribe([this] { OnBannerWatched(); });
    p.OnBannerAdLoaded.Subscribe([this] { OnBannerAdLoaded(); });
    p.OnBannerAdClicked.Subscribe([this] { OnBannerAdClicked(); });
    p.OnBannerAdLoadFailed.Subscribe([this] { OnBannerAdLoadFailed(); });
    p.OnBannerAdLeftApplication.Subscribe([this] { OnBannerAdLeftAppApplication(); });
    p.OnBannerAdScreenDismissed.Subscribe([this] { OnBannerAdScreenDismissed(); });
    p.OnBannerAdScreenPresented.Subscribe([this] { OnBannerAdScreenPresented(); });
}

void AdHelper::OnAdsProviderInitialized()
{
    // Waits until as many reports have come in as there are providers, then fills the lists in one
    // go.
    ++nInitializedAdsProviders;
    if (nInitializedAdsProviders < static_cast<int>(adsProvidersMap.size())) return;
    // Follows the order of adsProviders, not of the map, so that list decides who is asked first.
    for (const std::string& name : adsProviders) {
        AdsProvider* provider = GetAdsProvider(name);
        if (!provider) {
            AdsLog("Ads - Ads provider " + name + " won't be used");
            continue;
        }
        // Readiness is read once, at this moment, and separately for each kind: a provider may
        // enter one list, both or neither.
        if (provider->IsInterstitialReady()) interstitialProviders.push_back(provider);
        if (provider->IsRewardVideoReady()) rewardVideoProviders.push_back(provider);
    }
}

void AdHelper::OnInterstitialRequest()
{
    AdsLog("Ads - OnInterstitialRequest");
    Send("FullAds_Request_Failed", AnalyticParams{{"Error", std::string("Request fail")}});
}

void AdHelper::OnInterstitialFailed()
{
    AdsLog("Ads - Cannot open interstitial from ");
    // A video waiting for its timeout is let go; the interstitial's own chain keeps retrying.
    StopRoutine(rewardVideoTimeout);
    // Requests are numbered upwards from here, so a waiting video finds its number no longer
    // matches and gives up without sending anything.
    indexTimeout = 0;
    // The callback stays stored, so each failure calls it until the next ShowInterstitial replaces
    // it.
    if (onIntertitialFailed) {
        onIntertitialFailed();
        if (!interstitialProviders.empty()) Send("FullAds_Show_NotReady");
    }
}

void AdHelper::OnInterstitialRequestSuccess()
{
    AdsLog("Ads - OnInterstitialRequestSuccess");
    Send("FullAds_Request_Success");
}

void AdHelper::OnInterstitialShowSuccess()
{
    AdsLog("Ads - OnInterstitialShowSuccess");
    // The ad is on screen; left running, the timeout would ask for another one on top of it.
    StopRoutine(interstitialTimeout);
    Send("FullAds_Show", AnalyticParams{{"ClickType", std::string(ClickShowAdsTypeText(clickShowAdsType))}});
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddInterstitialShowCount();
}

void AdHelper::OnInterstitialShowFailed()
{
    AdsLog("Ads - OnInterstitialShowFailed");
    StopRoutine(interstitialTimeout);
    Send("FullAds_Show_Failed");
}

// The caller's success callback runs when the ad closes, not when it appears, so the game goes on
// only once the ad is gone.
void AdHelper::OnInterstitialClosed()
{
    AdsLog("Ads - OnInterstitialClosed");
    StopRoutine(interstitialTimeout);
    Send("FullAds_Finish", AnalyticParams{{"ClickType", std::string(ClickShowAdsTypeText(clickShowAdsType))}});
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddInterstitialFinishCount();
    // Runs last: a callback that asks for another ad changes clickShowAdsType, which the event
    // above still has to read.
    if (onIntertitialWatched) onIntertitialWatched();
}

void AdHelper::OnInterstitialRewareded() { AdsLog("Ads - OnInterstitialRewareded"); }

void AdHelper::OnInterstitialClicked()
{
    AdsLog("Ads - OnInterstitialClicked");
    SendClickInterstitial();
}

void AdHelper::OnRewardVideoOpened()
{
    AdsLog("Ads - OnRewardVideoOpened");
    openingRewardVideo = true;
    // A video can last longer than the timeout, which would clear the busy flag during play and
    // lose the reward.
    StopRoutine(rewardVideoTimeout);
    SendWithRewardAndClickType("VideoAds_Show");
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddRewardVideoShowCount();
}

void AdHelper::OnRewardVideoClosed()
{
    AdsLog("Ads - OnRewardVideoClosed");
    StopRoutine(rewardVideoTimeout);
    // From here a reward event is ignored, so the reward has to be reported before the close to
    // count.
    openingRewardVideo = false;
}

void AdHelper::OnRewardedVideoAvailabilityChanged() { AdsLog("Ads - OnRewardedVideoAvailabilityChanged"); }

void AdHelper::OnRewardedVideoAdStarted()
{
    AdsLog("Ads - OnRewardedVideoAdStarted");
    SendWithRewardAndClickType("VideoAds_Show");
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddRewardVideoShowCount();
}

// Leaves the busy flag set, so a reward reported after the end of the video still counts.
void AdHelper::OnRewardedVideoAdEnded()
{
    AdsLog("Ads - OnRewardedVideoAdEnded");
    StopRoutine(rewardVideoTimeout);
    Send("VideoAds_End");
}

void AdHelper::OnRewardVideoWatched()
{
    AdsLog("Ads - on reward video watched " + std::string(ProviderName(rewardVideoProviders, iRewardVideoProvider)));
    StopRoutine(rewardVideoTimeout);
    if (!openingRewardVideo) return;           // closed or timed out before: no reward
    // Cleared before the callback runs, or a callback that shows another video would be turned
    // away by ShowRewardVideo.
    openingRewardVideo = false;
    if (onRewardVideoWatched) {
        // Taken out before it runs: one video grants its reward once, even if the callback shows another.
        Callback watched = std::move(onRewardVideoWatched);
        // A moved-from callback is not sure to be empty. Clearing comes before the call, so a new
        // callback stored during it is kept.
        onRewardVideoWatched = nullptr;
        watched();
    }
    SendWithRewardAndClickType("VideoAds_Finish");
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddRewardVideoFinishCount();
}

// Passes the request down the list. With two providers, a failure at index 0 asks index 1; a
// failure there makes the index 2, which is past the end, and the request is given up. The timeout
// is not started again, so one wait covers all the attempts.
void AdHelper::OnRewardedVideoAdShowFailed()
{
    // Logged before the index moves, so it names the provider that failed.
    AdsLog("Ads - Cannot open rewarded video from " + std::string(ProviderName(rewardVideoProviders, iRewardVideoProvider)));
    ++iRewardVideoProvider;
    if (iRewardVideoProvider < static_cast<int>(rewardVideoProviders.size())) {
        AdsProvider* next = rewardVideoProviders[iRewardVideoProvider];
        AdsLog("Ads - Try to open rewarded video from " + std::string(next->Name()));
        next->ShowRewardVideo();
        return;
    }
    // Clearing the flag lets the player ask for a video again.
    if (openingRewardVideo) {
        Send("VideoAds_Show_Failed");
        openingRewardVideo = false;
    }
}

void AdHelper::EventVideoAds_Show_NotReady() { Send("VideoAds_Show_NotReady"); }

void AdHelper::OnRewardVideoClicked()
{
    AdsLog("Ads - OnRewardVideoClicked");
    Send("VideoAds_Click", AnalyticParams{{"reward", std::string(RewardTypeText(typeReward))}});
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddRewardVideoClickCount();
}

void AdHelper::OnBannerWatched()
{
    // Stays stored, so it runs for each such event until another banner call replaces it.
    if (onBannerWatched) onBannerWatched();
}

void AdHelper::OnBannerAdLoaded()
{
    Send("bannerads_show");
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddBannerAdsShowCount();
}

void AdHelper::OnBannerAdClicked()
{
    AdsLog("Ads - OnBannerAdClicked");
    Send("bannerads_click");
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddBannerAdsClickCount();
}

void AdHelper::OnBannerAdLoadFailed()
{
    if (onBannerFailed) onBannerFailed();
}

// [SECTION] Timeouts and helpers

Routine AdHelper::InterstitialTimeout()
{
    // Shown or closed ads stop this routine during the wait, so what follows runs only for a
    // request still without an answer.
    co_await WaitSeconds(INTERSTITIAL_TIMEOUT);
    if (interstitialProviders.empty()) co_return;      // nobody was asked: nothing to retry or give up on
    // Asks again after each wait until the count passes NumberRetryIntertitial. If that were 2,
    // the counts 1 and 2 would ask and wait again, and 3 would ask a last time and go on to the
    // failure below: three requests after the first.
    ++indexIntertitialAdsRetry;
    // Retries go back to the first provider, whatever iInterstitalProvider says.
    interstitialProviders[0]->ShowInterstitial();
    if (indexIntertitialAdsRetry <= NumberRetryIntertitial) {
        // The new handle replaces the old one, so that the show and close events stop the wait
        // that is actually running.
        interstitialTimeout = StartRoutine(InterstitialTimeout());
        co_return;
    }
    Send("FullAds_Show_NotReady");
    indexIntertitialAdsRetry = 0;
    StopRoutine(interstitialTimeout);
    if (onIntertitialFailed) onIntertitialFailed();
}

// Gives up on a video that has not opened in time. The number tells the waits apart: if request 5
// starts while the routine of request 4 is waiting, that one wakes, finds 5 and ends.
Routine AdHelper::RewardVideoTimeout(int generation)
{
    indexTimeout = generation;
    co_await WaitSeconds(REWARD_VIDEO_TIMEOUT);
    if (indexTimeout != generation) co_return;          // a newer request, or an interstitial failure, took over
    AdsLog(std::string("Ads - Loading rewarded video time out ") + YesNo(openingRewardVideo) + " isOpen " +
           YesNo(openingRewardVideo) + " callback " + (onRewardVideoFailed ? "set" : "none"));
    Send("FullAds_Request_Failed", AnalyticParams{{"Error", std::string("Time out")}});
    // The video has already closed, failed or paid out, so there is nothing left to give up.
    if (!openingRewardVideo) co_return;
    if (onRewardVideoFailed) Send("VideoAds_Request_Failed");
    // Frees the way for a new request. A reward that arrives after this is ignored by
    // OnRewardVideoWatched.
    openingRewardVideo = false;
}

// Used both when an interstitial is asked for and when the player taps it, so the event and the
// counter include both.
void AdHelper::SendClickInterstitial()
{
    Send("FullAds_Click");
    if (UserPropertiesTracker* tracker = Tracker()) tracker->AddInterstitialClickCount();
}

// This and the overload below are the way out for the events sent here, so MODULES applies to all
// of them.
void AdHelper::Send(std::string_view name) { AnalyticService::Instance()->LogEvent(name, MODULES); }

void AdHelper::Send(std::string_view name, const AnalyticParams& params)
{
    AnalyticService::Instance()->LogEvent(name, params, MODULES);
}

// Takes both values from the members the show calls set, so the event describes the latest request
// and not a particular provider.
void AdHelper::SendWithRewardAndClickType(std::string_view name)
{
    allParamsDics.clear();                             // keeps its room: these two events come often
    allParamsDics.emplace_back("reward", std::string(RewardTypeText(typeReward)));
    allParamsDics.emplace_back("ClickType", std::string(ClickShowAdsTypeText(clickShowAdsType)));
    Send(name, allParamsDics);
}

std::string_view AdHelper::ProviderName(const std::vector<AdsProvider*>& list, int index) const
{
    // The index can lie past the end: after the last fallback in OnRewardedVideoAdShowFailed it
    // equals the list's size. The log line then gets an empty name.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index]->Name() : std::string_view{};
}

// May be null, so callers test the result and skip just the counting without a tracker.
UserPropertiesTracker* AdHelper::Tracker() { return UserPropertiesTracker::Instance(); }
