/*
 * Checks how a challenge changes the live tuning and how it starts, survives a loss, and ends. The
 * fixture gives the challenge values of its own and a clock driven by mNow, then hands the
 * challenge to the session. From there SetType only offers a kind, StartChallenge or Accept makes
 * it run, and ApplyDifficult writes its values into Config::Remote, where the tests read them.
 */
#include "game/session/ChallengeMgr.h"
#include <gtest/gtest.h>
#include "game/config/Config.h"
#include "game/session/SessionFixture.h"

class ChallengeMgrTest : public SessionFixture {
protected:
    using TYPE = ChallengeMgr::TYPE;

    void SetUp() override
    {
        SessionFixture::SetUp();
        mChallenge = ChallengeMgr::Instance();
        mChallenge->StopChallenge();
        // The added 0.75 exposes rounding: with mNow at 1000 the clock reads 1000.75, and the
        // stored time must be 1000, not 1001.
        mChallenge->NowSeconds = [this] { return mNow + 0.75; };
        mGame->SetChallenges(mChallenge);
        // Values no run has by default, so each one written is seen.
        ConfigChallenge& values = Config::Remote.Challenge;
        values.BallAlignmentDuration = 0.11f;
        values.BallFlyTimeMin = 0.7f;
        values.BallFlyTimeMax = 0.9f;
        values.DiamondFlyTime = 1.3f;
        values.BasketScale = 0.5f;
        values.BombMax = 5;
    }
    void TearDown() override
    {
        mChallenge->StopChallenge();
        // The clock captures this fixture, while the challenge is reached through Instance() and
        // may outlive it.
        mChallenge->NowSeconds = nullptr;
        mGame->SetChallenges(nullptr);
        SessionFixture::TearDown();
    }

    ChallengeMgr* mChallenge = nullptr;
};

