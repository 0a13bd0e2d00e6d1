/*
 * Drives the ad helper through rewarded videos and interstitials with a provider that answers only
 * when a test raises one of its events. Time passes only through Wait, which makes timeouts and
 * retries repeatable. Results are read from three places: the caller's callbacks, the analytics
 * lines written for each destination, and the counters in the settings store. Apart from the cases
 * about having no provider, a test calls Initialize first, since that is what creates the provider
 * behind mProvider.
 */
#include "game/services/AdHelper.h"

#include <algorithm>
#include <cmath>
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/services/AdsMediationProvider.h"
#include "game/services/AnalyticsFixture.h"
#include "game/services/UserPropertiesTracker.h"

namespace {

constexpr float FRAME = 1.0f / 32.0f;      // exact in binary, so game times add up exactly

// A provider the test plays: it answers nothing by itself and records what it was asked.
struct ScriptedProvider : AdsProvider {
    std::vector<double> interstitialAsked;      // game times
    int videoAsked = 0;
    int pausedCalls = 0;
    // The one answer a test can vary; the readiness answers below are fixed.
    bool available = true;

    std::string_view Name() const override { return AdsMediationProvider::NAME; }
    // Reports itself initialized without awaiting anything. The co_return is what makes the body a
    // coroutine.
    Routine Initialize(std::string, UserPropertiesTracker*) override
    {
        OnInitialized.Raise();
        co_return;
    }
    void OnApplicationPaused(bool) override { ++pausedCalls; }
    void OnEnabled() override {}
    void ShowInterstitial() override { interstitialAsked.push_back(Time::GameTime()); }
    void ShowRewardVideo() override { ++videoAsked; }
    void ShowbannerAds(const AdsBannerSize&, AdsBannerPosition) override {}
    void ShowBannerAdsPlacement(const AdsBannerSize&, AdsBannerPosition, std::string_view) override {}
    void HideBannerAds() override {}
    void DestroyBannerAds() override {}
    bool IsInterstitialReady() const override { return true; }
    bool IsRewardVideoReady() const override { return true; }
    bool IsBannerReady() const override { return false; }
    bool IsRewardVideoAvailable() const override { return available; }
};

class AdHelperTest : public AnalyticsFixture {
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        ASSERT_TRUE(mStore.Open(mDir.File("settings.db")));
        GameObject* startUp = SceneManager::Active().CreateGameObject("StartUp");
        // The tracker writes to this test's own store, which is where the tests read counters such
        // as videoads_click.
        startUp->AddComponent<UserPropertiesTracker>()->UseStore(&mStore);
        mAds = SceneManager::Active().CreateGameObject("AdHelper")->AddComponent<AdHelper>();
        // The factory ignores the name it is asked for and counts its calls. Ownership goes to the
        // caller, so mProvider is a borrowed pointer that must not be used once the scene is
        // unloaded.
        mAds->SetProviderFactory([this](std::string_view) {
            ++mMade;
            auto provider = std::make_unique<ScriptedProvider>();
            mProvider = provider.get();
            return provider;
        });
    }
    void TearDown() override
    {
        // The scene goes first because the tracker in it holds a pointer to mStore; the store is
        // closed only after that.
        SceneManager::UnloadAll();
        mStore.Close();
        AnalyticsFixture::TearDown();
    }
    void Initialize() { mAds->Initialize("app-key", nullptr); }
    // Rounds to whole frames of 1/32 s: Wait(1.0) runs 32 frames, while Wait(0.2) is 6.4 and runs
    // 6, which is 0.1875 s.
    void Wait(double seconds) { mDriver.RunFrames(static_cast<int>(std::lround(seconds / FRAME)), FRAME); }
    // A table's rows share the destinations' files: each counts from its own start.
    void Mark() { mMark = Lines("engine").size(); }
    // Counts only lines written since Mark. Without a call to Mark the start is 0 and the whole
    // file counts.
    int Count(const std::string& name) const
    {
        const auto lines = Lines("engine");
        return static_cast<int>(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(mMark), lines.end(),
                                              [&](const auto& line) { return line["name"] == name; }));
    }
    // The parameters of the last event of that name, as JSON text.
    std::string ParamsOf(const std::string& name) const
    {
        // Later matches overwrite earlier ones, and the text stays empty when no such event was
        // sent. Tests compare the dumped text, so the order of the parameters matters as well.
        std::string found;
        const auto lines = Lines("engine");
        for (size_t i = mMark; i < lines.size(); ++i)
            if (lines[i]["name"] == name) found = lines[i]["parameters"].dump();
        return found;
    }

    SettingsStore mStore;
    AdHelper* mAds = nullptr;
    ScriptedProvider* mProvider = nullptr;
    int mMade = 0;
    size_t mMark = 0;
};

} // namespace

