/*
 * Checks what the session pays for rewarded videos, when it may show interstitials, how a ball
 * gift is opened and worn, and when the rating popup appears. Requests go to test ads that keep
 * their callbacks, so a test decides whether a video is watched, fails, answers twice or answers
 * late. The results are read from the profile, the shop and the recorded view calls. Time is moved
 * by hand through mNow for the ad pacing, and by running frames for the loading wait.
 */
#include "game/session/GameMgr.h"
#include <functional>
#include <gtest/gtest.h>
#include "game/config/Config.h"
#include "game/session/SessionFixture.h"
#include "game/world/Character.h"
#include "game/world/Obstacle.h"

class GameMgrRewardsTest : public SessionFixture {
protected:
    void TearDown() override
    {
        // The flag is static and one test turns it on; resetting it here keeps it from reaching
        // the next test, even after a failed assertion.
        Config::IS_TEST_BUILD = false;
        SessionFixture::TearDown();
    }

    // A run that collected `diamonds` and was given up: on the result view, its diamonds booked.
    void ResultWithDiamonds(int diamonds)
    {
        StartPlaying();
        Obstacle* probe = mScene->CreateGameObject("Probe")->AddComponent<Obstacle>();
        probe->Setup(ObstacleType::COLLECTIBLE_DIAMOND);
        for (int i = 0; i < diamonds; ++i) Obstacle::onScore.Raise(*probe);
        mGame->GiveUp();
        ASSERT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    }
    // A lost run on its continue offer.
    void OnContinueOffer()
    {
        // The offer is reached with a video available; a test that wants none takes it away
        // afterwards.
        mAds.videoAvailable = true;
        StartPlaying();
        mGame->Lose();
        ASSERT_EQ(mGame->GetState(), STATE::INGAME_LOSE);
    }
    size_t Hidden(std::string_view popup) const
    {
        return static_cast<size_t>(std::count(mViews.hiddenPopups.begin(), mViews.hiddenPopups.end(), popup));
    }

    // One reward type: how to reach the moment it is asked for, the request, and how many times it was paid.
    struct Reward {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> request;
        // Counted from the state setUp leaves behind, so it reads 0 before the video, 1 after it
        // and 2 if the reward were paid twice.
        std::function<int()> paid;
    };
    // Builds the table that the delivery test runs through. Some paid functions also check the
    // state that goes with the payment, and because they are called before and after the video,
    // those checks must hold at both moments.
    std::vector<Reward> Rewards()
    {
        return {
            {"continue", [this] { OnContinueOffer(); }, [this] { mGame->ShowRewardVideoForContinue(); },
             [this] { return static_cast<int>(mViews.Count(GameEvents::CONTINUE_COMPLETED)); }},
            {"diamonds", [this] { mProfile->AddDiamond(7 - mProfile->GetDiamond()); },
             [this] { mGame->ShowRewardVideoForDiamond(); },
             [this] { return (mProfile->GetDiamond() - 7) / Config::Remote.Diamond.VideoEarning; }},
            // 4 diamonds with Multiply 5: the result booked 4, the video adds 16, the counter counts to 20.
            {"multiply", [this] { mProfile->AddDiamond(-mProfile->GetDiamond()); ResultWithDiamonds(4); }, [this] { mGame->ShowRewardVideoForMultiplyDiamond(); },
             [this] {
                 // The counter's target is set only by the payment, so it is not checked while the
                 // profile still holds the booked 4. One payment gives (20 - 4) / 16 = 1, and a
                 // second would give (36 - 4) / 16 = 2.
                 if (mProfile->GetDiamond() > 4) EXPECT_EQ(mViews.diamondTarget, 20);
                 return (mProfile->GetDiamond() - 4) / 16;
             }},
            {"song", [this] { Song(NO_AUDIO).Locked = true; },
             [this] { mGame->ShowRewardVideoForUnlock(mSongs->GetSong(NO_AUDIO), "Main Menu"); },
             [this] {
                 for (const std::string& unlock : mViews.unlockedSongs) EXPECT_EQ(unlock, "1@Main Menu");
                 return static_cast<int>(mViews.unlockedSongs.size());
             }},
            {"ball", [this] { mShop->GetBall("red")->Locked = true; },
             [this] { mGame->ShowRewardVideoForUnlockBall("red"); },
             [this] {
                 const int opened = static_cast<int>(mViews.openedRewards.size());
                 // The lock has to follow the payment: closed while no gift was opened, open
                 // afterwards.
                 EXPECT_EQ(mShop->GetBall("red")->Locked, opened == 0);
                 EXPECT_EQ(mViews.shopUnlocked.size(), mViews.openedRewards.size());
                 return opened;
             }},
            {"import", [this] { mProfile->SetImportSongFree(false); }, [this] { mGame->ShowRewardVideoForImportSong(); },
             [this] {
                 const int shown = static_cast<int>(mViews.Count(GameEvents::SHOW_IMPORT_SONG));
                 EXPECT_EQ(mProfile->ImportSongFree(), shown > 0);
                 EXPECT_EQ(mViews.importSongFree, shown > 0);
                 return shown;
             }},
            {"keys", [] {}, [this] { mGame->ShowRewardVideoForKeys(); }, [this] { return mViews.luckyKeys; }},
        };
    }
    // Replacing the recorder also drops its event hook, so the hook is put back. It answers a song
    // selection by initialising the session, which a unlock or a new run relies on to proceed.
    void ClearRecords()
    {
        mViews = RecordingViews{};
        mViews.onEvent = [this](GameEventKey key) {
            if (key == GameEvents::SELECT_SONG) mGame->Init();
        };
        mAds.videos.clear();
    }
};

