/*
 * Runs the ad adapter against a scripted SDK in simulated time and compares the order of the
 * events it raises with an expected list. Start resets the SDK to one case's settings, builds a
 * new adapter, subscribes a recorder to the events in a table and starts the initialisation
 * routine on a host component. Wait then advances frames, which poll the SDK so that its queued
 * answers arrive, and Take hands over the names recorded so far and empties the list. A check
 * therefore covers just the stretch since the previous Take, and several tests call it early to
 * discard start-up events.
 */
#include "game/services/AdsMediationProvider.h"

#include <cmath>
#include <memory>
#include "common/EngineFixture.h"
#include "platform/ads/MediationSdk.h"

namespace {

// A power of two, so waits such as 0.25 s or 1.5 s are whole numbers of frames (8 and 48) and no
// rounding error builds up in the game time.
constexpr float FRAME = 1.0f / 32.0f;

struct Host : Component {};             // runs the adapter's initialisation routine

using EVENT = AdsEvent AdsProvider::*;
// Pointers to members, not to events, because each case builds a new adapter and Start has to
// subscribe to that one. The names are what the expected lists spell out, and some are shorter
// than the member they stand for.
constexpr struct {
    const char* name;
    EVENT event;
} EVENTS[] = {
    {"Initialized", &AdsProvider::OnInitialized},
    {"InterstitialRequest", &AdsProvider::OnInterstitialRequest},
    {"InterstitialRequestFailed", &AdsProvider::OnInterstitialRequestFailed},
    {"InterstitialRequestSuccess", &AdsProvider::OnInterstitialRequestSuccess},
    {"InterstitialShowSuccess", &AdsProvider::OnInterstitialShowSuccess},
    {"InterstitialShowFailed", &AdsProvider::OnInterstitialShowFailed},
    {"InterstitialClosed", &AdsProvider::OnInterstitialClosed},
    {"InterstitialRewareded", &AdsProvider::OnInterstitialRewareded},
    {"InterstitialClicked", &AdsProvider::OnInterstitialClicked},
    {"RewardVideoOpened", &AdsProvider::OnRewardVideoOpened},
    {"RewardVideoClosed", &AdsProvider::OnRewardVideoClosed},
    {"AvailabilityChanged", &AdsProvider::OnRewardedVideoAvailabilityChanged},
    {"VideoStarted", &AdsProvider::OnRewardedVideoAdStarted},
    {"VideoEnded", &AdsProvider::OnRewardedVideoAdEnded},
    {"VideoRewarded", &AdsProvider::OnRewardedVideoAdRewarded},
    {"VideoShowFailed", &AdsProvider::OnRewardedVideoAdShowFailed},
    {"VideoShowNotReady", &AdsProvider::OnRewardedVideoAdShowNotReady},
    {"VideoClicked", &AdsProvider::OnRewardedVideoAdClicked},
    {"BannerOpen", &AdsProvider::OnBannerOpen},
    {"BannerWatched", &AdsProvider::OnBannerWatched},
    {"BannerLoaded", &AdsProvider::OnBannerAdLoaded},
    {"BannerClicked", &AdsProvider::OnBannerAdClicked},
    {"BannerLoadFailed", &AdsProvider::OnBannerAdLoadFailed},
    {"BannerLeftApplication", &AdsProvider::OnBannerAdLeftApplication},
    {"BannerScreenDismissed", &AdsProvider::OnBannerAdScreenDismissed},
    {"BannerScreenPresented", &AdsProvider::OnBannerAdScreenPresented},
};

using Events = std::vector<std::string>;

class AdsMediationProviderTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        mHost = SceneManager::LoadScene("Main").CreateGameObject("Ads")->AddComponent<Host>();
        // Without this poll the SDK's delayed answers would not reach the adapter while frames
        // run.
        mDriver.AddServiceHook([this] { mSdk.Poll(); });
    }

    // An adapter over a fresh stand-in, listening to every event, its initialisation started.
    AdsMediationProvider& Start(MediationSettings sdk, bool rewardUnitDeferred = false, bool banner = true)
    {
        // Overwrites whatever seed the case carries, so the SDK's random choices repeat from run
        // to run.
        sdk.seed = 7;
        mSdk.Reset(sdk);
        mSettings.is_intertitial_reward_active = rewardUnitDeferred;
        mSettings.is_banner_active = banner;
        mEvents.clear();
        mProvider = std::make_unique<AdsMediationProvider>(&mSdk, &mSettings);
        // Subscribing has to come before the routine starts: Initialized is raised inside
        // StartRoutine, before a single frame has run, and a later subscriber would miss it.
        for (const auto& e : EVENTS) ((*mProvider).*e.event).Subscribe([this, name = e.name] { mEvents.emplace_back(name); });
        mHost->StartRoutine(mProvider->Initialize("app-key", nullptr));
        return *mProvider;
    }
    // Rounds to the nearest whole frame: 0.9 s is 28.8 frames, so 29 are run and 0.90625 s pass.
    void Wait(double seconds) { mDriver.RunFrames(static_cast<int>(std::lround(seconds / FRAME)), FRAME); }
    // What was raised since the last call.
    Events Take() { return std::exchange(mEvents, {}); }
    // ... less the events of another format's story.
    Events TakeExcept(const Events& others)
    {
        // Take empties the record, so the names filtered out below are gone as well and cannot be
        // checked afterwards. Every occurrence of a listed name is removed, not just the first.
        Events events = Take();
        for (const std::string& other : others) std::erase(events, other);
        return events;
    }

    // The adapter is given pointers to the SDK and the settings. Members are destroyed in reverse
    // order, so these two must stay declared above mProvider to outlive it.
    MediationSdk mSdk;
    InitialSettingData mSettings;
    Host* mHost = nullptr;
    std::unique_ptr<AdsMediationProvider> mProvider;
    Events mEvents;
};

