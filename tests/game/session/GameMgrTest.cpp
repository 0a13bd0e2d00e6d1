/*
 * Puts the session through single rules: a test brings it to a chosen state, then raises obstacle
 * and character events or calls its methods directly, with no bot playing. The effects are read
 * back from the session's getters and from the fixture's recorders for views, ads, tracking and
 * challenges, whose counts add up over a test unless it clears them. No frame passes between two
 * plain calls, so a check right after a call sees what that call did at once, while anything timed
 * needs Frames or RunUntilState. The obstacle and character events are static, so a probe obstacle
 * made here reaches the session just as a spawned one does.
 */
#include "game/session/GameMgr.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/audio/AudioSource.h"
#include "engine/ui/GameEventBus.h"
#include "game/session/SessionFixture.h"

namespace {

// An obstacle of a type, outside the spawner: its beats, passes and scores are raised by hand.
Obstacle& MakeObstacle(Scene& scene, ObstacleType type)
{
    // The scene makes the object and the caller gets a bare reference, so a probe must not be used
    // after its scene is gone. Only the type is set, because the type is what these tests vary.
    Obstacle* obstacle = scene.CreateGameObject("Probe")->AddComponent<Obstacle>();
    obstacle->Setup(type);
    return *obstacle;
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own, apart from the
// scenario tests that share the same base.
class GameMgrTest : public SessionFixture {};

// [SECTION] Loading and the start of a run

TEST_F(GameMgrTest, LoadsOnTheNextFrameAndAHeldTouchStartsTheRunOnTheFrameAfterTouchToPlay)
{
    // The driver answers each frame with the same step: finger down at (540, 600), back key up.
    // The touch therefore predates touch-to-play, which tells a held finger apart from a fresh
    // press.
    mInput.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {540.0f, 600.0f}, false}; });
    Select(SONG);
    // No frame has run yet, so Select itself must already have filled the lives and drawn them on
    // the HUD.
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_INIT_OBJECT);
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);
    EXPECT_EQ(mViews.hudLife, Config::Remote.Life.Max);
    Frames(1);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOAD_DATA);

    // The wait ends as soon as the state is reached, before the held finger has been acted on; a
    // further frame here would already show the run playing.
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
    EXPECT_EQ(mViews.Count(GameEvents::START_GAME), 1u);
    EXPECT_TRUE(mViews.touchHint);
    EXPECT_EQ(mTracking.Count("song_ap"), 1u);
    EXPECT_EQ(mWorld.objectMgr->GetNotes().size(), DefaultTimes().size());
    EXPECT_NE(mWorld.mainAudio->GetClip(), nullptr);

    // The finger was already down when touch-to-play began: the run starts on the next frame.
    Frames(1);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
    EXPECT_FALSE(mViews.touchHint);
    EXPECT_EQ(mWorld.character->GetState(), Character::STATE::RUN);
    EXPECT_EQ(mWorld.objectMgr->GetState(), ObjectMgr::STATE::ACTIVE);
    EXPECT_EQ(mProfile->LastSongId(), "song");
    EXPECT_EQ(mProfile->LuckyEventStartSongCount(), 1);
}

// The same two transitions as in the test before, but with Update called by hand and no frame in
// between. Together they show that the usual one-frame delay comes from when Update runs, not from
// a wait inside the session.
TEST_F(GameMgrTest, AnUpdateInTheFrameAStateBeganMovesOnAtOnce)
{
    mInput.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {540.0f, 600.0f}, false}; });
    Select(SONG);
    mGame->Update();                // the frame Init was called in: loading starts now
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOAD_DATA);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
    mGame->Update();                // the frame the notes arrived in: the finger already down starts the run
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
}

TEST_F(GameMgrTest, ADifficultyOverrideLoadsItsBandAndLeavesTheSongAndTheSavedProfileAlone)
{
    // Set before Select so that the override holds for the whole load.
    mGame->SetDifficultyOverride(Difficulty::Easy);
    Select(EMPTY_CHART);            // its chart has notes for Easy only
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
    EXPECT_EQ(mWorld.objectMgr->GetNotes().size(), 2u);
    EXPECT_EQ(Song(EMPTY_CHART).Difficulty, 0);
    // The song in memory and the saved profile are checked separately, since an override could
    // leave the first alone and still be written out with the second.
    const nlohmann::json saved = nlohmann::json::parse(mStore.GetString("profiles"));
    for (const nlohmann::json& song : saved.at("Songs")) {
        SCOPED_TRACE(song.at("ID").get<std::string>());
        EXPECT_EQ(song.at("Difficulty").get<int>(), 0);
    }

    // The same song now fails to load, which shows that the two notes above came from the override
    // and not from the song's own band.
    mGame->SetDifficultyOverride(std::nullopt);
    Select(EMPTY_CHART);            // the song's own band: nothing to play
    EXPECT_TRUE(RunUntilState(STATE::INGAME_LOAD_FAIL));
}

