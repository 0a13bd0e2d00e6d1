/*
 * Drives the runner with scripted touches, keys, a gamepad and hand-made contacts, and checks
 * where it stands and what it reports. The fixture takes the runner from the built world and calls
 * Init and then Run, because a touch is followed only when it is pressed during a run. Tests line
 * up input first and then advance frames, in which the runner acts on it. Results come from its
 * transform, its events, its animator or its material.
 */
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
        // Projects the two screen edges and inverts the straight line through them, taking the
        // projection as linear along one row. If the edges fell at -3 and 3, an x of 1.5 would
        // give (1.5 + 3) / 6 * 1080 = 810.
        const float a0 = Utils::GetXByInputPosition(mRunner->GetTransform(), {0.0f, y});
        const float a1 = Utils::GetXByInputPosition(mRunner->GetTransform(), {1080.0f, y});
        return (x - a0) / (a1 - a0) * 1080.0f;
    }
    // Only lines the touch up; it takes effect in the frames run afterwards, one frame for each
    // one asked for.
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

    // The pointer's height on the screen. The mapping and the touches must use the same row, or
    // the projected x would not match.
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
        // Without the release the next case's first touch would continue this drag instead of
        // counting as a new press.
        mInput.Release();
        Frames(1);
        EXPECT_FALSE(mRunner->IsHold());
    }
}

// Each case is played twice, by keys or pad and then by a drag, and both must end in the same
// lane. The drag is doubled, so 0.65 reaches 1.3, and -2.0 is cut off at -1.3 just as a second
// step to the left is.
TEST_F(CharacterTest, TheKeysAndAGamepadStepToTheLanesADragReaches)
{
    // A gamepad as the app's input pump hands it over: its buttons and stick become the frame's keys.
    struct PadSource : InputSource {
        GamepadKeys pad;
        void Poll(InputFrame& frame) override { frame.keysHeld = pad.Held(); }
    } padSource;
    using B = GamepadKeys::BUTTON;
    struct Case {
        const char* name;
        std::vector<KEY> keys;            // pressed one after another on the keyboard
        std::vector<float> stickX;        // or the left stick pushed to these and let go each time
        std::vector<B> dpad;              // or the d-pad pressed
        float dragTo;                     // the drag that reaches the same place from the middle
        float lane;
    };
    const Case CASES[] = {
        {"Right", {KEY::RIGHT}, {}, {}, 0.65f, 1.3f},
        {"Left", {KEY::LEFT}, {}, {}, -0.65f, -1.3f},
        {"there and back to the middle", {KEY::RIGHT, KEY::LEFT}, {}, {}, 0.0f, 0.0f},
        {"no further than the outer lane", {KEY::LEFT, KEY::LEFT}, {}, {}, -2.0f, -1.3f},
        {"the stick to the right", {}, {0.9f}, {}, 0.65f, 1.3f},
        {"the stick left twice", {}, {-0.7f, -0.7f}, {}, -2.0f, -1.3f},
        {"the d-pad right then left", {}, {}, {B::DPAD_RIGHT, B::DPAD_LEFT}, 0.0f, 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mRunner->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        // Every case starts a fresh run from the middle, so the steps of the case before do not
        // add to these.
        mRunner->Init();
        mRunner->Run();
        for (KEY key : c.keys) {
            mInput.PressKey(key);
            Frames(2);
        }
        // The pad takes the place of the scripted input just for these two loops. The scripted
        // source has to be back before the drag below, which goes through mInput.
        mDriver.SetInputSource(&padSource);
        for (float x : c.stickX) {
            padSource.pad.SetStick(x, 0.0f);
            Frames(1);
            // Centring the stick for a frame makes the next push a new step. Two pushes to the
            // left without it would be one long hold.
            padSource.pad.SetStick(0.0f, 0.0f);
            Frames(1);
        }
        for (B button : c.dpad) {
            padSource.pad.SetButton(button, true);
            Frames(1);
            padSource.pad.SetButton(button, false);
            Frames(1);
        }
        mDriver.SetInputSource(&mInput);
        Frames(30);                       // the glide: about a tenth of a second a lane
        EXPECT_NEAR(X(), c.lane, 1e-4f);
        // Lets a case without any key, stick or d-pad input pass; the listed cases all have some,
        // so key steering is required of each.
        EXPECT_TRUE(c.keys.empty() && c.stickX.empty() && c.dpad.empty() ? true : mRunner->IsKeySteering());

        mRunner->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        Hold(0.0f);
        Frames(1);
        Hold(c.dragTo);
        Frames(1);
        mInput.Release();
        Frames(1);
        EXPECT_NEAR(X(), c.lane, 1e-3f);
        EXPECT_FALSE(mRunner->IsKeySteering());   // the finger took over from the keys
    }
}

// The glide is checked at three points: one frame's distance after the press, the same distance
// after twenty frames at time scale 0, and the outer lane once time runs again. The last twenty
// frames are about a third of a second, longer than the glide needs, so the runner must also stop
// at the limit.
TEST_F(CharacterTest, TheKeysGlideAtTheirSpeedAndHoldStillWhilePaused)
{
    mRunner->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    mInput.PressKey(KEY::RIGHT);
    Frames(1);                            // the frame the key went down moves one frame's worth
    EXPECT_NEAR(X(), Character::KEY_GLIDE_SPEED * FRAME, 1e-4f);
    Time::SetTimeScale(0.0f);             // a paused session's scaled time stands still
    Frames(20);
    EXPECT_NEAR(X(), Character::KEY_GLIDE_SPEED * FRAME, 1e-4f);
    Time::SetTimeScale(1.0f);
    Frames(20);
    EXPECT_NEAR(X(), Character::LANE_LIMIT, 1e-4f);
}

// A finger already down when the run starts stays ignored even though it moves to 0.5 and is held
// there. After a release, the new press at 0.5 followed by a move to 0.8 is a travel of 0.3,
// doubled to 0.6.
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
    // One frame each for the release, the new press and the move.
    Frames(3);
    EXPECT_NEAR(X(), 0.6f, 1e-3f);
}

// At 60 frames a second the contact after 120 frames falls 2 s into the shield and is absorbed.
// The 61 frames after it bring the total to 181, just past 3 s, and the same contact counts again.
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
    // Longer than the shield's 3 s, so a timer that ran during the pause would have switched it
    // off. The finger also moves by 0.4, which would carry a running runner to 0.8.
    Hold(0.4f, 200);
    Frames(200);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(mRunner->IsShieldOn());
    session->Resume();
    // One frame more than 3 s, counted from the resume: the shield still has its whole time left
    // after the pause.
    Frames(181);
    EXPECT_FALSE(mRunner->IsShieldOn());
}

// The log stands on lane 1. A runner there takes the ramp, jumps, and finds all the log's
// colliders switched off, so nothing hits it. A runner on the middle lane gets no jump, the
// colliders stay on and the log strikes it once.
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
            // Gathered on every frame because the jump may be over again by the time the loop
            // ends.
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
    // About 3.58 s, just over the 3.5 s an obstacle takes to reach the runner, who waits on the
    // diamond's own lane.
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
    // A second fade running beside the first would leave two tweens writing the same colour, so
    // the restart has to replace the old one.
    EXPECT_EQ(Tweens::Count(), 1u);
    Frames(16);
    // Must equal the colour from before the first flash. Had the second flash taken the half-faded
    // colour as its resting one, the ball would stay tinted.
    EXPECT_EQ(material.GetColor("_Color"), rest);
}
