// Whole runs of the world without the session: shipped and made charts played headless at 1/60 s.
#include <map>
#include <set>
#include <vector>
#include "common/WorldFixture.h"
#include "game/world/RunnerBot.h"

namespace {

class WorldScenarioTest : public WorldFixture {
protected:
    ObjectMgr& Spawner() { return *mWorld.objectMgr; }

    struct Timing {
        std::map<int, float> spawned;     // note order -> spawner clock on the frame it was spawned
        std::map<int, float> beat;        // note order -> spawner clock at the first beat of that note
        std::map<int, float> left;        // note order -> its obstacle's time left to the runner on the frame the
                                          // clock reached the note's time (0 when it was there already)
    };

    // Plays until the song has ended, noting when each note was spawned, where it was at its time, and met.
    Timing Play(int limit)
    {
        Timing timing;
        Listening beat(Obstacle::onBeat, [&](Obstacle& o) { timing.beat.emplace(o.GetNoteData().noteOrder, Spawner().GetCurrentTime()); });
        int index = Spawner().GetCurrentNoteIndex();
        for (int frame = 0; frame < limit && !Spawner().IsSongCompleted(); ++frame) {
            Frames(1);
            for (; index < Spawner().GetCurrentNoteIndex(); ++index)
                timing.spawned[Spawner().GetNotes()[static_cast<size_t>(index)].noteOrder] = Spawner().GetCurrentTime();
            for (const Obstacle* o : Spawner().GetObstacles()) {
                const NoteData& n = o->GetNoteData();
                if (timing.left.contains(n.noteOrder) || Spawner().GetCurrentTime() < n.timeAppear) continue;
                if (o->GetState() == Obstacle::STATE::MOVE) timing.left[n.noteOrder] = o->GetTimeLeft();
                else if (o->GetState() == Obstacle::STATE::PASS) timing.left[n.noteOrder] = 0.0f;
            }
        }
        return timing;
    }

    // Notes spaced so that every rule has a say: jumps (0.3 s before, 0.7 s after), drops after the turn (gaps
    // above 0.25 s), runs of close notes on one lane and wider ones that change lanes.
    static std::vector<NoteData> VarietyChart(int count)
    {
        const float GAPS[] = {0.35f, 0.8f, 0.3f, 0.2f, 0.2f, 0.5f, 1.0f, 0.45f, 0.3f, 0.6f};
        std::vector<float> times;
        float t = 4.0f;
        for (int i = 0; i < count; ++i) {
            times.push_back(t);
            t += GAPS[i % 10];
        }
        return Notes(times);
    }
};

} // namespace

TEST_F(WorldScenarioTest, EveryObstacleIsSpawnedAMoveTimeAheadAndMeetsTheRunnerWithinAFrameOfItsNote)
{
    struct Case { const char* name; int level; };
    const Case CASES[] = {{"jumps and animals", 3}, {"every feature: the camera turns mid-song", 10}};
    const std::vector<NoteData> chart = ShippedChart("pixel_rush", Difficulty::Advanced);
    ASSERT_GT(chart.size(), 100u);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        StartRun(chart, c.level);
        const Timing timing = Play(200 * 60);
        ASSERT_TRUE(Spawner().IsSongCompleted());
        std::map<int, float> noteTime;
        for (const NoteData& n : Spawner().GetNotes()) noteTime[n.noteOrder] = n.timeAppear;
        EXPECT_EQ(timing.spawned.size(), Spawner().GetNotes().size());

        // A note is spawned on the first frame its clock reaches ObstacleMoveTime before it, or, when its
        // predecessor took that frame, on the next free one. On the frame the clock reaches the note's time its
        // obstacle is less than a frame away from the runner; the beat itself comes once the obstacle's timer has
        // counted ObstacleMoveTime down, which float steps of 1/60 s may round up by one frame.
        float previous = -1e9f;
        int met = 0;
        for (const auto& [order, at] : timing.spawned) {
            SCOPED_TRACE(order);
            const float due = noteTime[order] - Config::ObstacleMoveTime;
            EXPECT_GE(at, due - 1e-3f);
            EXPECT_LT(at, std::max(due, previous + FRAME) + FRAME + 1e-3f);
            previous = at;
            const auto beat = timing.beat.find(order);
            if (beat == timing.beat.end()) continue;     // wiped by the camera's turn
            ++met;
            ASSERT_TRUE(timing.left.contains(order));
            EXPECT_LE(timing.left.at(order), FRAME + 1e-3f);
            EXPECT_GE(beat->second - at, Config::ObstacleMoveTime - 1e-3f);
            EXPECT_LE(beat->second - at, Config::ObstacleMoveTime + FRAME + 1e-3f);
            EXPECT_GE(beat->second, noteTime[order] - 1e-3f);
            EXPECT_LE(beat->second, noteTime[order] + 2.0f * FRAME + 1e-3f);
        }
        // Only the notes spawned shortly before the turn are wiped by it.
        EXPECT_GT(met, static_cast<int>(timing.spawned.size()) - 12);
        if (c.level < 5) {
            EXPECT_EQ(met, static_cast<int>(timing.spawned.size()));
        }
        Spawner().Dead();
    }
}