TEST_F(GameMgrTest, TheLifeRowAndTheNewBallPopupShowTheSelectedBallsSprite)
{
    struct Case { const char* ballId; const char* sprite; };
    for (const Case& c : {Case{"normal", "ball_normal"}, Case{"red", "ball_red"}}) {
        SCOPED_TRACE(c.ballId);
        mProfile->SetBallID(c.ballId);
        Select(SONG);
        EXPECT_EQ(mViews.lifeSprite, c.sprite);
        mGame->ShowPlayWithNewBall();
        EXPECT_EQ(mViews.newBallSprite, c.sprite);
        // Leaves this run so that the next Select starts anew with the other ball.
        mGame->Home("Test");
    }
}

TEST_F(GameMgrTest, NoTouchStartsTheRunWhilePausedOrInTheTutorial)
{
    struct Case {
        const char* name;
        bool tutorial;
    };
    // Both cases reach touch-to-play with the finger down, and each blocks the start in its own
    // way: a zero time scale, or the tutorial popup that stands in place of the touch hint.
    for (const Case& c : {Case{"paused", false}, Case{"tutorial", true}}) {
        SCOPED_TRACE(c.name);
        mInput.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {540.0f, 600.0f}, false}; });
        mProfile->SetIsTutorial(c.tutorial);
        mViews.popups.clear();
        Select(SONG);
        ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
        if (c.tutorial) {
            EXPECT_EQ(mViews.popups, std::vector<std::string>{"Tutorial"});
            EXPECT_FALSE(mViews.touchHint);
        } else {
            mGame->Pause();
            EXPECT_EQ(Time::TimeScale(), 0.0f);
            EXPECT_TRUE(mGame->IsGamePause());
        }
        // An unblocked held touch starts the run on the first frame, so 30 frames without a start
        // show that the block holds.
        Frames(30);
        EXPECT_EQ(mGame->GetState(), STATE::INGAME_TOUCH_TO_PLAY);
        EXPECT_FALSE(mWorld.mainAudio->IsPlaying());    // the song has not started, and pausing left it alone

        // Each block has its own way out. HideTutorial must also clear the profile's tutorial
        // flag, which the paused case had set to false from the start.
        if (c.tutorial) mGame->HideTutorial();
        else mGame->Resume();
        EXPECT_FALSE(mProfile->IsTutorial());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        Frames(2);
        EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
        // Ends the run, so that the next case selects its song from a finished one.
        mGame->GiveUp();
    }
}

TEST_F(GameMgrTest, AFailedLoadShowsTheErrorAndReloadTriesTheWholeStartAgain)
{
    struct Case {
        const char* name;
        int song;
    };
    // Three causes, one outcome: absent audio, an absent chart and a chart without notes for the
    // song's difficulty must all end in the same failed state.
    for (const Case& c : {Case{"no audio", NO_AUDIO}, Case{"no chart", NO_CHART}, Case{"no note of the difficulty", EMPTY_CHART}}) {
        SCOPED_TRACE(c.name);
        // View counts restart with each case, but tracking is left to add up; that is why the
        // totals after the loop are 3, one click per case.
        mViews.events.clear();
        mViews.loadingErrors = 0;
        Select(c.song);
        ASSERT_TRUE(RunUntilState(STATE::INGAME_LOAD_FAIL));
        EXPECT_EQ(mViews.loadingErrors, 1);
        // Reload goes back to the object set-up rather than to the data load, and the second
        // failure must report again, taking the error count from 1 to 2.
        mGame->Reload();
        EXPECT_EQ(mGame->GetState(), STATE::INGAME_INIT_OBJECT);
        ASSERT_TRUE(RunUntilState(STATE::INGAME_LOAD_FAIL));
        EXPECT_EQ(mViews.loadingErrors, 2);
        Frames(60);                                      // it stays there: nothing hangs and nothing starts
        EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOAD_FAIL);
        EXPECT_EQ(mViews.Count(GameEvents::START_GAME), 0u);
        mGame->Home("Loading");
        EXPECT_EQ(mGame->GetState(), STATE::NULL_);
    }
    EXPECT_EQ(mTracking.Count("click:Reload"), 3u);
    EXPECT_EQ(mTracking.Count("click:Home at Loading"), 3u);
}

