/*
 * Tests the spawner that turns a list of timed notes into obstacles on the road. Its clock starts
 * 3.5 s before the note a run begins with, and each note is spawned 3.5 s ahead of its time so
 * that it meets the runner on the beat. Tests hand notes and a feature level to StartRun, then
 * step frames until the state they want appears. Obstacles report through the onBeat event when
 * they meet the runner, and the camera's turn and the end of the song are checked against those
 * beats. Spent obstacles stay in the spawner's list, so lookups go by state as well as by note.
 */
#include <map>
#include <memory>
#include <set>
#include <vector>
#include "common/WorldFixture.h"
#include "engine/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

namespace {

class ObjectMgrTest : public WorldFixture {
protected:
    ObjectMgr& Spawner() { return *mWorld.objectMgr; }

    // A finished obstacle keeps its old note data while it waits in the list, so without this
    // check a lookup by order could return one that is no longer in play.
    static bool OnTheRoad(const Obstacle& o)
    {
        const Obstacle::STATE s = o.GetState();
        return s == Obstacle::STATE::WAITING || s == Obstacle::STATE::MOVE || s == Obstacle::STATE::PASS;
    }
    // The obstacle (not the diamond) on the road for a note, or null.
    const Obstacle* ObstacleOf(int order)
    {
        for (const Obstacle* o : Spawner().GetObstacles())
            if (o->GetNoteData().noteOrder == order && o->GetObstacleType() != ObstacleType::COLLECTIBLE_DIAMOND && OnTheRoad(*o))
                return o;
        return nullptr;
    }
    // A diamond carries the same note order as the obstacle beside it, so two objects can answer
    // to one order and the type has to tell them apart.
    const Obstacle* DiamondOf(int order)
    {
        for (const Obstacle* o : Spawner().GetObstacles())
            if (o->GetNoteData().noteOrder == order && o->GetObstacleType() == ObstacleType::COLLECTIBLE_DIAMOND && OnTheRoad(*o))
                return o;
        return nullptr;
    }
    // Compares with the notes kept after thinning, not with GetNoteTotal. It turns true when the
    // last note is spawned, while that note is still on its way.
    bool SpawnedAll() { return Spawner().GetCurrentNoteIndex() == static_cast<int>(Spawner().GetNotes().size()); }
};

} // namespace

// Every case needs a new spawner because the bits only add up. Calling with level 0 afterwards
// must leave them as they are. Level 4 unlocks nothing beyond level 3.
TEST_F(ObjectMgrTest, FeaturesUnlockByLevelAndAreNeverTakenBack)
{
    constexpr int J = ObjectMgr::FEATURE_JUMP, R = ObjectMgr::FEATURE_CAMERA_ROTATE, M = ObjectMgr::FEATURE_METEOR,
                  B = ObjectMgr::FEATURE_BEAR, D = ObjectMgr::FEATURE_DEER;
    struct Case { int level; int bits; };
    const Case CASES[] = {{-1, 0}, {0, 0}, {1, J}, {2, J | B}, {3, J | B | D}, {4, J | B | D},
                          {5, J | B | D | R}, {6, J | B | D | R | M}, {10, J | B | D | R | M}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.level);
        ObjectMgr* fresh = mScene->CreateGameObject("Spawner")->AddComponent<ObjectMgr>();
        fresh->UpdateFeatures(c.level);
        EXPECT_EQ(fresh->GetFeature(), c.bits);
        fresh->UpdateFeatures(0);
        EXPECT_EQ(fresh->GetFeature(), c.bits);
    }
}

// The turn note is the middle one, 11 / 2 = 5. With it at 3.5 s, notes 6 to 9 at 4.0 to 5.5 s are
// dropped and note 10 at 6.0 s stays. The total still says 11, since it counts the notes handed
// in.
TEST_F(ObjectMgrTest, WithTheTurnTheTwoSecondsAfterTheTurnNoteAreDropped)
{
    const std::vector<NoteData> notes = EvenNotes(11, 1.0f, 0.5f);   // the turn note is 5, at 3.5 s
    Spawner().SetNoteData(notes, 0.0f);
    EXPECT_EQ(Spawner().GetNotes().size(), 11u);
    Spawner().UpdateFeatures(5);
    Spawner().SetNoteData(notes, 123.0f);
    EXPECT_EQ(Spawner().GetNoteTotal(), 11);
    EXPECT_EQ(Spawner().GetNoteBackward(), 5);
    std::vector<int> kept;
    for (const NoteData& n : Spawner().GetNotes()) kept.push_back(n.noteOrder);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 3, 4, 5, 10}));         // 5.5 s is not more than 2 s after

    Spawner().SetNoteData({}, 0.0f);
    EXPECT_TRUE(Spawner().GetNotes().empty());
    EXPECT_EQ(Spawner().GetNoteTotal(), 0);
}

