#include "platform/ads/MediationSdk.h"

#include <gtest/gtest.h>
#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "engine/Files.h"

TEST(MediationSettings, TheDocumentThenTheEnvironmentSetTheBehaviour)
{
    TempDir dir;
    const std::string path = dir.File("ads.json");
    ASSERT_TRUE(Files::WriteText(path, R"({"seed": 9, "fill_rate": 0.25, "load_latency": 2, "show_failure_rate": 1.5,
                                          "throw_on": ["LoadBanner"], "unknown": true})"));
    {
        ScopedEnv file(MediationSettings::ENV_FILE, path);
        ScopedEnv latency(MediationSettings::ENV_LOAD_LATENCY, "0.1");
        ScopedEnv early(MediationSettings::ENV_CLOSE_EARLY_RATE, "not a number");
        const MediationSettings s = MediationSettings::FromEnvironment();
        EXPECT_EQ(s.seed, 9u);
        EXPECT_EQ(s.fill_rate, 0.25);
        EXPECT_EQ(s.load_latency, 0.1);             // the environment wins
        EXPECT_EQ(s.show_failure_rate, 0.0);        // out of range: the default
        EXPECT_EQ(s.close_early_rate, 0.0);         // not a number: the default
        EXPECT_TRUE(s.Throws("LoadBanner"));
        EXPECT_FALSE(s.Throws("ShowInterstitial"));
    }
    struct Case { const char* name; const char* text; bool read; size_t problems; };
    const Case CASES[] = {
        {"empty object: the defaults", "{}", true, 0},
        {"not an object", "[1, 2]", false, 0},
        {"not JSON", "fill_rate = 1", false, 0},
        {"wrong kinds", R"({"fill_rate": "all", "throw_on": "Init"})", true, 2},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        const std::optional<MediationSettings> s = MediationSettings::FromJson(c.text, &problems);
        EXPECT_EQ(s.has_value(), c.read);
        EXPECT_EQ(problems.size(), c.problems);
        if (s) EXPECT_EQ(s->fill_rate, 1.0);
        if (s) EXPECT_EQ(s->load_latency, 0.5);
    }
}

namespace {

// The answers to ten interstitial loads, one after another.
std::string LoadAnswers(uint32_t seed)
{
    MediationSettings settings;
    settings.seed = seed;
    settings.fill_rate = 0.5;
    MediationSdk sdk;
    sdk.Reset(settings);
    std::string answers;
    sdk.Callbacks().interstitialReady = [&] { answers += 'R'; };
    sdk.Callbacks().interstitialLoadFailed = [&](const MediationError& e) {
        answers += e.code == MediationError::NO_FILL ? 'F' : '?';
    };
    sdk.Init("key", {AdUnit::INTERSTITIAL});
    for (int i = 0; i < 10; ++i) {
        sdk.LoadInterstitial();
        sdk.Poll(0.4);
        if (answers.size() != static_cast<size_t>(i)) return "answered before its latency";
        sdk.Poll(0.1);
    }
    return answers;
}

} // namespace

TEST(MediationSdk, ASeededAgentTakesTheSamePathEachTime)
{
    const std::string first = LoadAnswers(3);
    EXPECT_EQ(first.size(), 10u) << first;
    EXPECT_EQ(LoadAnswers(3), first);
    EXPECT_NE(first.find('R'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

TEST(MediationSdk, CallbacksArriveOnlyFromPollAndAClosedVideoPaysNothing)
{
    MediationSettings settings;
    settings.load_latency = 0.0;
    MediationSdk sdk;
    sdk.Reset(settings);
    std::string heard;
    sdk.Callbacks().rewardedVideoAvailabilityChanged = [&](bool on) { heard += on ? "A" : "a"; };
    sdk.Callbacks().rewardedVideoRewarded = [&](const MediationPlacement&) { heard += "$"; };
    sdk.Callbacks().rewardedVideoClosed = [&] { heard += "C"; };
    sdk.Init("key", {AdUnit::REWARDED_VIDEO});
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    sdk.Poll(0.0);
    EXPECT_EQ(heard, "A");
    // With nobody on screen to press close, the video closes itself once watched.
    sdk.ShowRewardedVideo();
    EXPECT_EQ(heard, "A");                         // nothing from inside the call
    sdk.Poll(settings.reward_video_seconds + settings.auto_close_delay);
    sdk.Poll(0.0);
    EXPECT_EQ(heard, "Aa$CA");
    EXPECT_FALSE(sdk.CanClose());
    EXPECT_FALSE(sdk.GetPlayback().has_value());
}
