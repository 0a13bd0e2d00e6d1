/*
 * Carries a pooled obstacle from the far end of the road to the runner and on past it. Spawn
 * stores the note and enters WAITING, the next Update enters MOVE, and the end of that trip raises
 * onBeat and enters PASS, whose end hides the object for reuse. One timer measures both trips, and
 * its share of time left becomes the progress that places the object. Listeners may change the
 * state during a raise, so it is read again afterwards.
 */
#include "game/world/Obstacle.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/Config.h"
#include "game/core/Utils.h"
#include "game/world/ObjectMgr.h"

// [SECTION] Life cycle

void Obstacle::Update()
{
    const float dt = Spawner ? Spawner->GetFrameStep() : Time::DeltaTime();
    switch (mState) {
    case STATE::WAITING:
        mTimer.Update(dt);
        SetState(STATE::MOVE);
        // Its motion belongs to the frame of its spawn. A pooled obstacle steps after the spawner in that frame;
        // a new one gets its first step a frame later, and catches that frame up here.
        if (Time::FrameCount() != mSpawnFrame) StepMove(dt);
        break;
    case STATE::MOVE: StepMove(dt); break;
    case STATE::PASS: StepPass(dt); break;
    case STATE::IDLE:
    case STATE::DEAD:
    case STATE::HIDDEN: break;
    }
}

void Obstacle::StepMove(float dt)
{
    mTimer.Update(dt);
    if (!mTimer.JustFinished()) {
        UpdatePosition(mTimer.GetTimePercent());
        return;
    }
    onBeat.Raise(*this);
    if (mState != STATE::MOVE) return;              // a listener froze or parked it
    // No position is set on the finishing step, so the blast goes off where the meteor last stood.
    if (mType == ObstacleType::DROP_METEOR && ParticleExplosion) {
        ParticleExplosion->GetTransform().SetPosition(GetTransform().Position());
        ParticleExplosion->Stop();
        ParticleExplosion->Play();
    }
    SetState(STATE::PASS);
}

void Obstacle::StepPass(float dt)
{
    mTimer.Update(dt);
    if (!mTimer.JustFinished()) {
        // With three quarters of the time left this gives -0.25, a quarter of the way out behind
        // the runner.
        UpdatePosition(-(1.0f - mTimer.GetTimePercent()));
        return;
    }
    // A collected obstacle keeps moving unseen until here, and must not count as passed too.
    if (!mIsCollected) onPass.Raise(*this);
    if (mState == STATE::PASS) SetState(STATE::HIDDEN);
}

void Obstacle::SetState(STATE state)
{
    mState = state;
    switch (state) {
    case STATE::WAITING:
        // Forced, because a reused obstacle may still hold this name from its last trip and would
        // skip the trigger.
        SetAnimation(AnimationName, true);
        UpdatePosition(1.0f);
        break;
    case STATE::MOVE:
        SetHidden(false);
        // A spawn noticed 0.02 s late gets a trip 0.02 s shorter, so it still arrives on its note.
        mTimer.SetDuration(Config::ObstacleMoveTime - mTimer.GetOverhead() - mLate);
        mLate = 0.0f;
        break;
    case STATE::PASS: mTimer.SetDuration(Config::ObstacleMoveTime); break;
    case STATE::HIDDEN:
        SetHidden(true);
        // Undoes the switch-off by Collect, as SetHidden touches only renderers and particles.
        SetCollider(true);
        break;
    case STATE::IDLE:
    case STATE::DEAD: break;
    }
}

// [SECTION] Operations

void Obstacle::Setup(ObstacleType type)
{
    mType = type;
    mGroup = GroupOf(type);
}

void Obstacle::Spawn(const NoteData& note, int lane, int dir, float late)
{
    mLate = std::clamp(late, 0.0f, Config::ObstacleMoveTime);
    mNote = note;
    mLane = lane;
    mDirMove = dir;
    mDirAppear = Random::Range(0, 100) < 50 ? 1 : -1;
    mIsCollected = false;
    mTimer.SetDuration(Config::ObstacleMoveTime);
    Transform& t = GetTransform();
    // Bear and deer set an angle for either side, since a pooled object keeps the turn of its last
    // spawn.
    switch (mType) {
    case ObstacleType::SINGLE_BEAR: t.SetLocalEulerAngles({0.0f, mDirAppear == -1 ? -45.0f : 0.0f, 0.0f}); break;
    case ObstacleType::SINGLE_DEER: t.SetLocalEulerAngles({0.0f, mDirAppear == 1 ? 180.0f : 0.0f, 0.0f}); break;
    case ObstacleType::JUMP_LOG:
        if (ObjectJump) {
            Transform& ramp = ObjectJump->GetTransform();
            ramp.SetLocalPosition({RAMP_LANE_WIDTH * static_cast<float>(lane), ramp.LocalPosition().y, ramp.LocalPosition().z});
        }
        break;
    case ObstacleType::DROP_METEOR: mDropOffset = Random::Range(0.0f, 5.0f); break;
    default: break;
    }
    mSpawnFrame = Time::FrameCount();
    SetState(STATE::WAITING);
}