TEST_F(AdHelperTest, AVideoAskedForWhileOneIsUnderWayKeepsTheFirstRequest)
{
    Initialize();
    int first = 0, second = 0;
    mAds->ShowRewardVideo(RewardType::Continue, [&] { ++first; }, nullptr);
    // The second request leaves only its "VideoAds_Show_Ready" line, the fourth in the list below.
    // It reaches neither the provider nor the click count, and its callback is dropped.
    mAds->ShowRewardVideo(RewardType::Diamond, [&] { ++second; }, nullptr);
    EXPECT_EQ(mProvider->videoAsked, 1);
    EXPECT_EQ(mAds->GetRewardType(), RewardType::Continue);
    mProvider->OnRewardVideoOpened.Raise();
    mProvider->OnRewardedVideoAdRewarded.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Names("engine"), (std::vector<std::string>{"VideoAds_Show_Ready", "VideoAds_Request", "VideoAds_Click",
                                                         "VideoAds_Show_Ready", "VideoAds_Show", "VideoAds_Finish"}));
    EXPECT_EQ(ParamsOf("VideoAds_Finish"), R"({"reward":"Continue","ClickType":"RewardAds"})");
    EXPECT_EQ(ParamsOf("VideoAds_Click"), R"({"reward":"Continue"})");
    // Every ad event goes to the engine, the cloud and the social network, never to the attribution.
    EXPECT_EQ(Names("cloud").size(), 6u);
    EXPECT_TRUE(Names("attribution").empty());
    EXPECT_EQ(mStore.GetInt("videoads_finish"), 1);
    EXPECT_EQ(mStore.GetInt("videoads_click"), 1);
    EXPECT_EQ(mStore.GetInt("videoads_show"), 1);
}