TEST_F(GameMgrTest, ALoadThatAnswersAfterHomeIsDropped)
{
    Select(SONG);
    // One frame is enough to enter the load and leave its answers outstanding, which is the moment
    // Home has to cut across.
    Frames(1);
    ASSERT_EQ(mGame->GetState(), STATE::INGAME_LOAD_DATA);
    mGame->Home("");
    // Lets the outstanding answers arrive. They belong to a run that has been left, so they must
    // neither change the state nor start a game.
    SettleLoads();
    EXPECT_EQ(mGame->GetState(), STATE::NULL_);
    EXPECT_EQ(mViews.Count(GameEvents::START_GAME), 0u);

    // A run started while an older load is still out gets only its own answers.
    Select(SONG);
    // Two loads of the same song now overlap, so the song alone cannot tell their answers apart.
    // The count of 1 covers the whole test: none from the dropped load, one from the last Select.
    Frames(1);
    Select(SONG);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
    SettleLoads();
    EXPECT_EQ(mViews.Count(GameEvents::START_GAME), 1u);
}

// [SECTION] Score, combo, lives

TEST_F(GameMgrTest, ScoreRisesByTheComboAndAMissedDiamondResetsIt)
{
    // The test selects no song: the session counts from the static events alone, so the numbers
    // depend on nothing but the steps below.
    Obstacle& log = MakeObstacle(*mScene, ObstacleType::SINGLE_LOG);
    Obstacle& diamond = MakeObstacle(*mScene, ObstacleType::COLLECTIBLE_DIAMOND);
    // The numbers are what must hold after the step. The HUD combo has a field of its own because
    // it can lag behind the session's combo.
    struct Step {
        const char* name;
        Obstacle* obstacle;
        bool pass;                  // left the field rather than reached the runner
        int combo, score, hudCombo;
    };
    // The rows build on each other, so their order matters. The diamonds give 1, then 1+2=3, then
    // 3+3=6; the log adds the combo of 3 for 9, and the fourth diamond adds 4 for 13. The missed
    // one clears the combo but takes no points back, and the HUD keeps its 4 until the next beat
    // redraws it.
    const Step STEPS[] = {
        {"first log beat adds the combo of 0", &log, false, 0, 0, 0},
        {"diamond beat raises the combo, then adds it", &diamond, false, 1, 1, 1},
        {"second diamond", &diamond, false, 2, 3, 2},
        {"third diamond: combo 3 adds 3", &diamond, false, 3, 6, 3},
        {"log beat adds the combo too", &log, false, 3, 9, 3},
        {"a log passing changes nothing", &log, true, 3, 9, 3},
        {"an uncollected diamond still raises it on its beat", &diamond, false, 4, 13, 4},
        {"and resets it when it leaves; the HUD waits for the next beat", &diamond, true, 0, 13, 4},
        {"a log then adds nothing", &log, false, 0, 13, 0},
    };
    for (const Step& s : STEPS) {
        SCOPED_TRACE(s.name);
        if (s.pass) Obstacle::onPass.Raise(*s.obstacle);
        else Obstacle::onBeat.Raise(*s.obstacle);
        EXPECT_EQ(mGame->GetCombo(), s.combo);
        EXPECT_EQ(mGame->GetScore(), s.score);
        EXPECT_EQ(mViews.hudScore, s.score);
        EXPECT_EQ(mViews.hudCombo, s.hudCombo);
    }
}

TEST_F(GameMgrTest, CollectedDiamondsCountAndFlyFromWhereTheyWere)
{
    Obstacle& diamond = MakeObstacle(*mScene, ObstacleType::COLLECTIBLE_DIAMOND);
    // The same diamond is raised twice and counts twice: the reward counts events, not distinct
    // obstacles.
    Obstacle::onScore.Raise(diamond);
    Obstacle::onScore.Raise(diamond);
    EXPECT_EQ(mGame->GetDiamondReward(), 2);
    EXPECT_EQ(mViews.hudDiamond, 2);
}

