#include <vector>
#include "common/WorldFixture.h"
#include "engine/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Utils.h"
#include "game/session/GameMgr.h"
#include "game/world/ObstacleTemplates.h"

namespace {

class CharacterTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mRunner = mWorld.character;
        mRunner->Init();
        mRunner->Run();
    }

    // The screen x whose projection on the runner's plane is `x` (on the pointer's row).
    float ScreenXFor(float x) const
    {
        const float y = ROW;
        const float a0 = Utils::GetXByInputPosition(mRunner->GetTransform(), {0.0f, y});
        const float a1 = Utils::GetXByInputPosition(mRunner->GetTransform(), {1080.0f, y});
        return (x - a0) / (a1 - a0) * 1080.0f;
    }
    void Hold(float projectedX, int frames = 1) { mInput.Hold({ScreenXFor(projectedX), ROW}, frames); }
    float X() const { return mRunner->GetTransform().Position().x; }

    // A volume with a tag, as an obstacle's would be, touching the runner.
    Collider* Volume(const char* tag)
    {
        GameObject* o = mScene->CreateGameObject(tag);
        o->SetTag(tag);
        o->GetTransform().SetPosition({0.0f, 0.0f, 100.0f});   // met by hand only, never by the physics step
        return o->AddComponent<Collider>();
    }

    static constexpr float ROW = 576.0f;
    Character* mRunner = nullptr;
};

} // namespace

TEST_F(CharacterTest, TheDragIsRelativeDoubledAndKeptBetweenTheOuterLanes)
{
    struct Case { const char* name; float from, to, expected; };
    const Case CASES[] = {
        {"0.4 to the right", 0.0f, 0.4f, 0.8f},
        {"0.2 to the left from elsewhere", 2.0f, 1.8f, -0.4f},
        {"past the right lane", 0.0f, 1.5f, 1.3f},
        {"past the left lane", 0.0f, -3.0f, -1.3f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mRunner->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Hold(c.from);                     // pressed: where the finger lands moves nothing
        Frames(1);
        EXPECT_EQ(X(), 0.0f);
        Hold(c.to);
        Frames(1);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        mInput.Release();
        Frames(1);
        EXPECT_FALSE(mRunner->IsHold());
    }
}

TEST_F(CharacterTest, OnlyATouchPressedWhileRunningIsFollowed)
{
    mRunner->Init();
    Hold(0.0f, 2);
    Frames(2);                            // pressed before the run started
    mRunner->Run();
    Hold(0.5f, 5);
    Frames(5);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FALSE(mRunner->IsHold());
    mInput.Release();
    Hold(0.5f);
    Hold(0.8f);
    Frames(3);
    EXPECT_NEAR(X(), 0.6f, 1e-3f);
}

TEST_F(CharacterTest, AShieldAbsorbsDeadlyContactsForThreeSeconds)
{
    Collider* rock = Volume("Obstacle_Die");
    int collisions = 0;
    mRunner->OnTriggerEnter(*rock);      // nobody listens: nothing happens
    Listening hit(Character::onCollisionWithObstacle, [&] { ++collisions; });
    mRunner->OnTriggerEnter(*rock);
    EXPECT_EQ(collisions, 1);

    mRunner->EnableShield();
    GameObject* shield = mRunner->CharacterShield;
    EXPECT_TRUE(shield->IsActiveSelf());
    Frames(120);
    mRunner->OnTriggerEnter(*rock);
    EXPECT_EQ(collisions, 1);
    Frames(61);
    EXPECT_FALSE(shield->IsActiveSelf());
    mRunner->OnTriggerEnter(*rock);
    EXPECT_EQ(collisions, 2);
}

TEST_F(CharacterTest, ThePausedSessionHoldsTheRunnerAndItsShield)
{
    if (!GameMgr::HasInstance()) mWorld.session->AddComponent<GameMgr>();
    GameMgr* session = GameMgr::Instance();
    Hold(0.0f);
    Frames(1);
    mRunner->EnableShield();
    session->Pause();
    Hold(0.4f, 200);
    Frames(200);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(mRunner->IsShieldOn());
    session->Resume();
    Frames(181);
    EXPECT_FALSE(mRunner->IsShieldOn());
}

TEST_F(CharacterTest, TheRampOfAJumpLogMakesTheWholeLogHarmlessOnItsLaneOnly)
{
    for (int runnerLane : {1, 0}) {
        SCOPED_TRACE(runnerLane);
        mRunner->GetTransform().SetPosition({1.3f * static_cast<float>(runnerLane), 0.0f, 0.0f});
        Obstacle* log = mScene->Instantiate(ObstacleTemplates::Make(ObstacleType::JUMP_LOG))->GetComponent<Obstacle>();
        int collisions = 0;
        Listening hit(Character::onCollisionWithObstacle, [&] { ++collisions; });
        NoteData note;
        log->Spawn(note, 1, 1);
        Animator* animator = mRunner->CharacterModel->GetComponent<Animator>();
        bool jumped = false;
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            jumped = jumped || animator->GetCurrentStateName().starts_with("Jump");
        }
        EXPECT_EQ(jumped, runnerLane == 1);
        EXPECT_EQ(collisions, runnerLane == 1 ? 0 : 1);
        for (Collider* c : log->GetColliders()) EXPECT_EQ(c->IsEnabled(), runnerLane != 1);
    }
}

TEST_F(CharacterTest, TouchingADiamondCollectsIt)
{
    Obstacle* diamond = mScene->Instantiate(ObstacleTemplates::Make(ObstacleType::COLLECTIBLE_DIAMOND))->GetComponent<Obstacle>();
    int scores = 0;
    Listening score(Obstacle::onScore, [&](Obstacle&) { ++scores; });
    diamond->Spawn(NoteData{}, 0, 1);
    Frames(215);
    EXPECT_TRUE(diamond->IsCollected());
    EXPECT_EQ(scores, 1);
}

TEST_F(CharacterTest, AFlashTurnsTheBallGreenAndFadesBack)
{
    Material& material = mRunner->CharacterModel->GetComponent<MeshRenderer>()->GetMaterial();
    const Color rest = mRunner->GetModelColor();
    mRunner->Flash({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(material.GetColor("_Color"), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(mRunner->ParticlePerfect[1]->IsPlaying());
    Frames(8);
    const Color between = material.GetColor("_Color");
    EXPECT_GT(between.r, 0.0f);
    EXPECT_LT(between.r, rest.r);
    mRunner->Flash({0.0f, 1.0f, 0.0f, 1.0f});         // a new beat restarts the fade from green
    EXPECT_EQ(Tweens::Count(), 1u);
    Frames(16);
    EXPECT_EQ(material.GetColor("_Color"), rest);
}