// A jump needs room on both sides: 0.31 s behind and 0.71 s ahead is enough, while 0.29 s behind
// or 0.59 s ahead is not. The first and last notes lack a neighbour on one side and so stay
// single. After the turn no jump is chosen at all, even with the same gaps.
TEST_F(ObjectMgrTest, TheGroupFollowsTheGapsAndTheCamerasDirection)
{
    struct Case { const char* name; std::vector<float> times; int level; bool turned; int order; ObstacleGroup group; };
    const Case CASES[] = {
        {"jumps need the feature", {4.0f, 4.31f, 5.02f}, 0, false, 1, ObstacleGroup::SINGLE},   // first: bits stay
        {"0.31 s before and 0.71 s after", {4.0f, 4.31f, 5.02f}, 1, false, 1, ObstacleGroup::JUMP},
        {"too close behind", {4.0f, 4.29f, 5.02f}, 1, false, 1, ObstacleGroup::SINGLE},
        {"too close ahead", {4.0f, 4.31f, 4.9f}, 1, false, 1, ObstacleGroup::SINGLE},
        {"the first note never jumps", {4.0f, 5.0f, 6.0f}, 1, false, 0, ObstacleGroup::SINGLE},
        {"the last note never jumps", {4.0f, 5.0f, 6.0f}, 1, false, 2, ObstacleGroup::SINGLE},
        {"after the turn: runs", {4.0f, 4.31f, 5.02f}, 1, true, 1, ObstacleGroup::RUNNING},
        {"after the turn with meteors: drops", {4.0f, 4.3f, 4.6f, 4.9f, 10.0f}, 6, true, 1, ObstacleGroup::DROP},
        {"after the turn, the first note: no gap, runs", {4.0f, 4.3f, 4.6f, 4.9f, 10.0f}, 6, true, 0, ObstacleGroup::RUNNING},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        if (c.turned) {
            Spawner().SetDirection(false);
            Frames(1);                                  // the camera has turned before the run starts
        }
        StartRun(Notes(c.times), c.level, 0, !c.turned);
        ASSERT_TRUE(FramesUntil([&] { return ObstacleOf(c.order) != nullptr; }, 600));
        EXPECT_EQ(ObstacleOf(c.order)->GetObstacleGroup(), c.group);
        // Ends the run and clears the road, so that the next case's lookup cannot find an obstacle
        // of the same order left over from this one.
        Spawner().Dead();
        Spawner().Reset();
    }
}

// The lanes are -1, 0 and 1, so a step of 2 is a move from one outer lane round to the other. With
// the alignment at 0.4 s, notes 0.3 s apart keep their lane and notes 0.5 s apart must change it
// every time.
TEST_F(ObjectMgrTest, NotesCloserThanTheAlignmentShareALaneOthersStepToANeighbourWrappingRound)
{
    Config::Remote.Difficult.BallAlignmentDuration = 0.4f;
    for (float gap : {0.3f, 0.5f}) {
        SCOPED_TRACE(gap);
        StartRun(EvenNotes(40, 4.0f, gap));
        // Filled while the run goes on, because the 40 notes are never all on the road together:
        // at 0.5 s apart they span 19.5 s, and each needs only 3.5 s to reach the runner.
        std::map<int, int> lanes;
        ASSERT_TRUE(FramesUntil([&] {
            for (int order = 0; order < 40; ++order)
                if (const Obstacle* o = ObstacleOf(order)) {
                    lanes[order] = o->GetLane();
                    if (const Obstacle* diamond = DiamondOf(order)) {
                        EXPECT_NE(diamond->GetLane(), o->GetLane());
                    }
                }
            return lanes.size() == 40u;
        }, 2000));
        EXPECT_EQ(lanes[0], 0);
        int wraps = 0;
        for (int order = 1; order < 40; ++order) {
            const int step = lanes[order] - lanes[order - 1];
            if (gap < 0.4f) {
                EXPECT_EQ(step, 0);
            } else {
                EXPECT_TRUE(step == 1 || step == -1 || step == 2 || step == -2) << order;
                wraps += (step == 2 || step == -2) ? 1 : 0;
            }
        }
        if (gap > 0.4f) {
            // Makes sure the wrap really happened; the check on each step would also pass if the
            // lanes only ever moved by one.
            EXPECT_GT(wraps, 0);
        }
        Spawner().Dead();
        Spawner().Reset();
    }
}