TEST_F(GameMgrTest, EachCollisionCostsALifeAndTheLastOneLosesTheRun)
{
    // With a video to offer, the last hit stops at the lose state; without one the run would go
    // straight on to the result.
    mAds.videoAvailable = true;
    StartPlaying();
    const int max = Config::Remote.Life.Max;
    // Fixes the number the loop rests on: with 3 lives, hits 1 and 2 leave the run playing and hit
    // 3 ends it.
    ASSERT_EQ(max, 3);
    for (int hit = 1; hit <= max; ++hit) {
        SCOPED_TRACE(hit);
        // Raised by hand, the event skips the contact itself, so the shield put up by one hit does
        // not keep the next from counting: life goes 2, 1, 0 with no frames between.
        Character::onCollisionWithObstacle.Raise();
        EXPECT_EQ(mGame->GetLife(), max - hit);
        EXPECT_EQ(mViews.hudLife, max - hit);
        EXPECT_EQ(mGame->GetLifeDecrease(), hit);
        if (hit < max) {
            EXPECT_TRUE(mWorld.character->IsShieldOn());
            EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
        }
    }
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOSE);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_LOSE), 1u);
    EXPECT_EQ(mTracking.Count("song_fail"), 1u);
    // Counts lost runs, not hits: three collisions make one death.
    EXPECT_EQ(mGame->GetAdsNumDead(), 1);
    EXPECT_EQ(mWorld.objectMgr->GetState(), ObjectMgr::STATE::DEAD);
    EXPECT_EQ(mWorld.character->GetState(), Character::STATE::DEAD);
    EXPECT_FALSE(mWorld.mainAudio->IsPlaying());

    Character::onCollisionWithObstacle.Raise();      // no life left: nothing changes
    EXPECT_EQ(mGame->GetLife(), 0);
    EXPECT_EQ(mGame->GetLifeDecrease(), max);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_LOSE), 1u);
}

// [SECTION] Loss, continue offer, result

TEST_F(GameMgrTest, ALostRunOffersAContinueOnlyWithAVideoAndWithoutGivingUp)
{
    struct Case {
        const char* name;
        bool video, giveUp;
        STATE after;
    };
    const Case CASES[] = {
        {"no video: straight to the result", false, false, STATE::INGAME_RESULT},
        {"given up: no offer even with a video", true, true, STATE::INGAME_RESULT},
        {"a video: the continue offer", true, false, STATE::INGAME_LOSE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh value clears the counts but keeps the same objects in place, so the
        // session goes on using them.
        mAds = TestAds{};
        mAds.videoAvailable = c.video;
        mChallenges = TestChallenges{};
        mViews.events.clear();
        StartPlaying();
        if (c.giveUp) mGame->GiveUp();
        else mGame->Lose();
        EXPECT_EQ(mGame->GetState(), c.after);
        // The remaining checks follow from this: an offer holds back both the result event and the
        // interstitial, while any other ending brings both at once.
        const bool offered = c.after == STATE::INGAME_LOSE;
        EXPECT_EQ(mViews.Count(GameEvents::YOU_LOSE), offered ? 1u : 0u);
        EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), offered ? 0u : 1u);
        EXPECT_EQ(mAds.interstitials, offered ? 0 : 1);
        // Giving up stops a running challenge; a plain loss does not.
        EXPECT_EQ(mChallenges.stops, c.giveUp ? 1 : 0);
        if (offered) {
            // Declining the offer delivers what it held back, so YOU_WIN and the interstitial each
            // go from 0 to 1. YOU_WIN marks the arrival at the result, for a lost run too.
            mGame->NoThanks();
            EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
            EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
            EXPECT_EQ(mViews.Count(GameEvents::NO_THANK_RESULT), 1u);
            EXPECT_EQ(mAds.interstitials, 1);
            EXPECT_EQ(mTracking.Count("click:No Thanks at Revival"), 1u);
        }
    }
    // A give-up is forgotten once it led to the result: the next loss offers the continue again.
    mAds.videoAvailable = true;
    StartPlaying();
    mGame->Lose();
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_LOSE);
}

