#include "game/screens/HouseAd.h"

#include <memory>
#include "common/UiFixture.h"
#include "engine/ui/Button.h"
#include "game/data/SongMgr.h"
#include "game/screens/UiScript.h"
#include "platform/ads/MediationSdk.h"

namespace {

// The house ad over a stand-in agent that three songs take turns in, polled each frame as the app does; a UI
// script presses as a finger would.
class HouseAdTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        auto* songs = mScene->CreateGameObject("Data")->AddComponent<SongMgr>();
        ASSERT_TRUE(songs->LoadSong(R"({"List": [{"ID": "a", "Name": "Meadow Jig", "Path": "a"},
                                                       {"ID": "b", "Name": "Pixel Rush", "Path": "b"}]})"));
        MediationSettings settings;
        settings.seed = 1;
        settings.load_latency = 0.0;
        mSdk.Reset(settings);
        mAd = HouseAd::Build(*mScene, songs, &mSdk);
        mSdk.SetPresenter(mAd);
        mSdk.Callbacks().rewardedVideoRewarded = [this](const MediationPlacement&) { mHeard += "rewarded "; };
        mSdk.Callbacks().rewardedVideoClosed = [this] { mHeard += "closed "; };
        mSdk.Callbacks().interstitialClosed = [this] { mHeard += "closed "; };
        mSdk.Init("key", {AdUnit::INTERSTITIAL, AdUnit::REWARDED_VIDEO});
        mSdk.LoadInterstitial();
        // No time passes, but with a load latency of 0 one poll is enough to have the ads ready
        // for the tests.
        mSdk.Poll(0.0);
        mDriver.AddServiceHook([this] { mSdk.Poll(); });
        mDriver.AddLogicEndHook([this] {
            // No script exists before the first Click or after TearDown has dropped it.
            if (mScript) mScript->Advance(FRAME);
        });
    }
    void TearDown() override
    {
        mScript.reset();
        UiFixture::TearDown();
    }
    bool CloseShown() const { return mAd->ButtonClose->GetGameObject().IsActiveInHierarchy(); }
    void Click()
    {
        std::string error;
        // The short timeout makes a press on a missing button end as FAILED soon; the 30 frames
        // below are a cap in case the script does not end.
        mScript = std::make_unique<UiScript>(*UiScript::Parse(R"([{"click": "HouseAd/Close", "timeout": 0.1}])", error));
        mDriver.SetInputSource(mScript.get());
        for (int i = 0; i < 30 && !mScript->IsFinished(); ++i) Frames(1);
    }

    MediationSdk mSdk;
    HouseAd* mAd = nullptr;
    std::unique_ptr<UiScript> mScript;
    std::string mHeard;
};

} // namespace

TEST_F(HouseAdTest, TheCloseButtonShowsOnlyOnceTheAdCountsAsWatched)
{
    struct Case { const char* name; AdFormat format; double length; const char* heard; };
    const Case CASES[] = {
        {"rewarded video", AdFormat::REWARDED_VIDEO, MediationSettings{}.reward_video_seconds, "rewarded closed "},
        {"interstitial", AdFormat::INTERSTITIAL, MediationSettings{}.interstitial_seconds, "closed "},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mHeard.clear();
        if (c.format == AdFormat::REWARDED_VIDEO) mSdk.ShowRewardedVideo();
        else mSdk.ShowInterstitial();
        // Stops half a second before the full length: an ad of 5 seconds would run for 4.5, and
        // the 0.5 left is shown rounded up as 1.
        Frames(static_cast<int>((c.length - 0.5) / FRAME));
        EXPECT_TRUE(mAd->IsPresented());
        EXPECT_FALSE(CloseShown());
        EXPECT_EQ(mAd->TextCountdown->GetText(), "1");
        Click();                                       // nothing to press yet
        EXPECT_EQ(mScript->GetState(), UiScript::STATE::FAILED);
        EXPECT_EQ(mHeard, "");
        // Takes the ad at least half a second past its full length.
        Frames(static_cast<int>(1.0 / FRAME));
        EXPECT_TRUE(CloseShown());
        EXPECT_TRUE(mAd->IsPresented());               // it waits for the player, however long
        Frames(static_cast<int>(5.0 / FRAME));
        EXPECT_TRUE(mAd->IsPresented());
        Click();
        EXPECT_EQ(mScript->GetState(), UiScript::STATE::DONE);
        Frames(30);
        EXPECT_EQ(mHeard, c.heard);
        EXPECT_FALSE(mAd->IsPresented());
        EXPECT_FALSE(mSdk.GetPlayback().has_value());
        mSdk.LoadInterstitial();                       // the next interstitial (the video reloads by itself)
        Frames(2);
    }
}

TEST_F(HouseAdTest, EachAdPromotesTheNextSong)
{
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        mSdk.ShowRewardedVideo();
        Frames(1);
        names.push_back(mAd->GetSongName());
        // Two songs take three turns, so the third ad wraps to the first. The label shows the name
        // in capitals, GetSongName as it is listed.
        EXPECT_EQ(mAd->TextSong->GetText(), i == 1 ? "PIXEL RUSH" : "MEADOW JIG");
        Frames(static_cast<int>(6.0 / FRAME));
        mSdk.CloseAd();
        // Gives the video its frames to close and load again before the next turn shows it.
        Frames(30);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Meadow Jig", "Pixel Rush", "Meadow Jig"}));
}
