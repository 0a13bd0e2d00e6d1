// Whole runs: the real world built headless at 1/60 s, a chart made with the content code, a scripted player.
#include "game/session/GameMgr.h"
#include <gtest/gtest.h>
#include <memory>
#include "engine/audio/AudioSource.h"
#include "game/session/SessionFixture.h"
#include "game/world/RunnerBot.h"

namespace {

// What reached the runner, in order, and what the session could not have known: the score a run must have.
struct RunLog {
    struct Beat {
        ObstacleType type;
        int noteOrder;
        float percent;              // the spawner's completion at the beat
    };
    std::vector<Beat> beats;
    int collected = 0;
    int collisions = 0;

    int DiamondBeats() const
    {
        return static_cast<int>(std::count_if(beats.begin(), beats.end(), [](const Beat& b) {
            return b.type == ObstacleType::COLLECTIBLE_DIAMOND;
        }));
    }
    // With every diamond collected the combo never falls, so each beat adds the diamonds seen so far.
    int ScoreWithoutMisses() const
    {
        int combo = 0, score = 0;
        for (const Beat& b : beats) {
            if (b.type == ObstacleType::COLLECTIBLE_DIAMOND) ++combo;
            score += combo;
        }
        return score;
    }
    int BeatsOf(int noteOrder) const
    {
        return static_cast<int>(std::count_if(beats.begin(), beats.end(), [&](const Beat& b) { return b.noteOrder == noteOrder; }));
    }
};

} // namespace

class GameMgrScenarioTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Subscribed after the session, so each handler here sees the beat the session has just counted.
        mTokens[0] = Obstacle::onBeat.Subscribe([this](Obstacle& o) {
            mLog.beats.push_back({o.GetObstacleType(), o.GetNoteData().noteOrder, mWorld.objectMgr->GetPercentCompleted()});
        });
        mTokens[1] = Obstacle::onScore.Subscribe([this](Obstacle&) { ++mLog.collected; });
        mTokens[2] = Character::onCollisionWithObstacle.Subscribe([this] { ++mLog.collisions; });
    }
    void TearDown() override
    {
        Obstacle::onBeat.Unsubscribe(mTokens[0]);
        Obstacle::onScore.Unsubscribe(mTokens[1]);
        Character::onCollisionWithObstacle.Unsubscribe(mTokens[2]);
        SessionFixture::TearDown();
    }

    void Play(RunnerBot::MODE mode)
    {
        mBot = std::make_unique<RunnerBot>(mode, 7u);
        mBot->Attach(mInput);
    }

    int NoteCount() const { return static_cast<int>(DefaultTimes().size()); }

    RunLog mLog;
    int mTokens[3] = {};
    std::unique_ptr<RunnerBot> mBot;
};

TEST_F(GameMgrScenarioTest, APerfectPlayerWinsWithEveryDiamondAndTheFullCombo)
{
    Play(RunnerBot::MODE::PERFECT);
    Select(SONG);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_PLAYING));

    // Halfway, a pause: the session's clock and the song stand still, and the run goes on afterwards.
    ASSERT_TRUE(FramesUntil([&] { return mWorld.objectMgr->GetCurrentNoteIndex() >= NoteCount() / 2; }, 3000));
    mGame->Pause();
    const float clock = mWorld.objectMgr->GetCurrentTime();
    const float playTime = mGame->GetPlayTime();
    const size_t beats = mLog.beats.size();
    Frames(120);
    EXPECT_EQ(mWorld.objectMgr->GetCurrentTime(), clock);
    EXPECT_EQ(mGame->GetPlayTime(), playTime);
    EXPECT_EQ(mLog.beats.size(), beats);
    EXPECT_FALSE(mWorld.mainAudio->IsPlaying());
    mGame->Resume();

    ASSERT_TRUE(RunUntilState(STATE::INGAME_RESULT, 3000));
    EXPECT_EQ(mLog.collisions, 0);
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);
    const int diamonds = mLog.DiamondBeats();
    EXPECT_GT(diamonds, 0);
    EXPECT_EQ(mLog.collected, diamonds);
    EXPECT_EQ(mGame->GetDiamondReward(), diamonds);
    EXPECT_EQ(mGame->GetCombo(), diamonds);
    EXPECT_EQ(mGame->GetScore(), mLog.ScoreWithoutMisses());
    EXPECT_EQ(static_cast<int>(mLog.beats.size()), NoteCount() + diamonds);
    EXPECT_GT(mGame->GetPlayTime(), DefaultTimes().back());

    // Won once: one fade, one result, one booking, whatever the last note carried.
    EXPECT_EQ(mTracking.Count("song_end"), 1u);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
    EXPECT_EQ(mViews.youWinDiamond, diamonds);
    EXPECT_EQ(mViews.youWinScore, mGame->GetScore());
    EXPECT_EQ(mProfile->GetDiamond(), diamonds);
    EXPECT_TRUE(Song(SONG).Completed);
    EXPECT_EQ(Song(SONG).Percent, 100);
    EXPECT_EQ(mGame->GetTrackingNoteData().noteOrder, NoteCount() - 1);
    EXPECT_EQ(mWorld.objectMgr->GetState(), ObjectMgr::STATE::DEAD);
}