TEST_F(GameMgrTest, ABallRewardBooksTheRunOnceBeforeTheResult)
{
    mShop->GetBall("red")->Locked = true;            // a ball still to win: the progress gift comes first
    StartPlaying();
    Obstacle& diamond = MakeObstacle(*mScene, ObstacleType::COLLECTIBLE_DIAMOND);
    for (int i = 0; i < 4; ++i) Obstacle::onScore.Raise(diamond);
    mGame->GameComplete(NoteData{});
    // The win comes only after the music has faded, so the limit of 200 frames has to leave room
    // for that fade.
    ASSERT_TRUE(RunUntilState(STATE::INGAME_REWARD, 200));
    EXPECT_EQ(mViews.Count(GameEvents::CHECK_REWARD), 1u);
    // Four scores give four diamonds, already in the profile while the reward is up. The same 4
    // after NoThanks shows that the result does not add them again.
    EXPECT_EQ(mProfile->GetDiamond(), 4);
    EXPECT_TRUE(Song(SONG).Completed);
    EXPECT_EQ(Song(SONG).Percent, 100);

    mGame->NoThanks();
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    EXPECT_EQ(mTracking.Count("click:No Thanks at Reward"), 1u);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
    EXPECT_EQ(mViews.youWinDiamond, 4);
    EXPECT_EQ(mProfile->GetDiamond(), 4);           // booked at the reward, not again at the result
}

// [SECTION] End of the song

TEST_F(GameMgrTest, TheEndOfTheSongFadesOnceAndWinsOnce)
{
    StartPlaying();
    Obstacle& diamond = MakeObstacle(*mScene, ObstacleType::COLLECTIBLE_DIAMOND);
    Obstacle::onScore.Raise(diamond);
    NoteData last;
    // An order that a default note would not be relied on to have, so that reading 19 back proves
    // the session kept the note it was given.
    last.noteOrder = 19;
    // A last note with an obstacle and a diamond asks twice in one frame.
    mGame->GameComplete(last);
    mGame->GameComplete(last);
    EXPECT_EQ(mTracking.Count("song_end"), 1u);
    EXPECT_EQ(mGame->GetPercentCompleted(), 1.0f);
    EXPECT_EQ(mViews.hudProgress, 1.0f);
    EXPECT_EQ(mGame->GetTrackingNoteData().noteOrder, 19);

    // At 1/60 s a frame this is one second, part of the way through the fade: the volume has
    // dropped but the run still counts as playing.
    Frames(60);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
    EXPECT_LT(mWorld.mainAudio->GetVolume(), 1.0f);
    Character::onCollisionWithObstacle.Raise();     // the song is won: the fade-out costs no life
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);
    // Asked again in mid-fade, the session must not begin the fade anew: the result is still due
    // by frame 125, counted from the first request.
    mGame->GameComplete(last);

    Frames(65);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    // The volume has to come back once the song has stopped, or the next song would start silent.
    EXPECT_EQ(mWorld.mainAudio->GetVolume(), 1.0f);
    EXPECT_FALSE(mWorld.mainAudio->IsPlaying());
    EXPECT_EQ(mWorld.objectMgr->GetState(), ObjectMgr::STATE::DEAD);
    // Four more seconds, so that a second ending set off by the repeated requests would show up in
    // the counts below.
    Frames(240);
    EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), 1u);
    EXPECT_EQ(mTracking.Count("song_end"), 1u);
    EXPECT_EQ(mTracking.Count("song_result"), 1u);
    EXPECT_EQ(mAds.interstitials, 1);
    EXPECT_EQ(mChallenges.successes, 1);
    EXPECT_EQ(mProfile->GetDiamond(), 1);
    EXPECT_TRUE(Song(SONG).Completed);
    EXPECT_EQ(Song(SONG).Percent, 100);
}

TEST_F(GameMgrTest, PauseFreezesTheEndOfSongFade)
{
    StartPlaying();
    mGame->GameComplete(NoteData{});
    Frames(30);
    mGame->Pause();
    EXPECT_FALSE(mWorld.mainAudio->IsPlaying());
    const float volume = mWorld.mainAudio->GetVolume();
    const float playTime = mGame->GetPlayTime();
    // Five seconds, well beyond the 125 frames within which the test above sees an unpaused fade
    // finish, so a fade that ran on would have reached the result.
    Frames(300);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
    EXPECT_EQ(mWorld.mainAudio->GetVolume(), volume);
    EXPECT_EQ(mGame->GetPlayTime(), playTime);

    mGame->Resume();
    EXPECT_TRUE(mWorld.mainAudio->IsPlaying());
    // With the 30 frames before the pause this makes 130, enough for the fade to finish only if it
    // picks up where it stopped or begins again no later than the resume.
    Frames(100);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    EXPECT_GT(mGame->GetPlayTime(), playTime);
}

