/*
 * Drives single obstacles, made from their templates in the fixture's scene, through spawn,
 * approach, beat and pass, and compares positions, states and events with worked-out numbers. A
 * test takes an obstacle from the fixture, spawns it with a note, runs frames and looks again; the
 * last test checks template data and lane placement and runs no frames. The beat, pass and score
 * events are shared between obstacles, so listeners compare addresses before they record anything.
 */
#include <string>
#include <vector>
#include "common/WorldFixture.h"
#include "engine/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/ObstacleTemplates.h"

namespace {

class ObstacleTest : public WorldFixture {
protected:
    Obstacle* Make(ObstacleType type)
    {
        GameObject* object = mScene->Instantiate(ObstacleTemplates::Make(type), nullptr, "Obstacle");
        return object->GetComponent<Obstacle>();
    }

    static NoteData Note(int order)
    {
        NoteData n;
        n.timeAppear = 4.0f;
        n.noteOrder = order;
        return n;
    }

    // True needs at least one renderer and all of them enabled; a single disabled one is enough
    // for false. An obstacle without renderers counts as not visible.
    static bool Visible(const Obstacle& o)
    {
        std::vector<MeshRenderer*> renderers;
        o.GetGameObject().GetComponentsInChildren<MeshRenderer>(renderers, true);
        for (MeshRenderer* r : renderers)
            if (!r->IsEnabled()) return false;
        return !renderers.empty();
    }

    // Spawns until the animal walks in from the wanted side (the side is drawn at each spawn).
    void SpawnFromSide(Obstacle& o, int lane, int side)
    {
        // Respawns the same obstacle without running frames, so on success it still stands at its
        // starting point. With two equally likely sides, 64 misses in a row have a chance of 1 in
        // 2^64. FAIL returns from this helper alone; the calling test goes on.
        for (int tries = 0; tries < 64; ++tries) {
            o.Spawn(Note(0), lane, 1);
            if (o.GetDirAppear() == side) return;
        }
        FAIL() << "no spawn from side " << side;
    }
};

} // namespace

TEST_F(ObstacleTest, ALogRidesItsLaneToTheRunnerOnTimeAndLeavesBehindIt)
{
    Obstacle* log = Make(ObstacleType::SINGLE_LOG);
    std::vector<std::string> events;
    Listening beat(Obstacle::onBeat, [&](Obstacle& o) { if (&o == log) events.push_back("beat"); });
    Listening pass(Obstacle::onPass, [&](Obstacle& o) { if (&o == log) events.push_back("pass"); });

    log->Spawn(Note(0), 1, 1);
    EXPECT_EQ(log->GetTransform().Position(), glm::vec3(1.3f, 0.0f, 50.0f));
    Frames(105);                                       // 1.75 s
    // The log covers 50 units in about 210 frames (3.5 s), so 105 frames bring it from z = 50 to
    // 25.
    EXPECT_NEAR(log->GetTransform().Position().z, 25.0f, 0.05f);
    EXPECT_EQ(log->GetState(), Obstacle::STATE::MOVE);
    EXPECT_TRUE(Visible(*log));
    ASSERT_TRUE(FramesUntil([&] { return !events.empty(); }, 110));
    EXPECT_EQ(log->GetState(), Obstacle::STATE::PASS);
    Frames(105);
    // The beat falls on a whole frame, and one frame moves the log 50 / 210 = 0.24 units, hence
    // the wider tolerance here.
    EXPECT_NEAR(log->GetTransform().Position().z, -25.0f, 0.3f);
    EXPECT_EQ(log->GetTransform().Position().x, 1.3f);
    ASSERT_TRUE(FramesUntil([&] { return log->IsHidden(); }, 110));
    EXPECT_EQ(events, (std::vector<std::string>{"beat", "pass"}));
    EXPECT_FALSE(Visible(*log));
}