TEST_F(GameMgrScenarioTest, AnIdlePlayerLosesItsLivesOnDeadlyContactsAndTheRunIsLost)
{
    mAds.videoAvailable = true;
    Play(RunnerBot::MODE::IDLE);
    Select(SONG);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_LOSE, 3000));
    EXPECT_EQ(mLog.collisions, Config::Remote.Life.Max);
    EXPECT_EQ(mGame->GetLife(), 0);
    EXPECT_EQ(mGame->GetLifeDecrease(), Config::Remote.Life.Max);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_LOSE), 1u);
    EXPECT_EQ(mWorld.objectMgr->GetState(), ObjectMgr::STATE::DEAD);
    EXPECT_EQ(mWorld.character->GetState(), Character::STATE::DEAD);
    const int spawnedBefore = mWorld.objectMgr->GetCurrentNoteIndex();
    EXPECT_LT(spawnedBefore, NoteCount());
    ASSERT_FALSE(mLog.beats.empty());
    const float lastBeatPercent = mLog.beats.back().percent;
    EXPECT_FLOAT_EQ(mGame->GetPercentCompleted(), lastBeatPercent);
    EXPECT_FLOAT_EQ(mViews.youLosePercent, lastBeatPercent);

    // Frozen: no obstacle reaches the runner while the offer is up.
    const size_t beats = mLog.beats.size();
    Frames(300);
    EXPECT_EQ(mLog.beats.size(), beats);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOSE);

    mGame->NoThanks();
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    EXPECT_EQ(Song(SONG).Percent, static_cast<int>(lastBeatPercent * 100.0f));
    EXPECT_FALSE(Song(SONG).Completed);
    EXPECT_EQ(mProfile->GetDiamond(), mGame->GetDiamondReward());
}

TEST_F(GameMgrScenarioTest, AContinueResumesAtTheFirstNoteNotYetSpawned)
{
    mAds.videoAvailable = true;
    Play(RunnerBot::MODE::IDLE);
    Select(SONG);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_LOSE, 3000));
    const int resumeAt = mWorld.objectMgr->GetCurrentNoteIndex();
    const int score = mGame->GetScore();
    const int diamonds = mGame->GetDiamondReward();
    ASSERT_GT(resumeAt, 0);
    ASSERT_LT(resumeAt, NoteCount());

    // The continue offer's button: the video, watched, continues the run.
    Play(RunnerBot::MODE::PERFECT);
    mLog.beats.clear();
    mGame->ShowRewardVideoForContinue();
    ASSERT_EQ(mAds.videos.size(), 1u);
    EXPECT_EQ(mAds.videos[0].type, RewardType::Continue);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOSE);             // nothing before the video has been watched
    mAds.Watch();
    EXPECT_EQ(mGame->GetNoteStartIndex(), resumeAt);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_PLAYING));
    // The song clock restarts ObstacleMoveTime before that note, and nothing earlier comes back.
    EXPECT_NEAR(mWorld.objectMgr->GetCurrentTime(), DefaultTimes()[static_cast<size_t>(resumeAt)] - Config::ObstacleMoveTime,
                2.0f * FRAME);
    EXPECT_EQ(mGame->GetScore(), score);
    EXPECT_EQ(mGame->GetDiamondReward(), diamonds);
    EXPECT_EQ(mGame->GetCombo(), 0);
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);

    ASSERT_TRUE(RunUntilState(STATE::INGAME_RESULT, 3000));
    ASSERT_FALSE(mLog.beats.empty());
    EXPECT_EQ(mLog.beats.front().noteOrder, resumeAt);
    for (const RunLog::Beat& b : mLog.beats) EXPECT_GE(b.noteOrder, resumeAt);
    EXPECT_EQ(mLog.collisions, Config::Remote.Life.Max);          // all of them before the continue
    EXPECT_EQ(mGame->GetDiamondReward(), diamonds + mLog.DiamondBeats());
    EXPECT_EQ(mProfile->GetDiamond(), mGame->GetDiamondReward());
    EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
    EXPECT_TRUE(Song(SONG).Completed);
}

TEST_F(GameMgrScenarioTest, ALastNoteWithAnObstacleAndADiamondEndsTheSongOnce)
{
    // Whether the last note gets a diamond is a draw: play short songs until one does.
    WriteChart("song", {1.0f, 1.75f, 2.5f});
    bool covered = false;
    for (uint32_t seed = 1; seed <= 16 && !covered; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        mLog = RunLog{};
        mViews.events.clear();
        mTracking.events.clear();
        Play(RunnerBot::MODE::PERFECT);
        Select(SONG);
        ASSERT_TRUE(RunUntilState(STATE::INGAME_RESULT, 1000));
        Frames(180);
        EXPECT_EQ(mTracking.Count("song_end"), 1u);
        EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
        EXPECT_EQ(mTracking.Count("song_result"), 1u);
        covered = mLog.BeatsOf(2) == 2;
    }
    EXPECT_TRUE(covered) << "no seed put a diamond beside the last note";
}