TEST_F(WorldScenarioTest, PauseFreezesTheSpawnerClockTheObstaclesTheGroundAndGameTimeRoutines)
{
    struct Waiter : Component {
        bool done = false;
        Routine Wait()
        {
            co_await WaitSeconds(1.0);
            done = true;
        }
    };
    StartRun(VarietyChart(60), 10);
    Frames(600);
    Waiter* waiter = mScene->CreateGameObject("Waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Wait());

    struct Snapshot {
        float clock;
        int index;
        std::vector<glm::vec3> obstacles;
        std::vector<Obstacle::STATE> states;
        std::vector<glm::vec3> ground;
        glm::quat camera;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        Snapshot s{Spawner().GetCurrentTime(), Spawner().GetCurrentNoteIndex(), {}, {}, {}, mWorld.cameraRig->GetTransform().Rotation()};
        for (const Obstacle* o : Spawner().GetObstacles()) {
            s.obstacles.push_back(o->GetTransform().Position());
            s.states.push_back(o->GetState());
        }
        for (const GameObject* tile : mWorld.ground->Grounds) s.ground.push_back(tile->GetTransform().Position());
        return s;
    };
    int beats = 0;
    Listening beat(Obstacle::onBeat, [&](Obstacle&) { ++beats; });
    Time::SetTimeScale(0.0f);
    const Snapshot before = snapshot();
    Frames(240);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(beats, 0);
    EXPECT_FALSE(waiter->done);
    Time::SetTimeScale(1.0f);
    Frames(62);
    EXPECT_TRUE(waiter->done);
    EXPECT_GT(Spawner().GetCurrentTime(), before.clock + 1.0f);

    // The pause cost the run nothing: obstacles that were on their way meet the runner on their notes.
    std::map<int, float> noteTime;
    for (const NoteData& n : Spawner().GetNotes()) noteTime[n.noteOrder] = n.timeAppear;
    std::vector<float> lateness;
    Listening timing(Obstacle::onBeat, [&](Obstacle& o) { lateness.push_back(Spawner().GetCurrentTime() - noteTime[o.GetNoteData().noteOrder]); });
    Frames(300);
    ASSERT_FALSE(lateness.empty());
    for (float late : lateness) {
        EXPECT_GE(late, -1e-3f);
        EXPECT_LE(late, 2.0f * FRAME + 1e-3f);
    }
}

TEST_F(WorldScenarioTest, TheSpawnersFeaturesUnlockByCompletedSongs)
{
    using T = ObstacleType;
    const std::set<T> PLAIN = {T::SINGLE_LOG, T::SINGLE_STONE01, T::SINGLE_STONE02, T::SINGLE_STONE03, T::COLLECTIBLE_DIAMOND};
    const std::set<T> RUNNERS = {T::RUNNING_STONE, T::RUNNING_BEAR, T::RUNNING_DEER};
    struct Case { int completed; std::set<T> unlocked; std::set<T> fresh; bool turns; };
    const Case CASES[] = {
        {0, {}, {}, false},
        {1, {T::JUMP_LOG}, {T::JUMP_LOG}, false},
        {2, {T::JUMP_LOG, T::SINGLE_BEAR}, {T::SINGLE_BEAR}, false},
        {4, {T::JUMP_LOG, T::SINGLE_BEAR, T::SINGLE_DEER}, {T::SINGLE_DEER}, false},
        {5, {T::JUMP_LOG, T::SINGLE_BEAR, T::SINGLE_DEER, T::RUNNING_STONE, T::RUNNING_BEAR, T::RUNNING_DEER}, RUNNERS, true},
        {6, {T::JUMP_LOG, T::SINGLE_BEAR, T::SINGLE_DEER, T::RUNNING_STONE, T::RUNNING_BEAR, T::RUNNING_DEER, T::DROP_METEOR},
         {T::DROP_METEOR}, true},
    };
    const std::vector<NoteData> chart = VarietyChart(90);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.completed);
        // Features only ever grow, so each number of completed songs gets a world of its own.
        Rebuild();
        StartRun(chart, c.completed);
        std::set<T> seen;
        bool turned = false;
        for (int frame = 0; frame < 90 * 60 && !Spawner().IsSongCompleted(); ++frame) {
            Frames(1);
            for (const Obstacle* o : Spawner().GetObstacles()) seen.insert(o->GetObstacleType());
            turned = turned || !Spawner().IsForward();
        }
        std::set<T> allowed = PLAIN;
        allowed.insert(c.unlocked.begin(), c.unlocked.end());
        for (T type : seen) EXPECT_TRUE(allowed.contains(type)) << static_cast<int>(type);
        for (T type : c.fresh) EXPECT_TRUE(seen.contains(type)) << static_cast<int>(type);
        EXPECT_TRUE(seen.contains(T::SINGLE_LOG) && seen.contains(T::COLLECTIBLE_DIAMOND));
        EXPECT_EQ(turned, c.turns);
    }
}