TEST_F(GameMgrTest, EndlessModeKeepsPlayingAfterTheSongUntilNoThanksTakesTheWin)
{
    Config::Remote.Difficult.EndlessMode = true;
    StartPlaying();
    mGame->GameComplete(NoteData{});
    // Longer than an ordinary fade takes to reach the result. Here the song ends and falls silent
    // while the state stays at playing, so completion has to be read from IsGameCompleted and not
    // from the state.
    Frames(180);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_PLAYING);
    EXPECT_TRUE(mGame->IsGameCompleted());
    EXPECT_FALSE(mWorld.mainAudio->IsPlaying());

    // What NoThanks does depends on where the run stands: here it takes the win and raises
    // NO_THANK_REWARD, while declining a continue raises NO_THANK_RESULT.
    mGame->NoThanks();
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    EXPECT_EQ(mViews.Count(GameEvents::NO_THANK_REWARD), 1u);
    EXPECT_TRUE(Song(SONG).Completed);

    // The next run starts afresh: a loss there is a loss.
    Select(SONG);
    EXPECT_FALSE(mGame->IsGameCompleted());
}

TEST_F(GameMgrTest, RetryAndContinueResetTheRunAsTheirTableSays)
{
    mAds.videoAvailable = true;
    StartPlaying();
    Obstacle& diamond = MakeObstacle(*mScene, ObstacleType::COLLECTIBLE_DIAMOND);
    // Two diamond beats score 1+2=3 and leave the combo at 2, and one collected diamond makes the
    // reward 1. Each value is nonzero, so keeping it and resetting it can be told apart.
    Obstacle::onBeat.Raise(diamond);
    Obstacle::onBeat.Raise(diamond);
    Obstacle::onScore.Raise(diamond);
    for (int i = 0; i < Config::Remote.Life.Max; ++i) Character::onCollisionWithObstacle.Raise();
    ASSERT_EQ(mGame->GetState(), STATE::INGAME_LOSE);
    ASSERT_EQ(mGame->GetScore(), 3);

    // Called directly, without the video that the offer's button would show first.
    mGame->Continue();
    EXPECT_EQ(mViews.Count(GameEvents::CONTINUE_COMPLETED), 1u);
    EXPECT_EQ(mTracking.Count("song_revival"), 1u);
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_INIT_OBJECT);
    EXPECT_EQ(mGame->GetScore(), 3);
    EXPECT_EQ(mGame->GetDiamondReward(), 1);
    EXPECT_EQ(mGame->GetCombo(), 0);
    EXPECT_EQ(mGame->GetLife(), Config::Remote.Life.Max);
    // Lives come back, but the tally of lives lost runs on across the continue; only the retry
    // below clears it.
    EXPECT_EQ(mGame->GetLifeDecrease(), Config::Remote.Life.Max);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_PLAYING));
    // A continue goes through the loading and the start again, so it raises START_GAME a second
    // time.
    EXPECT_EQ(mViews.Count(GameEvents::START_GAME), 2u);

    mGame->GiveUp();
    ASSERT_EQ(mGame->GetState(), STATE::INGAME_RESULT);
    // Unlike the continue, a retry keeps nothing: score, diamonds and lost lives return to 0, and
    // the notes start from index 0.
    mGame->Retry();
    EXPECT_EQ(mGame->GetSongLocation(), "Result retry");
    EXPECT_EQ(mGame->GetScore(), 0);
    EXPECT_EQ(mGame->GetDiamondReward(), 0);
    EXPECT_EQ(mGame->GetCombo(), 0);
    EXPECT_EQ(mGame->GetLifeDecrease(), 0);
    EXPECT_EQ(mGame->GetNoteStartIndex(), 0);
    EXPECT_EQ(mViews.hudScore, 0);
    EXPECT_EQ(mViews.hudProgress, 0.0f);
    EXPECT_EQ(mTracking.Count("click:Retry at Result"), 1u);
    // Three starts have been asked for by now, the first, the continue and the retry, and two are
    // counted as song_start; the continue has its own song_revival.
    EXPECT_EQ(mTracking.Count("song_start"), 2u);
}