TEST_F(AdHelperTest, TheRewardReachesTheCallerOnlyWhileTheVideoIsUnderWay)
{
    enum STEP { OPEN, CLOSE, REWARD, WAIT_4S };
    struct Case {
        const char* name;
        std::vector<STEP> steps;
        int watched;
        bool timedOut;        // the timeout reported the request failed
    };
    // Every wait of 4 s outlasts the video timeout. The last row shows that a timeout does not
    // close the request for good: a late opening still lets the reward through, although the
    // failure was already reported.
    const Case CASES[] = {
        {"opened and rewarded", {OPEN, REWARD}, 1, false},
        {"rewarded twice pays once", {OPEN, REWARD, REWARD}, 1, false},
        {"rewarded after the close", {OPEN, CLOSE, REWARD}, 0, false},
        {"never opened, rewarded after the timeout", {WAIT_4S, REWARD}, 0, true},
        {"opened late, after the timeout, still honoured", {WAIT_4S, OPEN, REWARD}, 1, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Each row gets a new scene, helper and store, so a request or timeout left by one row
        // cannot leak into the next. The event files live on, which is why Mark follows.
        TearDown();
        SetUp();
        Mark();
        Initialize();
        int watched = 0;
        // The failure callback does nothing, but it has to be there: "VideoAds_Request_Failed" is
        // sent only when one was given.
        mAds->ShowRewardVideo(RewardType::UnlockSong, [&] { ++watched; }, [] {});
        for (STEP step : c.steps) {
            switch (step) {
            case OPEN: mProvider->OnRewardVideoOpened.Raise(); break;
            case CLOSE: mProvider->OnRewardVideoClosed.Raise(); break;
            case REWARD: mProvider->OnRewardedVideoAdRewarded.Raise(); break;
            case WAIT_4S: Wait(4.0); break;
            }
        }
        Wait(4.0);                                     // any timeout left has run out
        EXPECT_EQ(watched, c.watched);
        EXPECT_EQ(Count("VideoAds_Finish"), c.watched);
        EXPECT_EQ(Count("FullAds_Request_Failed"), c.timedOut ? 1 : 0);
        EXPECT_EQ(Count("VideoAds_Request_Failed"), c.timedOut ? 1 : 0);   // a failure callback was given
        if (c.timedOut) EXPECT_EQ(ParamsOf("FullAds_Request_Failed"), R"({"Error":"Time out"})");
        EXPECT_FALSE(mAds->LoadingRewardVideo());
    }
}

TEST_F(AdHelperTest, OnlyTheNewestVideoRequestsTimeoutActs)
{
    Initialize();
    mAds->ShowRewardVideo(RewardType::Diamond, nullptr, nullptr);
    Wait(1.0);
    // Opening and closing finish the first request. Without that the second one would be dropped
    // as a request made while another is under way.
    mProvider->OnRewardVideoOpened.Raise();
    mProvider->OnRewardVideoClosed.Raise();
    // Asked at 1 s. At 3.5 s the first request is 3.5 s old and this one 2.5 s, so only the first
    // timeout has passed; at 4.5 s this one is 3.5 s old and has failed.
    mAds->ShowRewardVideo(RewardType::Diamond, nullptr, nullptr);
    Wait(2.5);                                         // the first request's timeout has run out: it stays silent
    EXPECT_EQ(Count("FullAds_Request_Failed"), 0);
    EXPECT_TRUE(mAds->LoadingRewardVideo());
    Wait(1.0);
    EXPECT_EQ(Count("FullAds_Request_Failed"), 1);
    EXPECT_EQ(Count("VideoAds_Request_Failed"), 0);    // no failure callback was given
    EXPECT_FALSE(mAds->LoadingRewardVideo());
}

TEST_F(AdHelperTest, AnInterstitialNeverAnsweredIsAskedFiveTimesThenFails)
{
    Initialize();
    int failed = 0, watched = 0;
    mAds->ShowInterstitial([&] { ++watched; }, [&] { ++failed; }, ClickShowAdsType::IntertitialAds);
    EXPECT_EQ(Names("engine"), (std::vector<std::string>{"FullAds_Show_Ready", "FullAds_Click", "FullAds_Request",
                                                         "fullads_user_all_show"}));
    // The asks come at 0, 3, 6, 9 and 12 s. The failure is reported around the fifth ask, not
    // another 3 s later, so it has to fall between these two waits.
    Wait(11.9);
    EXPECT_EQ(failed, 0);
    Wait(0.2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Count("FullAds_Show_NotReady"), 1);
    // Long enough for three more retries at 15, 18 and 21 s, had the chain gone on.
    Wait(10.0);                                        // the chain has ended
    ASSERT_EQ(mProvider->interstitialAsked.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(mProvider->interstitialAsked[i], 3.0 * i, FRAME + 1e-9) << i;
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(watched, 0);
    // The five asks belong to one request, so the click is counted once.
    EXPECT_EQ(mStore.GetInt("fullads_click"), 1);
}

TEST_F(AdHelperTest, AnInterstitialsAnswerStopsTheRetries)
{
    struct Case {
        const char* name;
        // A pointer to member lets each row name the event to raise on whichever provider its own
        // set-up creates.
        AdsEvent ScriptedProvider::*event;
        const char* sent;
        int watched;
    };
    const Case CASES[] = {
        {"shown", &ScriptedProvider::OnInterstitialShowSuccess, "FullAds_Show", 0},
        {"failed to show", &ScriptedProvider::OnInterstitialShowFailed, "FullAds_Show_Failed", 0},
        {"closed", &ScriptedProvider::OnInterstitialClosed, "FullAds_Finish", 1},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Mark();
        Initialize();
        int failed = 0, watched = 0;
        mAds->ShowInterstitial([&] { ++watched; }, [&] { ++failed; }, ClickShowAdsType::NoRewardCallIntertitial);
        // The answer comes at 1 s, before the first retry at 3 s. The 15 s that follow would cover
        // the whole chain if it were still running.
        Wait(1.0);
        (mProvider->*c.event).Raise();
        Wait(15.0);
        EXPECT_EQ(mProvider->interstitialAsked.size(), 1u);
        // Even a failed showing does not call the failure callback, and only closing the ad calls
        // the watched one.
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(watched, c.watched);
        EXPECT_EQ(Count(c.sent), 1);
        if (c.watched) EXPECT_EQ(ParamsOf("FullAds_Finish"), R"({"ClickType":"NoRewardCallIntertitial"})");
    }
}

TEST_F(AdHelperTest, AnInterstitialLoadFailureLetsAWaitingVideoGo)
{
    Initialize();
    int failed = 0;
    mAds->ShowInterstitial(nullptr, [&] { ++failed; }, ClickShowAdsType::IntertitialAds);
    mAds->ShowRewardVideo(RewardType::Energy, nullptr, [] {});
    Wait(1.0);
    // A load failure reaches the interstitial's caller at once but does not end the retries,
    // unlike the answers in the test above.
    mProvider->OnInterstitialRequestFailed.Raise();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Count("FullAds_Show_NotReady"), 1);
    // At 4 s the video's timeout would have passed, and the interstitial has been asked at 0 and 3
    // s, with the next ask due at 6 s.
    Wait(3.0);
    EXPECT_EQ(Count("FullAds_Request_Failed"), 0);     // the video's timeout was cancelled
    EXPECT_TRUE(mAds->LoadingRewardVideo());
    EXPECT_EQ(mProvider->interstitialAsked.size(), 2u); // while the interstitial's chain retries at 3 s
}

TEST_F(AdHelperTest, WithoutProvidersNothingIsAskedAndNothingCalledBack)
{
    // Initialize is left out on purpose. Both callbacks of both requests add to one counter, so 0
    // means that not even a failure is reported; the wait outlasts the video timeout and the retry
    // chain.
    int called = 0;
    mAds->ShowRewardVideo(RewardType::Ruby, [&] { ++called; }, [&] { ++called; });
    mAds->ShowInterstitial([&] { ++called; }, [&] { ++called; }, ClickShowAdsType::IntertitialAds);
    Wait(15.0);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(mAds->LoadingRewardVideo());
    EXPECT_FALSE(mAds->RewardVideoAvailable());
    EXPECT_EQ(Names("engine"), (std::vector<std::string>{"VideoAds_Show_Ready", "FullAds_Show_Ready"}));
}

TEST_F(AdHelperTest, ASecondInitializeChangesNothing)
{
    Initialize();
    Initialize();
    EXPECT_EQ(mMade, 1);
    // A second subscription would run the handler twice for each reward the provider raises.
    EXPECT_EQ(mProvider->OnRewardedVideoAdRewarded.SubscriberCount(), 1u);
    EXPECT_EQ(mAds->RewardVideoProviderCount(), 1u);
    EXPECT_EQ(mAds->InterstitialProviderCount(), 1u);
    EXPECT_EQ(mAds->GetAdsProvider(AdsMediationProvider::NAME), mProvider);
    EXPECT_TRUE(mAds->IsAdsProviderInitialized(AdsMediationProvider::NAME));
    EXPECT_FALSE(mAds->IsAdsProviderInitialized("Other"));
    mProvider->available = false;
    EXPECT_FALSE(mAds->RewardVideoAvailable());
    mAds->ShowInterstitial(nullptr, nullptr, ClickShowAdsType::IntertitialAds);
    mAds->ShowInterstitialWithNextProvider();          // there is no next one
    EXPECT_EQ(mProvider->interstitialAsked.size(), 1u);
    mAds->OnApplicationPause(true);
    // The pause is passed on once, which again shows that the provider was not registered twice.
    EXPECT_EQ(mProvider->pausedCalls, 1);
}

TEST_F(AdHelperTest, ValuesOutsideTheirEnumerationsAreSentAsEmptyTexts)
{
    EXPECT_EQ(RewardTypeText(static_cast<RewardType>(11)), "");
    EXPECT_EQ(RewardTypeText(static_cast<RewardType>(-1)), "");
    EXPECT_EQ(ClickShowAdsTypeText(static_cast<ClickShowAdsType>(3)), "");
    Initialize();
    // An unknown value does not stop the request: the event is still sent, with an empty text as
    // its parameter.
    mAds->ShowRewardVideo(static_cast<RewardType>(42), nullptr, nullptr);
    EXPECT_EQ(ParamsOf("VideoAds_Click"), R"({"reward":""})");
    mAds->ShowInterstitial(nullptr, nullptr, static_cast<ClickShowAdsType>(7));
    mProvider->OnInterstitialShowSuccess.Raise();
    EXPECT_EQ(ParamsOf("FullAds_Show"), R"({"ClickType":""})");
}

// Uses no fixture, so this test creates no helper that could be found.
TEST(AdHelperInstance, NoneRecordedIsAnErrorLineAndNone)
{
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogSeverity severity, std::string_view line) {
        if (severity == LogSeverity::ERROR) errors.emplace_back(line);
    });
    EXPECT_EQ(AdHelper::Instance(), nullptr);
    // Removed before the check and before the list it writes to goes out of scope.
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, std::vector<std::string>{"Adhelper instance is null, is this an error?"});
}