TEST_F(ObstacleTest, ACollectedDiamondScoresOnceBeatsAndNeverPassesAMissedOneBeatsAndPasses)
{
    for (bool collected : {true, false}) {
        SCOPED_TRACE(collected ? "collected" : "missed");
        Obstacle* diamond = Make(ObstacleType::COLLECTIBLE_DIAMOND);
        std::vector<std::string> events;
        Listening beat(Obstacle::onBeat, [&](Obstacle& o) { if (&o == diamond) events.push_back("beat"); });
        Listening pass(Obstacle::onPass, [&](Obstacle& o) { if (&o == diamond) events.push_back("pass"); });
        Listening score(Obstacle::onScore, [&](Obstacle& o) { if (&o == diamond) events.push_back("score"); });
        diamond->Spawn(Note(0), -1, 1);
        Frames(60);
        if (collected) {
            // Collected one second in, before the beat, so the score has to come first in the
            // list. The second call must add nothing.
            diamond->Collect();
            diamond->Collect();
            EXPECT_FALSE(Visible(*diamond));
            for (Collider* c : diamond->GetColliders()) EXPECT_FALSE(c->IsEnabled());
        }
        // Collecting turns the renderers off at once, yet IsHidden may not hold until the beat has
        // been raised: the list is compared right after this wait.
        ASSERT_TRUE(FramesUntil([&] { return diamond->IsHidden(); }, 500));
        EXPECT_EQ(events, collected ? (std::vector<std::string>{"score", "beat"}) : (std::vector<std::string>{"beat", "pass"}));
        for (Collider* c : diamond->GetColliders()) EXPECT_TRUE(c->IsEnabled());   // ready for its next note
    }
}

TEST_F(ObstacleTest, ABearWalksInFromItsSideFacingItsWayThenStandsScaredFacingTheRunner)
{
    Obstacle* bear = Make(ObstacleType::SINGLE_BEAR);
    SpawnFromSide(*bear, 0, -1);
    // Animals start 0.65 * 8 = 5.2 units to their side of the lane: -5.2 for lane 0 here, and 1.3
    // + 5.2 = 6.5 for the deer below.
    EXPECT_NEAR(bear->GetTransform().Position().x, -0.65f * 8.0f, 1e-4f);
    EXPECT_NEAR(bear->GetTransform().LocalEulerAngles().y, -45.0f, 1e-3f);
    // Taking the log's approach of 210 frames, 110 / 210 = 52 % is left here. After the 40 frames
    // further down it is 70 / 210 = 33 %, just past the 35 % mark, which falls between frames 136
    // and 137.
    Frames(100);                                       // more than 35 % of the approach left
    EXPECT_LT(bear->GetTransform().Position().x, -0.1f);
    EXPECT_NEAR(bear->GetTransform().LocalEulerAngles().y, -45.0f, 1e-3f);
    Animator* animator = bear->GetGameObject().GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    Frames(40);                                        // now less: on its lane, facing straight ahead, scared
    EXPECT_EQ(bear->GetTransform().Position().x, 0.0f);
    EXPECT_NEAR(glm::length(bear->GetTransform().LocalEulerAngles()), 0.0f, 1e-3f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Scary");

    Obstacle* deer = Make(ObstacleType::SINGLE_DEER);
    SpawnFromSide(*deer, 1, 1);
    EXPECT_NEAR(deer->GetTransform().Position().x, 1.3f + 0.65f * 8.0f, 1e-4f);
    EXPECT_NEAR(deer->GetTransform().Forward().z, -1.0f, 1e-4f);     // turned round to walk in from +x
}

TEST_F(ObstacleTest, ResetParksAnObstacleHiddenAtItsStartAndDeadFreezesItWhereItIs)
{
    Obstacle* stone = Make(ObstacleType::SINGLE_STONE02);
    int beats = 0;
    Listening beat(Obstacle::onBeat, [&](Obstacle& o) { beats += &o == stone ? 1 : 0; });
    stone->Spawn(Note(0), -1, 1);
    Frames(60);
    stone->Dead();
    const glm::vec3 frozen = stone->GetTransform().Position();
    // 400 frames are far more than the 210 an approach takes, so an obstacle still moving would
    // have raised its beat by now.
    Frames(400);
    EXPECT_EQ(stone->GetState(), Obstacle::STATE::DEAD);
    EXPECT_EQ(stone->GetTransform().Position(), frozen);
    EXPECT_TRUE(Visible(*stone));
    EXPECT_EQ(beats, 0);

    stone->Reset();
    Frames(10);
    // Reset leaves the state at DEAD as well; what sets it apart is the return to the starting
    // point of lane -1 and the hidden meshes. The ten frames show that it stays there.
    EXPECT_EQ(stone->GetState(), Obstacle::STATE::DEAD);
    EXPECT_EQ(stone->GetTransform().Position(), glm::vec3(-1.3f, 0.0f, 50.0f));
    EXPECT_FALSE(Visible(*stone));
    EXPECT_EQ(beats, 0);
}

TEST_F(ObstacleTest, AMeteorFallsOntoItsLaneLandsShortOfTheRunnerAndBurstsOnTheBeat)
{
    Obstacle* meteor = Make(ObstacleType::DROP_METEOR);
    meteor->Spawn(Note(0), -1, 1);
    const float offset = meteor->GetDropOffset();
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 5.0f);
    EXPECT_NEAR(meteor->GetTransform().Position().y, 10.0f, 1e-4f);
    // The drawn offset shifts the whole fall along z: with 2 the meteor starts at 48 and lands at
    // about 2, so it travels 46 units whatever was drawn.
    EXPECT_NEAR(meteor->GetTransform().Position().z, 46.0f + offset, 1e-4f);
    EXPECT_EQ(meteor->GetTransform().Position().x, -1.3f);
    float highest = 0.0f;
    bool burst = false;
    Listening beat(Obstacle::onBeat, [&](Obstacle& o) {
        if (&o != meteor) return;
        // Its last placement came a frame before the landing (p = 0 is never drawn).
        EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.25f);
        EXPECT_NEAR(o.GetTransform().Position().z, offset, 0.3f);
        burst = true;
    });
    // Frames run one at a time so that the height is sampled after each and the loop stops on the
    // frame of the beat; 215 is the 210-frame approach plus five.
    for (int i = 0; i < 215 && !burst; ++i) {
        Frames(1);
        highest = std::max(highest, meteor->GetTransform().Position().y);
    }
    ASSERT_TRUE(burst);
    EXPECT_GT(highest, 11.0f);                          // it rises a little before it falls
    ASSERT_NE(meteor->ParticleExplosion, nullptr);
    EXPECT_TRUE(meteor->ParticleExplosion->IsPlaying());
    EXPECT_NEAR(meteor->ParticleExplosion->GetTransform().Position().z, meteor->GetTransform().Position().z, 1e-3f);
    Frames(60);
    EXPECT_EQ(meteor->GetTransform().Position().y, 0.5f);
}