// Lets a table row state just what differs from the default settings. The parameter is a plain
// function pointer, so the lambdas passed here cannot capture anything; null keeps the defaults.
MediationSettings With(void (*change)(MediationSettings&))
{
    MediationSettings s;
    if (change) change(s);
    return s;
}

} // namespace

TEST_F(AdsMediationProviderTest, InterstitialsLoadedAheadAnswerThroughTheEvents)
{
    struct Case {
        const char* name;
        MediationSettings sdk;
        Events events;         // after the show, over the next 5 seconds
    };
    // InterstitialClicked comes ahead of the show's outcome, so it marks the request to show and
    // not a tap on the ad. It is absent where the SDK call throws. The trailing
    // InterstitialRequestSuccess is the next ad being loaded ahead, which happens after a failed
    // show as well as after a close, but not after a throw.
    const Case CASES[] = {
        {"shown and closed, the next loaded ahead", With(nullptr),
         {"InterstitialClicked", "InterstitialShowSuccess", "InterstitialClosed", "InterstitialRequestSuccess"}},
        {"a failed show reloads without showing", With([](MediationSettings& s) { s.show_failure_rate = 1.0; }),
         {"InterstitialClicked", "InterstitialShowFailed", "InterstitialRequestSuccess"}},
        {"closed early by the player", With([](MediationSettings& s) { s.close_early_rate = 1.0; }),
         {"InterstitialClicked", "InterstitialShowSuccess", "InterstitialClosed", "InterstitialRequestSuccess"}},
        {"a throwing show is a failed request", With([](MediationSettings& s) { s.throw_on = {"ShowInterstitial"}; }),
         {"InterstitialRequestFailed"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        AdsMediationProvider& provider = Start(c.sdk);
        Wait(2.0);                                 // the first interstitial is asked for after 1 s, loaded at 1.5 s
        EXPECT_EQ(Take(), (Events{"Initialized", "AvailabilityChanged", "InterstitialRequestSuccess"}));
        provider.ShowInterstitial();
        Wait(5.0);
        EXPECT_EQ(Take(), c.events);
    }
}

TEST_F(AdsMediationProviderTest, AShowWithNothingLoadedLoadsThenShowsAndIgnoresAnotherShowMeanwhile)
{
    // With a latency of 0.75 s the load asked for by the show ends at 0.75 s. The second show at
    // 0.25 s falls inside it, and the check at 1.0 s comes after it.
    AdsMediationProvider& provider = Start(With([](MediationSettings& s) { s.load_latency = 0.75; }));
    Take();
    provider.ShowInterstitial();
    EXPECT_TRUE(provider.IsRequestingInterstitial());
    Wait(0.25);
    provider.ShowInterstitial();                   // still loading: ignored
    Wait(0.75);
    // One InterstitialClicked and one InterstitialShowSuccess for two calls is the proof that the
    // second call had no effect.
    EXPECT_EQ(TakeExcept({"AvailabilityChanged"}),
              (Events{"InterstitialClicked", "InterstitialRequestSuccess", "InterstitialShowSuccess"}));
    // The ad is still on screen a quarter of a second after its load ended, which is why no close
    // event is in the list above.
    EXPECT_TRUE(mSdk.GetPlayback().has_value());
}

TEST_F(AdsMediationProviderTest, ThreeFailedLoadsLeaveTheAdapterIdle)
{
    // A fill rate of zero makes every load fail. The rewarded video does not fill either, so no
    // AvailabilityChanged appears in the list below.
    AdsMediationProvider& provider = Start(With([](MediationSettings& s) { s.fill_rate = 0.0; }));
    Wait(3.0);                                     // the first request, made after 1 s, fails three times
    EXPECT_EQ(Take(), (Events{"Initialized", "InterstitialRequestFailed", "InterstitialRequestFailed",
                              "InterstitialRequestFailed"}));
    EXPECT_FALSE(provider.IsRequestingInterstitial());
    provider.ShowInterstitial();                   // idle: a new request, three loads again
    Wait(3.0);
    EXPECT_EQ(Take(), Events(3, "InterstitialRequestFailed"));
    // Three and not six: the count starts over with each new request, so an earlier run of
    // failures does not use up the tries of a later show.
    EXPECT_EQ(provider.GetInterstitialAttempts(), 3);
    EXPECT_FALSE(provider.showingInterstitial);
    EXPECT_FALSE(mSdk.GetPlayback().has_value());
}

TEST_F(AdsMediationProviderTest, RewardedVideosAnswerThroughTheEvents)
{
    struct Case {
        const char* name;
        MediationSettings sdk;
        Events events;
    };
    // The recorder keeps names without arguments, so the list shows that availability changed
    // twice, around the playback, but not in which direction. A video closed early differs by
    // lacking both VideoEnded and VideoRewarded.
    const Events watched = {"AvailabilityChanged", "RewardVideoOpened", "VideoStarted", "VideoEnded",
                            "VideoRewarded", "RewardVideoClosed", "AvailabilityChanged"};
    const Case CASES[] = {
        {"watched to the end", With(nullptr), watched},
        {"closed before the end: no reward", With([](MediationSettings& s) { s.close_early_rate = 1.0; }),
         {"AvailabilityChanged", "RewardVideoOpened", "VideoStarted", "RewardVideoClosed", "AvailabilityChanged"}},
        {"the show fails", With([](MediationSettings& s) { s.show_failure_rate = 1.0; }),
         {"AvailabilityChanged", "VideoShowFailed", "AvailabilityChanged"}},
        {"nothing fills", With([](MediationSettings& s) { s.fill_rate = 0.0; }), {"VideoShowNotReady"}},
        {"the show throws", With([](MediationSettings& s) { s.throw_on = {"ShowRewardedVideo"}; }), {"VideoShowNotReady"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        AdsMediationProvider& provider = Start(c.sdk);
        Wait(0.9);                                 // the SDK's own load, before the interstitial's
        Take();
        // True in the throwing case too: there the load succeeds and it is the show that fails, so
        // availability alone does not promise a playback.
        EXPECT_EQ(provider.IsRewardVideoAvailable(), c.sdk.fill_rate > 0.0);
        provider.ShowRewardVideo();
        // Also covers the interstitial request made at 1 s. In the row where nothing fills it
        // fails, hence both of its outcomes are filtered out below.
        Wait(7.0);
        // The interstitial loaded ahead at 1.5 s is not part of the video's story.
        EXPECT_EQ(TakeExcept({"InterstitialRequestSuccess", "InterstitialRequestFailed"}), c.events);
    }
}

TEST_F(AdsMediationProviderTest, TheRewardedVideoUnitWaitsForTheFirstInterstitialRequestWhenDeferred)
{
    struct Case { bool deferred; double initialisedAt; };
    for (const Case c : {Case{false, 0.0}, Case{true, 2.0}}) {
        SCOPED_TRACE(c.deferred ? "deferred" : "at once");
        // Starts as true so that the deferred row, which expects false, can pass only if the
        // callback really ran.
        bool atInitialized = true;
        mSdk.Reset({});
        InitialSettingData settings;
        settings.is_intertitial_reward_active = c.deferred;
        // Built by hand instead of through Start, because the SDK's state has to be sampled at the
        // very moment OnInitialized is raised.
        auto provider = std::make_unique<AdsMediationProvider>(&mSdk, &settings);
        provider->OnInitialized.Subscribe([&] { atInitialized = mSdk.IsInitialised(AdUnit::REWARDED_VIDEO); });
        const double started = Time::GameTime();
        mHost->StartRoutine(provider->Initialize("app-key", nullptr));
        // No frame has run yet, so this covers what Initialize does before its first wait.
        EXPECT_EQ(atInitialized, !c.deferred);
        EXPECT_TRUE(provider->initialized);
        while (!mSdk.IsInitialised(AdUnit::REWARDED_VIDEO) && Time::GameTime() - started < 5.0) Wait(FRAME);
        // The loop looks once per frame, so the measured time may be up to one frame late; the
        // tiny extra absorbs floating-point error.
        EXPECT_NEAR(Time::GameTime() - started, c.initialisedAt, FRAME + 1e-9);
        // The adapter and its settings are local to this pass. Its routine is stopped before they
        // are destroyed, or a later frame would resume it without them.
        mHost->StopAllRoutines();
    }
}

TEST_F(AdsMediationProviderTest, BannersReachTheSdkWhetherOrNotItsUnitWasInitialised)
{
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "banner unit on" : "banner unit off");
        AdsMediationProvider& provider = Start({}, false, active);
        Take();
        provider.ShowBannerAdsPlacement(AdsBannerSize(350, 100), AdsBannerPosition::TOP, "menu");
        Wait(1.0);
        EXPECT_EQ(mSdk.IsInitialised(AdUnit::BANNER), active);
        EXPECT_EQ(mSdk.GetBanner().visible, active);
        // Off, the SDK's own load failure is not subscribed to: nothing is raised.
        EXPECT_EQ(TakeExcept({"InterstitialRequestSuccess", "AvailabilityChanged"}),
                  active ? Events{"BannerLoaded"} : Events{});
        if (active) EXPECT_EQ(mSdk.GetBanner().request.place, BannerPlace::TOP);
        provider.HideBannerAds();
        EXPECT_FALSE(mSdk.GetBanner().visible);
    }
    // No frame runs between this call and the check below, so the SDK's exception has to become
    // the BannerLoadFailed event within the call itself.
    Start(With([](MediationSettings& s) { s.throw_on = {"LoadBanner"}; })).ShowbannerAds(AdsBannerSize(350, 100), AdsBannerPosition::BOTTOM);
    EXPECT_EQ(Take(), (Events{"Initialized", "BannerLoadFailed"}));
}

// Initialized is raised even though the SDK threw, so code waiting for that event is not left
// hanging. The flag on the adapter, not the event, tells whether initialisation worked.
TEST_F(AdsMediationProviderTest, AFailedInitialisationStillReportsAndServesNothing)
{
    AdsMediationProvider& provider = Start(With([](MediationSettings& s) { s.throw_on = {"Init"}; }));
    EXPECT_EQ(Take(), Events{"Initialized"});
    EXPECT_FALSE(provider.initialized);
    EXPECT_FALSE(provider.IsInterstitialReady());
    EXPECT_FALSE(provider.IsRewardVideoReady());
    Wait(3.0);                                     // the first request's error is swallowed
    // Has no expectation of its own: the test fails here if the call lets an exception out.
    provider.OnApplicationPaused(true);
}

TEST_F(AdsMediationProviderTest, AGoneAdapterHearsNothingMore)
{
    Start({}).ShowInterstitial();                  // a load under way, its answer queued in the SDK
    // The routine goes first, then the adapter, while the SDK still holds the load's answer. The
    // two seconds of polling that follow are enough for that answer to come due.
    mHost->StopAllRoutines();
    mProvider.reset();
    Wait(2.0);                                     // the answer finds no one to call
    EXPECT_TRUE(mEvents.size() == 1u);             // only the initialisation was heard
}