// [SECTION] Rewarded videos

TEST_F(GameMgrRewardsTest, AWatchedVideoPaysItsRewardOnceHoweverItsCallbackComes)
{
    // Default ad settings, so that the pacing result at the end does not depend on remote values.
    Config::Remote.Ads = ConfigAds{};
    mAds.videoAvailable = true;
    struct Delivery { const char* name; int watches; bool afterWait; };
    // The last delivery lets the loading wait run out first and then answers twice, so lateness
    // and repetition are tested together.
    const Delivery DELIVERIES[] = {{"once", 1, false}, {"twice", 2, false}, {"after the 5 s wait", 2, true}};
    for (const Reward& reward : Rewards()) {
        for (const Delivery& d : DELIVERIES) {
            SCOPED_TRACE(std::string(reward.name) + ", " + d.name);
            // Cleared before setUp to forget the previous delivery, and again after it because
            // setUp may play a run whose events and popups would be counted with the request's.
            ClearRecords();
            reward.setUp();
            ClearRecords();
            // 100 s is well past the 30 s that the pacing test below needs, so the refusal after
            // the video shows that the video restarted the timer.
            mNow += 100.0;
            reward.request();
            EXPECT_EQ(mViews.popups, std::vector<std::string>{"Loading"});
            ASSERT_EQ(mAds.videos.size(), 1u);
            EXPECT_EQ(RewardTypeText(mAds.videos[0].type), RewardTypeText(mGame->GetCurrentRewardType()));
            EXPECT_TRUE(mGame->IsWaitingForRewardVideo());
            EXPECT_EQ(reward.paid(), 0);
            if (d.afterWait) {
                // The quotient is cut to whole frames; two more carry the clock past the limit.
                Frames(static_cast<int>(GameMgr::REWARD_VIDEO_WAIT_TIME / FRAME) + 2);
                EXPECT_FALSE(mGame->IsWaitingForRewardVideo());
                EXPECT_EQ(Hidden("Loading"), 1u);              // the wait ends; the video still counts
            }
            for (int i = 0; i < d.watches; ++i) mAds.Watch();
            EXPECT_EQ(reward.paid(), 1);
            EXPECT_GE(Hidden("Loading"), 1u);
            EXPECT_TRUE(mGame->IsWatchedRV());
            EXPECT_FALSE(mGame->CanShowInterstitial());          // the ads timer starts again at the video
            // Leaves the result or continue view, so the next delivery does not start from this
            // one's state.
            mGame->Home("Test");
        }
    }
}