TEST_F(ObstacleTest, TemplatesCarryTheirVolumesAndTheJumpLogsRampGoesToItsLane)
{
    struct Case { ObstacleType type; std::vector<std::string> tags; };
    const Case CASES[] = {
        {ObstacleType::SINGLE_LOG, {"Obstacle_Die"}},
        {ObstacleType::SINGLE_STONE01, {"Obstacle_Die"}},
        {ObstacleType::SINGLE_STONE02, {"Obstacle_Die"}},
        {ObstacleType::SINGLE_STONE03, {"Obstacle_Die"}},
        {ObstacleType::SINGLE_BEAR, {"Obstacle_Die"}},
        {ObstacleType::SINGLE_DEER, {"Obstacle_Die"}},
        {ObstacleType::RUNNING_STONE, {"Obstacle_Die"}},
        {ObstacleType::RUNNING_BEAR, {"Obstacle_Die"}},
        {ObstacleType::RUNNING_DEER, {"Obstacle_Die"}},
        {ObstacleType::JUMP_LOG, {"Obstacle_Jump", "Obstacle_Die"}},
        {ObstacleType::DROP_METEOR, {"Obstacle_Die"}},
        {ObstacleType::COLLECTIBLE_DIAMOND, {"Obstacle_Collectible"}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Obstacle* o = Make(c.type);
        EXPECT_EQ(o->GetObstacleType(), c.type);
        EXPECT_EQ(o->GetObstacleGroup(), GroupOf(c.type));
        std::vector<std::string> tags;
        for (Collider* volume : o->GetColliders()) tags.push_back(volume->GetTag());
        // The order counts too: the jump log must list its jump volume before the deadly one.
        EXPECT_EQ(tags, c.tags);
    }
    Obstacle* log = Make(ObstacleType::JUMP_LOG);
    ASSERT_NE(log->ObjectJump, nullptr);
    for (int lane : {-1, 0, 1}) {
        log->Spawn(Note(0), lane, 1);
        // The ramp alone moves, to -1.6, 0 or 1.6, while the jump log itself stays at x = 0.
        // Respawning without a reset must overwrite the ramp's former place.
        EXPECT_EQ(log->ObjectJump->GetTransform().LocalPosition().x, 1.6f * static_cast<float>(lane));
        EXPECT_EQ(log->GetTransform().Position().x, 0.0f);
    }
}