TEST_F(WorldScenarioTest, APerfectBotDodgesEveryDeadlyObstacleAndCollectsEveryDiamondTheOthersDoNot)
{
    const std::vector<NoteData> chart = ShippedChart("neon_skyline", Difficulty::Advanced);
    ASSERT_GT(chart.size(), 100u);
    int idleCollisions = 0;
    for (RunnerBot::MODE mode : {RunnerBot::MODE::PERFECT, RunnerBot::MODE::IDLE, RunnerBot::MODE::RECKLESS}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RunnerBot bot(mode, 7);
        bot.Attach(mInput);
        int collisions = 0, collected = 0, diamondsMet = 0;
        Listening hit(Character::onCollisionWithObstacle, [&] { ++collisions; });
        Listening score(Obstacle::onScore, [&](Obstacle&) { ++collected; });
        Listening beat(Obstacle::onBeat, [&](Obstacle& o) { diamondsMet += o.GetObstacleType() == ObstacleType::COLLECTIBLE_DIAMOND; });
        Frames(2);                                      // the bot's finger is down before the run starts
        StartRun(chart, 10);
        ASSERT_TRUE(FramesUntil([&] { return Spawner().IsSongCompleted(); }, 200 * 60));
        if (mode == RunnerBot::MODE::PERFECT) {
            EXPECT_EQ(collisions, 0);
            EXPECT_GT(diamondsMet, 20);
            EXPECT_EQ(collected, diamondsMet);
        } else if (mode == RunnerBot::MODE::IDLE) {
            EXPECT_GT(collisions, 20);
            idleCollisions = collisions;
        } else {
            // Steering into what comes hits more than standing still does: a script can lose a run with it.
            EXPECT_GT(collisions, idleCollisions * 3 / 2);
        }
        Spawner().Dead();
        mInput.SetDriver({});
    }
}

TEST_F(WorldScenarioTest, ARandomBotWandersAcrossEveryLane)
{
    RunnerBot bot(RunnerBot::MODE::RANDOM, 3);
    bot.Attach(mInput);
    Frames(2);
    StartRun(VarietyChart(40), 0);
    std::set<int> lanes;
    for (int frame = 0; frame < 1200; ++frame) {
        Frames(1);
        lanes.insert(static_cast<int>(std::lround(mWorld.character->GetTransform().Position().x / 1.3f)));
    }
    EXPECT_EQ(lanes, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(RunnerBot::ParseMode("perfect"), RunnerBot::MODE::PERFECT);
    EXPECT_EQ(RunnerBot::ParseMode("idle"), RunnerBot::MODE::IDLE);
    EXPECT_EQ(RunnerBot::ParseMode("reckless"), RunnerBot::MODE::RECKLESS);
    EXPECT_EQ(RunnerBot::ParseMode("sleepy"), std::nullopt);
    mInput.SetDriver({});
}