TEST_F(ObjectMgrTest, TheSongPlaysAtTheClockPlusTheAudioDelayFromTheFirstNoteOrAContinue)
{
    NullAudioDevice device(48000, 1);
    // The device moves on by each frame's unscaled time, so the song's position can be compared
    // with the spawner's clock without real sound.
    mDriver.AddServiceHook([&] { device.Advance(Time::UnscaledDeltaTime()); });
    auto clip = std::make_shared<const AudioClip>("silence", 1, 48000, std::vector<float>(48000 * 20, 0.0f));
    AudioSource& song = *mWorld.mainAudio;
    song.SetClip(clip);

    StartRun(Notes({1.0f, 10.0f, 11.0f}));
    EXPECT_FLOAT_EQ(Spawner().GetCurrentTime(), -2.5f);
    EXPECT_TRUE(song.IsPlaying());
    EXPECT_EQ(song.GetTime(), 0.0f);
    // The clock starts at 1.0 - 3.5 = -2.5 and the song runs 0.05 s ahead of it, so the song may
    // first move when the clock reads -0.05, which is after 2.45 s.
    Frames(147);                                        // 2.45 s: the song has waited for the clock
    EXPECT_NEAR(song.GetTime(), 0.0f, 1e-3f);
    Frames(33);
    EXPECT_NEAR(Spawner().GetCurrentTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(song.GetTime(), Spawner().GetCurrentTime() + Config::AUDIO_DELAY_TIME, 1e-3f);

    song.Stop();
    // The second note is at 10.0 s, so the clock starts at 6.5 and the song at 6.55, with no wait.
    Spawner().Init(1);                                  // a continue: the clock starts at once from the note
    EXPECT_FLOAT_EQ(Spawner().GetCurrentTime(), 6.5f);
    EXPECT_NEAR(song.GetTime(), 6.55f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(song.GetTime(), Spawner().GetCurrentTime() + Config::AUDIO_DELAY_TIME, 1e-3f);
    EXPECT_NEAR(song.GetTime(), 7.55f, 1e-3f);
}

TEST_F(ObjectMgrTest, CompletionCountsSpawnedNotesAndTheCurrentNoteStopsAtTheLast)
{
    const std::vector<NoteData> notes = EvenNotes(10, 4.0f, 0.5f);
    StartRun(notes);
    EXPECT_EQ(Spawner().GetPercentCompleted(), 0.0f);
    EXPECT_EQ(Spawner().GetCurrentNoteData().noteOrder, 0);
    Spawner().Init(99);                                 // clamped to the last note
    EXPECT_EQ(Spawner().GetCurrentNoteIndex(), 9);
    Spawner().Init(-3);
    EXPECT_EQ(Spawner().GetCurrentNoteIndex(), 0);

    int beats = 0;
    // Diamonds raise this event too, with their neighbour's note, so they are left out to count
    // each note once.
    Listening beat(Obstacle::onBeat, [&](Obstacle& o) { beats += o.GetObstacleType() != ObstacleType::COLLECTIBLE_DIAMOND; });
    ASSERT_TRUE(FramesUntil([&] { return SpawnedAll(); }, 1000));
    EXPECT_EQ(Spawner().GetPercentCompleted(), 1.0f);
    EXPECT_EQ(Spawner().GetCurrentNoteData().noteOrder, 9);
    EXPECT_LT(beats, 10);                               // the last note is still on its way
    // The last note is at 4.0 + 9 * 0.5 = 8.5 s and is spawned 3.5 s ahead, so the clock reads
    // about 5.0 here.
    EXPECT_NEAR(Spawner().GetCurrentTime(), 8.5f - 3.5f, 0.02f);
}

// Three notes are due on the very first frame, yet the index rises by one a frame. The fourth is
// not due for another 2 s, so the index stays at 3.
TEST_F(ObjectMgrTest, NotesDueTogetherAreSpawnedOnePerFrame)
{
    StartRun(Notes({4.0f, 4.0f, 4.0f, 6.0f}));
    std::vector<int> indices;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        indices.push_back(Spawner().GetCurrentNoteIndex());
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(ObjectMgrTest, TheCameraShakesFiveNotesBeforeTheTurnTurnsOnItAndLaterObstaclesComeFromBehind)
{
    StartRun(EvenNotes(21, 4.0f, 0.5f), 5);             // the turn note is 10 (9 s); 11-14 are dropped
    Transform& camera = mWorld.cameraObject->GetTransform();
    bool shookAtFive = false;
    int beatOrder = -1;
    Listening beat(Obstacle::onBeat, [&](Obstacle& o) { beatOrder = o.GetNoteData().noteOrder; });
    // The bound of 1200 frames, 20 s, keeps a turn that never comes from looping for ever; the
    // checks below then fail.
    for (int i = 0; i < 1200 && Spawner().IsForward(); ++i) {
        Frames(1);
        // Looked at on every frame between the beats of notes 5 and 6, since the shake is a tween
        // on the camera and may be short.
        if (beatOrder == 5) shookAtFive = shookAtFive || Tweens::IsTweening(&camera);
    }
    EXPECT_TRUE(shookAtFive);
    EXPECT_FALSE(Spawner().IsForward());
    EXPECT_EQ(beatOrder, 10);
    Frames(1);
    EXPECT_EQ(mWorld.cameraAnimator->GetCurrentStateName(), "Backward");

    // Two separate moments: IsForward turns false on the beat of the turn note, but GetDir becomes
    // -1 only later, once the camera has come round past the runner.
    ASSERT_TRUE(FramesUntil([&] { return Spawner().GetDir() == -1; }, 120));
    EXPECT_GT(camera.Position().z, -1.0f);
    // When the camera crossed the runner's line, what stood on the road went (notes spawned before the turn
    // among them); runners spawned since the turn turned round with it and now come from behind.
    int running = 0;
    for (const Obstacle* o : Spawner().GetObstacles()) {
        // Later notes are left to the check further down. Note 19 is at 13.5 s and so is due at
        // 10.0 s, a second after the turn.
        if (o->GetNoteData().noteOrder > 18) continue;
        SCOPED_TRACE(o->GetNoteData().noteOrder);
        if (o->GetObstacleGroup() == ObstacleGroup::RUNNING) {
            ++running;
            EXPECT_EQ(o->GetDirMove(), -1);
            EXPECT_LT(o->GetTransform().Position().z, 0.0f);
        } else {
            EXPECT_EQ(o->GetState(), Obstacle::STATE::DEAD);
        }
    }
    // Without this the loop would pass even if no runner had been spawned at all.
    EXPECT_GT(running, 0);
    ASSERT_TRUE(FramesUntil([&] { return ObstacleOf(19) != nullptr; }, 600));
    EXPECT_EQ(ObstacleOf(19)->GetObstacleGroup(), ObstacleGroup::RUNNING);
    EXPECT_EQ(ObstacleOf(19)->GetDirMove(), -1);
    // Found on the frame it was spawned, so it still has nearly its whole way to come and stands
    // far behind the runner.
    EXPECT_LT(ObstacleOf(19)->GetTransform().Position().z, -40.0f);
    EXPECT_EQ(ObstacleOf(12), nullptr);
}

TEST_F(ObjectMgrTest, TheSongEndsEvenWhenItsLastNoteCannotReachTheRunner)
{
    // Three notes with the turn: the last falls in the quiet stretch after the turn note and is thinned away.
    StartRun(Notes({4.0f, 5.0f, 6.0f}), 5);
    // The turn note is 3 / 2 = 1, at 5.0 s. The note at 6.0 s is within 2 s of it and goes, so the
    // end has to come from the last note kept.
    ASSERT_EQ(Spawner().GetNotes().size(), 2u);
    ASSERT_TRUE(FramesUntil([&] { return Spawner().IsSongCompleted(); }, 600));
    EXPECT_GE(Spawner().GetCurrentTime(), 5.0f);       // not before the turn note reached the runner
}

// The second run starts straight on the turned one, with no Dead or Reset in this test. Its note
// can reach the runner only if the direction no longer points the old way.
TEST_F(ObjectMgrTest, ARunAfterATurnedOneStillMeetsItsFirstNote)
{
    StartRun(EvenNotes(5, 4.0f, 0.5f), 5);
    ASSERT_TRUE(FramesUntil([&] { return Spawner().GetDir() == -1; }, 600));
    int beats = 0;
    Listening beat(Obstacle::onBeat, [&](Obstacle& o) { beats += o.GetNoteData().noteOrder == 0; });
    StartRun(Notes({4.0f}), 0);
    ASSERT_TRUE(FramesUntil([&] { return Spawner().IsSongCompleted(); }, 300));
    // At least one rather than exactly one, because a diamond beside the note would beat as well.
    EXPECT_GE(beats, 1);
}

TEST_F(ObjectMgrTest, TheSongEndsOnceEvenWhenTheLastNoteCarriesADiamond)
{
    // Find a seed that gives the only note a diamond beside its log or stone.
    for (uint32_t seed = 1; seed < 64; ++seed) {
        Random::InitState(seed);
        StartRun(Notes({4.0f}));
        Frames(1);
        // Leaves the loop before Dead and Reset, so the run with the diamond is still going for
        // the checks below.
        if (DiamondOf(0)) break;
        Spawner().Dead();
        Spawner().Reset();
    }
    ASSERT_NE(DiamondOf(0), nullptr);
    int beats = 0;
    bool completedAtFirstBeat = false;
    Listening beat(Obstacle::onBeat, [&](Obstacle&) {
        // Read inside the event itself: the two beats may fall in the same frame, and a look from
        // outside would then come too late to tell which one ended the song.
        if (++beats == 1) completedAtFirstBeat = Spawner().IsSongCompleted();
    });
    ASSERT_TRUE(FramesUntil([&] { return beats == 2; }, 300));
    EXPECT_TRUE(completedAtFirstBeat);                 // the first of the two ends it; the second finds it ended
    EXPECT_TRUE(Spawner().IsSongCompleted());
    StartRun(Notes({4.0f}));
    EXPECT_FALSE(Spawner().IsSongCompleted());        // a new run may end again
}

// The list holds the pooled obstacles as well, so its size is the most a run has ever needed.
// Equal seeds ask for the same obstacles in the full runs, and a third run that outgrew the first
// would mean some were not reused. The short run stops after 5 s, with obstacles still on the
// road.
TEST_F(ObjectMgrTest, ResetAndFrozenObstaclesGoBackToThePoolSoItStaysTheSameSize)
{
    // Without the turn and its rolling stones, every draw belongs to a spawn: the same seed makes the same run.
    const std::vector<NoteData> notes = EvenNotes(30, 4.0f, 0.3f);
    auto run = [&](int frames) {
        Random::InitState(SEED);
        StartRun(notes, 3);
        Frames(frames);
        Spawner().Dead();                              // the run ends (a loss freezes everything where it is)
        return Spawner().GetObstacles().size();
    };
    const size_t first = run(1200);
    const size_t lost = run(300);
    const size_t again = run(1200);
    EXPECT_GT(first, 10u);
    EXPECT_LE(lost, first);
    EXPECT_EQ(again, first);
}

// Level 10 unlocks the turn too, so the search for a middle note must cope with an empty list. The
// completed share has to be 0 rather than a division by zero, and the current note is one with
// time 0.
TEST_F(ObjectMgrTest, AnEmptyNoteListPlaysNothingAndEndsTheSong)
{
    StartRun({}, 10);
    EXPECT_EQ(Spawner().GetState(), ObjectMgr::STATE::ACTIVE);
    Frames(5);
    EXPECT_TRUE(Spawner().GetObstacles().empty());
    EXPECT_EQ(Spawner().GetPercentCompleted(), 0.0f);
    EXPECT_EQ(Spawner().GetCurrentNoteData().timeAppear, 0.0f);
    EXPECT_TRUE(Spawner().IsSongCompleted());
}