// Parks the obstacle at the far end. DEAD stops its updates and marks it free for the spawner,
// which switches the colliders back on when it reuses it.
void Obstacle::Reset()
{
    mState = STATE::DEAD;
    UpdatePosition(1.0f);
    SetHidden(true);
}

// Leaves the state alone, so the timer runs on and the object is not handed out again before its
// trip ends.
void Obstacle::Collect()
{
    if (mIsCollected) return;
    SetCollider(false);
    SetHidden(true);
    onScore.Raise(*this);
    mIsCollected = true;
}

void Obstacle::SetCollider(bool value)
{
    FindParts();
    for (Collider* c : mColliders) c->SetEnabled(value);
}

const std::vector<Collider*>& Obstacle::GetColliders()
{
    FindParts();
    return mColliders;
}

// [SECTION] Helpers

void Obstacle::FindParts()
{
    // The search runs once, even if it finds nothing; children added later are not picked up.
    if (mPartsFound) return;
    mPartsFound = true;
    const GameObject& object = GetGameObject();
    mAnimator = object.GetComponentInChildren<Animator>(true);
    object.GetComponentsInChildren<MeshRenderer>(mRenderers, true);
    object.GetComponentsInChildren<ParticleSystem>(mParticles, true);
    object.GetComponentsInChildren<Collider>(mColliders, true);
}

void Obstacle::SetAnimation(std::string_view name, bool isForce)
{
    FindParts();
    // UpdatePosition asks for "Scary" on every near step, and this lets only the first request
    // fire the trigger.
    if (!mAnimator || (!isForce && name == mCurrentAnimation)) return;
    mAnimator->SetTrigger(name);
    mCurrentAnimation = name;
}

void Obstacle::SetHidden(bool value)
{
    FindParts();
    for (MeshRenderer* r : mRenderers) r->SetEnabled(!value);
    for (ParticleSystem* p : mParticles) {
        if (value) p->Stop();
        else p->Play();
    }
}

void Obstacle::RotateAboutWorld(float degrees, const glm::vec3& axis)
{
    Transform& t = GetTransform();
    // Multiplying on the left turns about the world axis; on the right it would be the object's
    // own.
    t.SetRotation(glm::angleAxis(glm::radians(degrees), axis) * t.Rotation());
}

// Progress p is 1 at the far end, 0 at the runner's line and -1 at the end of the pass; mDirMove
// picks the side it comes from.
void Obstacle::UpdatePosition(float p)
{
    const float D = Config::ObstacleMoveDistance;
    const float d = static_cast<float>(mDirMove);
    const float laneX = LANE_WIDTH * static_cast<float>(mLane);
    Transform& t = GetTransform();
    const float y = t.Position().y;
    switch (mType) {
    case ObstacleType::SINGLE_LOG:
    case ObstacleType::SINGLE_STONE01:
    case ObstacleType::SINGLE_STONE02:
    case ObstacleType::SINGLE_STONE03:
    case ObstacleType::RUNNING_BEAR:
    case ObstacleType::RUNNING_DEER: t.SetPosition({laneX, y, D * d * p}); break;
    case ObstacleType::SINGLE_BEAR:
    case ObstacleType::SINGLE_DEER:
        if (p > SCARY_PROGRESS) {
            // The sideways offset shrinks to zero at SCARY_PROGRESS, so the animal reaches its
            // lane without a jump.
            t.SetPosition({laneX + (p - SCARY_PROGRESS) * static_cast<float>(mDirAppear) * WALK_IN_WIDTH, y, D * d * p});
        } else {
            t.SetPosition({laneX, y, D * d * p});
            SetAnimation("Scary", false);
            if (mType == ObstacleType::SINGLE_BEAR) t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        }
        break;
    case ObstacleType::RUNNING_STONE:
        t.SetPosition({laneX, Random::Range(0.5f, 0.6f), D * d * p});
        RotateAboutWorld(7.5f, {1.0f, 0.0f, 0.0f});
        break;
    // The root stays centred because Spawn has already moved the ramp child to its lane.
    case ObstacleType::JUMP_LOG: t.SetPosition({0.0f, y, D * d * p}); break;
    case ObstacleType::DROP_METEOR: {
        const float vy = mVolcanoPosition.y;
        const std::array<float, 3> curve{vy, 1.7f * vy, 0.5f};
        // After the beat 1 - p runs on from 1 to 2, and the clamp keeps the height at 0.5 or more.
        // The bounds need vy of at least 0.25 to stay in order.
        const float height = std::clamp(Utils::Bezier(1.0f - p, curve), 0.5f, 2.0f * vy);
        // The random offset moves the landing point away from the runner's line: 3 with direction
        // 1 gives z = 3 at p = 0.
        t.SetPosition({laneX, height, mVolcanoPosition.z * d * p + mDropOffset * d});
        RotateAboutWorld(7.5f, {1.0f, 0.0f, 0.0f});
        break;
    }
    case ObstacleType::COLLECTIBLE_DIAMOND:
        t.SetPosition({laneX, y, D * d * p});
        RotateAboutWorld(2.0f, {0.0f, 1.0f, 0.0f});
        break;
    }
}