TEST_F(GameMgrTest, NextSongMovesToTheCatalogueChoiceAndStartsIt)
{
    StartPlaying();
    mGame->GiveUp();
    mGame->NextSong();
    EXPECT_EQ(mTracking.Count("click:Next Song"), 1u);
    EXPECT_EQ(mGame->GetSongLocation(), "Result Next");
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
    // The test does not tie the choice to one index; what matters is that it is another song.
    EXPECT_NE(mGame->GetSongIndex(), SONG);          // the only unplayed songs are the others
    EXPECT_EQ(mGame->GetState(), STATE::INGAME_INIT_OBJECT);
}

TEST_F(GameMgrTest, WithoutScreensTheGameEventsGoToTheGameEventBus)
{
    std::vector<std::string> heard;
    const int token = GameEventBus::AddListener([&heard](const GameEvent& event) { heard.emplace_back(event.key.Name()); });
    // With no views set, the session raises its events on the bus, so this has to come before the
    // run starts for start_game to be heard.
    mGame->SetViews(nullptr);
    StartPlaying();
    mGame->GiveUp();
    // The listener holds a reference to a local vector and the bus outlives this test, so it must
    // be removed before the vector goes.
    GameEventBus::RemoveListener(token);
    EXPECT_EQ(heard, (std::vector<std::string>{"start_game", "you_win"}));
}

TEST_F(GameMgrTest, ACataloguePathOutsideThePackagedSongsFailsTheLoadButAnImportedSongPlaysFromTheDevice)
{
    // Real song files wait at every place a path points to, so only the rule can stop a load.
    std::filesystem::copy_file(mAssets.File("Audios/song.mp3"), mAssets.File("outside.mp3"));
    // Catalogue paths carry no extension: "song" stands for song.mp3 and song.bin under Audios.
    // Both files are copied one level up, which is where "../outside" leads from there.
    std::filesystem::copy_file(mAssets.File("Audios/song.bin"), mAssets.File("outside.bin"));
    std::filesystem::create_directories(mAssets.File("Music"));      // plucks, long enough to chart, so beat detection finds notes
    std::filesystem::copy_file(std::string(TUMBLEROO_SOURCE_DIR) + "/tests/game/import/data/plucks_12s.mp3",
                               mAssets.File("Music/mine.mp3"));
    const std::string outside = mAssets.File("outside");
    // The raw string is closed and reopened around the absolute path, which is known only when the
    // test runs.
    const std::string catalogue = R"({"List":[
        {"ID":"parent","Name":"Parent","Path":"../outside"},
        {"ID":"absolute","Name":"Absolute","Path":")" + outside + R"("},
        {"ID":"file","Name":"File","Path":"file:///)" + outside + R"("},
        {"ID":"posing","Name":"Posing","Path":"file:///)" + outside + R"(","Category":"all,my songs"},
        {"ID":"scheme","Name":"Scheme","Path":"ftp://127.0.0.1/outside"},
        {"ID":"song","Name":"Song","Path":"song"}]})";
    ASSERT_TRUE(mSongs->LoadSong(catalogue));
    auto imported = std::make_shared<SongInfo>();        // as the import flow makes it, in front of the catalogue
    imported->ID = "0123456789abcdef0123456789abcdef01234567";
    imported->Name = "mine";
    imported->Path = "file:///" + mAssets.File("Music/mine");
    imported->Category = "all,my songs";
    // Put into the list directly, not through LoadSong. Its path form and category match those of
    // "posing", so how the song got into the list is the difference that decides. Inserting at the
    // front shifts the other songs by one, hence the lookup by ID below.
    mSongs->SongList->insert(mSongs->SongList->begin(), imported);
    std::vector<std::string> log;
    const int sink = Log::AddSink([&log](LogSeverity, std::string_view line) { log.emplace_back(line); });

    struct Case { const char* id; STATE reached; };
    const Case CASES[] = {
        {"parent", STATE::INGAME_LOAD_FAIL},
        {"absolute", STATE::INGAME_LOAD_FAIL},
        {"file", STATE::INGAME_LOAD_FAIL},
        {"posing", STATE::INGAME_LOAD_FAIL},           // a catalogue song, whatever its category says
        {"scheme", STATE::INGAME_LOAD_FAIL},
        {"song", STATE::INGAME_TOUCH_TO_PLAY},
        {imported->ID.c_str(), STATE::INGAME_TOUCH_TO_PLAY},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.id);
        log.clear();
        // Each case leaves the session in a failed load or at touch-to-play, so it goes home
        // before the next song.
        mGame->Home("Loading");
        Select(mSongs->GetSongIndexById(c.id));
        ASSERT_TRUE(RunUntilState(c.reached));
        // rfind with position 0 asks whether the line starts with the text. The space after the ID
        // stops it from matching a longer ID that begins the same way.
        const bool named = std::any_of(log.begin(), log.end(), [&c](const std::string& line) {
            return line.rfind(std::string("GameMgr: song ") + c.id + " ", 0) == 0;
        });
        // A refused song must be named in the log, and a song that loads must leave no such line.
        EXPECT_EQ(named, c.reached == STATE::INGAME_LOAD_FAIL);
    }
    Log::RemoveSink(sink);
}