TEST_F(ChallengeMgrTest, EachKindWritesItsValuesOverTheSongsOwnAfterTheRestOfTheTuning)
{
    // These differ from the challenge's 0.11, 0.5 and 5, so each result tells which side it came
    // from.
    Song(SONG).BallAlignmentDuration = 0.25f;
    Song(SONG).BasketScale = 2.0f;
    Song(SONG).ObstacleMax = 7;
    const ConfigDifficult base;
    // Each row gives the values expected after ApplyDifficult. SPEED, for example, replaces the
    // three fly times with 0.7, 0.9 and 1.3 but keeps the song's alignment of 0.25 and basket
    // scale of 2.
    struct Case { TYPE type; float alignment, flyMin, flyMax, diamondFly, basket; int obstacleMax; };
    const Case CASES[] = {
        {TYPE::SPEED, 0.25f, 0.7f, 0.9f, 1.3f, 2.0f, 7},
        {TYPE::BASKET, 0.25f, base.BallFlyTimeMin, base.BallFlyTimeMax, base.DiamondFlyTime, 0.5f, 7},
        {TYPE::ALIGN, 0.11f, base.BallFlyTimeMin, base.BallFlyTimeMax, base.DiamondFlyTime, 2.0f, 7},
        {TYPE::BOMB, 0.25f, base.BallFlyTimeMin, base.BallFlyTimeMax, base.DiamondFlyTime, 2.0f, 5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(static_cast<int>(c.type));
        mChallenge->SetType(c.type);
        mChallenge->StartChallenge();
        mGame->SetSongIndex(SONG);
        mGame->ApplyDifficult();
        const ConfigDifficult& live = Config::Remote.Difficult;
        EXPECT_FLOAT_EQ(live.BallAlignmentDuration, c.alignment);
        EXPECT_FLOAT_EQ(live.BallFlyTimeMin, c.flyMin);
        EXPECT_FLOAT_EQ(live.BallFlyTimeMax, c.flyMax);
        EXPECT_FLOAT_EQ(live.DiamondFlyTime, c.diamondFly);
        EXPECT_FLOAT_EQ(live.BasketScale, c.basket);
        EXPECT_EQ(Config::Remote.Obstacle.Max, c.obstacleMax);
        mChallenge->StopChallenge();
        mGame->ApplyDifficult();                       // stopped: the song's own values again
        EXPECT_FLOAT_EQ(Config::Remote.Difficult.BallAlignmentDuration, 0.25f);
        EXPECT_EQ(Config::Remote.Obstacle.Max, 7);
    }
}

TEST_F(ChallengeMgrTest, AnAcceptedChallengeStartsTheNextSongAndAWinCompletesIt)
{
    mChallenge->SetType(TYPE::ALIGN);
    EXPECT_EQ(mChallenge->GetChallengeType(), "None");          // merely offered
    mGame->SetSongIndex(SONG);
    // Accept has to do the whole start by itself: the test neither picks the new song nor calls
    // ApplyDifficult before reading the 0.11 below.
    mChallenge->Accept();
    EXPECT_TRUE(mChallenge->IsActive());
    EXPECT_EQ(mChallenge->GetChallengeType(), "Align");
    EXPECT_EQ(mTracking.Count("challenge_accept:Align"), 1u);
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
    EXPECT_EQ(mGame->GetSongLocation(), "Challenge");
    EXPECT_NE(mGame->GetSongIndex(), SONG);                    // the catalogue's next song
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_INIT_OBJECT);
    EXPECT_FLOAT_EQ(Config::Remote.Difficult.BallAlignmentDuration, 0.11f);

    // Lost, then retried: the challenge runs on, and nothing is stored.
    StartPlaying();
    mGame->Lose();
    ASSERT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    mGame->Retry();
    EXPECT_TRUE(mChallenge->IsActive());
    EXPECT_EQ(mChallenge->GetType(), TYPE::ALIGN);
    EXPECT_EQ(mProfile->ChallengeTime(), 0);
    EXPECT_FLOAT_EQ(Config::Remote.Difficult.BallAlignmentDuration, 0.11f);

    // Won: the next kind is offered and the cool-down starts now, in whole seconds.
    ASSERT_TRUE(RunUntilState(STATE::INGAME_PLAYING));
    mGame->GameComplete(NoteData{});
    ASSERT_TRUE(RunUntilState(STATE::INGAME_RESULT, 400));
    EXPECT_FALSE(mChallenge->IsActive());
    // BOMB follows ALIGN in the round that the next test walks through.
    EXPECT_EQ(mChallenge->GetType(), TYPE::BOMB);
    EXPECT_EQ(mProfile->ChallengeTime(), static_cast<int32_t>(mNow));
    EXPECT_EQ(mChallenge->GetChallengeType(), "None");
}

TEST_F(ChallengeMgrTest, ASuccessCountsOnlyForARunningChallengeAndTheKindsGoRound)
{
    mChallenge->SetType(TYPE::BASKET);
    // Offered but not started, so neither the kind nor the stored time may move.
    mChallenge->Success();
    EXPECT_EQ(mChallenge->GetType(), TYPE::BASKET);
    EXPECT_EQ(mProfile->ChallengeTime(), 0);

    // Starting from BASKET, four successes visit the other three kinds and come back to BASKET.
    const TYPE NEXT[] = {TYPE::ALIGN, TYPE::BOMB, TYPE::SPEED, TYPE::BASKET};
    for (TYPE next : NEXT) {
        // Started anew each turn, since a success counts only while a challenge runs.
        mChallenge->StartChallenge();
        mChallenge->Success();
        EXPECT_EQ(mChallenge->GetType(), next);
    }
}

TEST_F(ChallengeMgrTest, GivingUpStopsTheChallenge)
{
    mChallenge->StartChallenge();
    StartPlaying();
    mGame->GiveUp();
    EXPECT_FALSE(mChallenge->IsActive());
    // Unlike a win, giving up starts no cool-down.
    EXPECT_EQ(mProfile->ChallengeTime(), 0);
}