TEST_F(GameMgrRewardsTest, NothingIsPaidForAVideoThatFailsOrNeverComes)
{
    // A null answer marks a case in which no video may be requested at all; errors is the number
    // of error messages expected on the loading popup.
    struct Case { const char* name; bool online, available; std::function<void(TestAds&)> answer; int errors; };
    const Case CASES[] = {
        {"offline", false, true, nullptr, 1},
        {"no video", true, false, nullptr, 1},
        {"the video fails", true, true, [](TestAds& ads) { ads.Fail(); }, 0},
        {"fails, then a stray watched", true, true, [](TestAds& ads) { ads.Fail(); ads.Watch(); }, 0},
        {"closed early: no answer", true, true, [](TestAds&) {}, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        OnContinueOffer();
        ClearRecords();
        // Set only now, because the continue offer was reached online and with a video available.
        mAds.online = c.online;
        mAds.videoAvailable = c.available;
        const int diamonds = mProfile->GetDiamond();
        mGame->ShowRewardVideoForContinue();
        EXPECT_EQ(mAds.videos.size(), c.answer ? 1u : 0u);
        if (c.answer) c.answer(mAds);
        // Runs past the loading wait, which is what closes the popup when the video never answers.
        Frames(static_cast<int>(GameMgr::REWARD_VIDEO_WAIT_TIME / FRAME) + 2);
        EXPECT_EQ(mViews.loadingPopupErrors, c.errors);
        EXPECT_EQ(Hidden("Loading"), c.errors ? 0u : 1u);      // an error waits for the player's close
        EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOSE);      // still on the continue offer
        EXPECT_EQ(mViews.Count(GameEvents::CONTINUE_COMPLETED), 0u);
        EXPECT_EQ(mProfile->GetDiamond(), diamonds);
        EXPECT_FALSE(mGame->IsWatchedRV());
        // The next case reaches its offer online again; OnContinueOffer itself restores only the
        // video.
        mAds.online = true;
        mGame->Home("Test");
    }
}

TEST_F(GameMgrRewardsTest, ANewRequestReplacesTheOneBeforeAndItsLateAnswersCountForNothing)
{
    mAds.videoAvailable = true;
    mGame->ShowRewardVideoForDiamond();
    mGame->ShowRewardVideoForKeys();
    ASSERT_EQ(mAds.videos.size(), 2u);
    // The first video belongs to the replaced diamond request. Its late answer must pay neither
    // diamonds nor, by mistake, the key that is now being waited for.
    mAds.videos[0].onWatched();
    EXPECT_EQ(mProfile->GetDiamond(), 0);
    EXPECT_EQ(mViews.luckyKeys, 0);
    mAds.videos[1].onWatched();
    EXPECT_EQ(mViews.luckyKeys, 1);
    EXPECT_EQ(mProfile->GetDiamond(), 0);
}

TEST_F(GameMgrRewardsTest, ASongUnlockVideoForASongNoLongerListedPaysNothing)
{
    mAds.videoAvailable = true;
    // This song is never added to the song list, so the unlock finds nothing to open when the
    // video is watched. The loading popup must close all the same.
    auto gone = std::make_shared<SongInfo>();
    gone->ID = "gone";
    gone->Locked = true;
    mGame->ShowRewardVideoForUnlock(gone, "Main Menu");
    mAds.Watch();
    EXPECT_TRUE(mViews.unlockedSongs.empty());
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 0u);
    EXPECT_EQ(Hidden("Loading"), 1u);
}

TEST_F(GameMgrRewardsTest, ATestBuildPaysEveryVideoAtOnceAndNeverShowsAnInterstitial)
{
    Config::IS_TEST_BUILD = true;
    // No video was made available, yet the reward arrives within the call, with no loading popup
    // and no request to the ads.
    mGame->ShowRewardVideoForDiamond();
    EXPECT_EQ(mProfile->GetDiamond(), Config::Remote.Diamond.VideoEarning);
    EXPECT_TRUE(mViews.popups.empty());
    EXPECT_TRUE(mAds.videos.empty());
    // Far past the 30 s used by the pacing test, so the refusal comes from the test build and not
    // from the timer.
    mNow += 1000.0;
    EXPECT_FALSE(mGame->CanShowInterstitial());
    mGame->ShowInterstitial();
    EXPECT_EQ(mAds.interstitials, 0);
}

// [SECTION] Interstitial pacing