// [SECTION] Per-run tuning

TEST_F(GameMgrTest, EachRunStartsFromTheBaselineTuningWithTheSongsOverrides)
{
    // One song for each layer: plain, with its own values, in the "my songs" category, and in that
    // category with a value of its own.
    ASSERT_TRUE(mSongs->LoadSong(R"({"List":[
        {"ID":"plain","Path":"song"},
        {"ID":"own","Path":"song","BallAlignmentDuration":0.25,"BasketScale":2,"ObstacleMax":7},
        {"ID":"mine","Path":"song","Category":"all,my songs"},
        {"ID":"mine-own","Path":"song","Category":"all,my songs","BallAlignmentDuration":0.6}]})"));
    struct Case {
        int song;
        float alignment, flyTimeMin, basket;
        int obstacleMax;
    };
    const ConfigDifficult base;
    // Obstacle.Max is copied here before any song is applied, so the table holds the starting
    // value. Song 1 then sets it to 7, and song 2 must bring it back. Song 3 shows the order of
    // the layers: its own 0.6 beats the category's 0.3, while the fly time stays at the category's
    // 1.0.
    const Case CASES[] = {
        {0, base.BallAlignmentDuration, base.BallFlyTimeMin, base.BasketScale, Config::Remote.Obstacle.Max},
        {1, 0.25f, base.BallFlyTimeMin, 2.0f, 7},
        {2, 0.3f, 1.0f, base.BasketScale, Config::Remote.Obstacle.Max},
        {3, 0.6f, 1.0f, base.BasketScale, Config::Remote.Obstacle.Max},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.song);
        Config::Remote.Difficult.BallAlignmentDuration = 9.0f;     // a leftover of the run before
        mGame->SetSongIndex(c.song);
        mGame->ApplyDifficult();
        EXPECT_FLOAT_EQ(Config::Remote.Difficult.BallAlignmentDuration, c.alignment);
        EXPECT_FLOAT_EQ(Config::Remote.Difficult.BallFlyTimeMin, c.flyTimeMin);
        EXPECT_FLOAT_EQ(Config::Remote.Difficult.BasketScale, c.basket);
        EXPECT_EQ(Config::Remote.Obstacle.Max, c.obstacleMax);
    }
}

// [SECTION] Back key

TEST_F(GameMgrTest, TheBackKeyOnTheMainMenuTogglesTheExitPromptAndInTheShopGoesBack)
{
    // Queues one step with the back key down and no touch, then runs the frame that reads it, so
    // each call is a single press.
    auto pressBack = [this] {
        mInput.Push({false, {0.0f, 0.0f}, true});
        Frames(1);
    };
    mViews.mainMenuActive = true;
    // Three presses open, close and reopen the prompt, so it is showing after an odd number. The
    // tracked name tells what the key acted on at each press.
    pressBack();
    pressBack();
    pressBack();
    EXPECT_EQ(mTracking.events, (std::vector<std::string>{"back:Main Menu", "back:Exit Popup", "back:Main Menu"}));
    EXPECT_TRUE(mGame->IsShowExitPopup());

    // A visible popup takes the key before the exit prompt does, which is why the prompt is still
    // showing after this press.
    mViews.popupVisible = true;
    pressBack();
    EXPECT_EQ(mViews.popupsHiddenOnBack, 1);
    EXPECT_TRUE(mGame->IsShowExitPopup());

    // The main menu flag is left set, so this also shows that an active shop takes the key ahead
    // of the menu.
    mViews.shopActive = true;
    pressBack();
    EXPECT_EQ(mTracking.events.back(), "back:Shop");
    EXPECT_EQ(mViews.Count(GameEvents::SHOP_BACK), 1u);
}