TEST_F(GameMgrRewardsTest, InterstitialsArePacedByTimeAndByLostRuns)
{
    Config::Remote.Ads = ConfigAds{};
    // Either limit is enough after an interstitial: 30 s, or three lost runs. Three lost runs are
    // allowed after only 10 s, while two are not.
    struct Case { const char* name; bool afterInterstitial; int lostRuns; double seconds; bool allowed; };
    const Case CASES[] = {
        {"29 s after the start", false, 0, 29.0, false},
        {"30 s after the start", false, 0, 30.0, true},
        {"29 s after an interstitial", true, 0, 29.0, false},
        {"30 s after an interstitial", true, 0, 30.0, true},
        {"2 lost runs after an interstitial", true, 2, 10.0, false},
        {"3 lost runs after an interstitial", true, 3, 10.0, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Restarts the pacing, so no time or lost run carries over from the previous case.
        mGame->StartAdsPacing();
        if (c.afterInterstitial) {
            // 40 s is past the 30 s limit at the start, so this interstitial falls at a moment
            // when one is allowed.
            mNow += 40.0;
            mGame->ShowInterstitial();
            ASSERT_TRUE(mAds.interstitialWatched);
            mAds.interstitialWatched();                  // watched: the timer and the lost runs start again
            // Emptied so that the assertion in the next case can only be met by a newly shown
            // interstitial.
            mAds.interstitialWatched = nullptr;
        }
        for (int i = 0; i < c.lostRuns; ++i) mGame->IncreaseDeadCountAds();
        mNow += c.seconds;
        EXPECT_EQ(mGame->CanShowInterstitial(), c.allowed);
    }
}

TEST_F(GameMgrRewardsTest, AWatchedVideoAllowsAnInterstitialOnlyOnceAfterItsShorterDelay)
{
    Config::Remote.Ads = ConfigAds{};
    mAds.videoAvailable = true;
    mGame->ShowRewardVideoForDiamond();
    mAds.Watch();
    mNow += 14.0;
    EXPECT_FALSE(mGame->CanShowInterstitial());
    EXPECT_TRUE(mGame->IsWatchedRV());
    mNow += 6.0;                                         // 20 s: past the 15 s after a video
    // Asking is not a plain query: a true answer uses up the watched video, as the next line
    // shows. One second later the shorter delay no longer applies, and 21 s is below the usual 30
    // s.
    EXPECT_TRUE(mGame->CanShowInterstitial());
    EXPECT_FALSE(mGame->IsWatchedRV());
    mNow += 1.0;                                         // 21 s, no new video, no lost run
    EXPECT_FALSE(mGame->CanShowInterstitial());
}

TEST_F(GameMgrRewardsTest, TheFirstLaunchSkipsAllButTheLastOfItsFirstAllowedInterstitials)
{
    // On a first launch MaxFailBetweenFS - 1 occasions are skipped: with 3, two pass without an ad
    // and the count goes 0, 0, 1, 2; with 1, nothing is skipped. A later launch ignores the
    // setting.
    struct Case { const char* name; int maxFail; bool firstLaunch; std::vector<int> shownAfterEach; };
    const Case CASES[] = {
        {"first launch, MaxFailBetweenFS 3", 3, true, {0, 0, 1, 2}},
        {"first launch, built-in 1", 1, true, {1, 2}},
        {"a later launch skips nothing", 3, false, {1, 2}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Config::Remote.Ads.MaxFailBetweenFS = c.maxFail;
        mProfile->SetFirstLaunch(c.firstLaunch);
        // Starts the count of skipped occasions again for this case. The clock stands still during
        // the loop, so only that count decides the result.
        mGame->StartAdsPacing();
        mAds.interstitials = 0;
        for (size_t i = 0; i < c.shownAfterEach.size(); ++i) {
            mGame->ShowInterstitial();
            EXPECT_EQ(mAds.interstitials, c.shownAfterEach[i]) << "occasion " << i;
        }
    }
}

TEST_F(GameMgrRewardsTest, AFailedInterstitialTriesTheNextProviderOnlyOnTheResultOrRewardView)
{
    StartPlaying();
    mGame->ShowInterstitial();
    // The test plays the provider and reports the failure itself. Whether another provider is
    // tried depends on the state at that moment, not on the state when the ad was requested.
    mAds.interstitialFailed();
    EXPECT_EQ(mAds.nextProviders, 0);                    // mid-run
    mGame->GiveUp();                                     // the result asks for one itself
    ASSERT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    mAds.interstitialFailed();
    EXPECT_EQ(mAds.nextProviders, 1);
}

// [SECTION] Ball reward

TEST_F(GameMgrRewardsTest, TheProgressGiftOpensForAVideoAndTheWonBallCanBeWornOnTheResult)
{
    mAds.videoAvailable = true;
    mShop->GetBall("red")->Locked = true;
    ASSERT_TRUE(mGame->IsBallAvailableForUnlock());
    // Gifts already earned are set against the locked balls: one locked ball less one waiting gift
    // leaves none to offer. Back at 0, the win below can lead to the gift view.
    mProfile->SetRewardCompleteCount(1);                  // one gift earned for the one locked ball
    EXPECT_FALSE(mGame->IsBallAvailableForUnlock());
    mProfile->SetRewardCompleteCount(0);
    StartPlaying();
    mGame->GameComplete(NoteData{});
    ASSERT_TRUE(RunUntilState(STATE::INGAME_REWARD, 400));

    mGame->OpenReward();
    EXPECT_TRUE(mGame->IsRewardOpen());
    EXPECT_EQ(mGame->GetCurrentRewardBallId(), "red");   // the only locked ball
    mAds.Watch();
    EXPECT_EQ(mViews.openedRewards, std::vector<std::string>{"red"});
    EXPECT_FALSE(mShop->GetBall("red")->Locked);

    // Wears the ball and carries the win on to its result, so the victory view, the character's
    // pose and the tracking are checked only after this call.
    mGame->UseReward();
    EXPECT_EQ(mProfile->BallID(), "red");
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
    EXPECT_EQ(mWorld.character->GetState(), Character::STATE::VICTORY);
    EXPECT_EQ(mTracking.Count("click:Use Reward"), 1u);
    EXPECT_EQ(mTracking.Count("song_result"), 1u);
}

TEST_F(GameMgrRewardsTest, AGiftNotOpenedLeavesTheBallChoiceAndAsksForAnInterstitialOnlyWhenTheWinWasFreeOfOne)
{
    // fromNextReward counts the interstitials that UseReward itself asks for. One is due only if
    // the win went without its own and the player did not ask to open the gift.
    struct Case { const char* name; bool freeAtUnlock, opened; int fromNextReward; };
    const Case CASES[] = {
        {"free at the gift, not opened", true, false, 1},
        {"free at the gift, opened", true, true, 0},
        {"the win had its interstitial", false, false, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Config::Remote.Ads.FreeFSWhenUnlockBall = c.freeAtUnlock;
        // Locked again in each case, because a win leads to the gift view only while there is a
        // ball to give.
        mShop->GetBall("red")->Locked = true;
        StartPlaying();
        mGame->GameComplete(NoteData{});
        ASSERT_TRUE(RunUntilState(STATE::INGAME_REWARD, 400));
        if (c.opened) mGame->OpenReward();                 // asked for, never watched
        // The counter runs on through the cases and may include the win's own interstitial, so
        // only the difference made by UseReward is compared.
        const int before = mAds.interstitials;
        mGame->UseReward();                                // a ball the video never won is not worn
        EXPECT_EQ(mProfile->BallID(), "normal");
        EXPECT_EQ(mAds.interstitials - before, c.fromNextReward);
        EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    }
}

// [SECTION] Rating check

TEST_F(GameMgrRewardsTest, TheRatingIsAskedAtEvenCountsOfCompletedSongsUpToTen)
{
    // Completed songs are counted from the list, and the larger cases need more of them, so it is
    // lengthened first.
    for (int i = 0; i < 8; ++i) {
        auto extra = std::make_shared<SongInfo>();
        extra->ID = "extra" + std::to_string(i);
        mSongs->GetSongs()->push_back(extra);
    }
    // count is the mark stored before the check. Reaching it moves it on by two, 4 to 6, even if
    // an earlier rating keeps the popup away. With 3 completed it stays at 4, and past ten it no
    // longer moves.
    struct Case { const char* name; int completed, count; bool rated, shown; int countAfter; };
    const Case CASES[] = {
        {"at the mark", 4, 4, false, true, 6},
        {"at the mark, already rated", 4, 4, true, false, 6},
        {"between marks", 3, 4, false, false, 4},
        {"the last mark", 10, 10, false, true, 12},
        {"past ten", 12, 12, false, false, 12},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const SongInfoList& songs = *mSongs->GetSongs();
        // Writes every song, so the completions of the previous case are undone as well.
        for (size_t i = 0; i < songs.size(); ++i) songs[i]->Completed = static_cast<int>(i) < c.completed;
        mProfile->SetRateForUsSongCount(c.count);
        mProfile->SetIsAlreadyRate(c.rated);
        mViews.popups.clear();
        mGame->ShowRateForUs();
        EXPECT_EQ(mViews.popups == std::vector<std::string>{"Rate"}, c.shown);
        EXPECT_EQ(mProfile->RateForUsSongCount(), c.countAfter);
    }
}
