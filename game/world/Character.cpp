/*
 * Moves the runner sideways from touch or keys and turns trigger contacts into events, animations
 * and calls on the obstacle that was hit. SetState selects what Update does: RUN steers and counts
 * the shield down, INACTIVE just follows the press, and the other states do nothing per frame.
 * Drag and keys share the position, with mIsHold and mKeySteering telling which is at work. A
 * deadly contact merely raises an event; the state changes when Dead is called.
 */
#include "game/world/Character.h"

#include <algorithm>
#include <cmath>
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/Utils.h"
#include "game/session/GameMgr.h"
#include "game/world/Obstacle.h"

namespace {

// Without a GameMgr the run counts as not paused, and Instance is not called.
bool IsSessionPaused() { return GameMgr::HasInstance() && GameMgr::Instance()->IsGamePause(); }

} // namespace

// [SECTION] Life cycle

void Character::Start() { FindParts(); }

void Character::FindParts()
{
    // Flash and SetAnimation may run before Start, so they search too. The flag is set before the
    // search, so parts missing then are not looked for again, and mColor is taken before the first
    // flash can tint the material.
    if (mPartsFound) return;
    mPartsFound = true;
    mAnimator = GetGameObject().GetComponentInChildren<Animator>(true);
    if (CharacterModel)
        if (MeshRenderer* renderer = CharacterModel->GetComponentInChildren<MeshRenderer>(true)) {
            mModelMaterial = &renderer->GetMaterial();
            mColor = mModelMaterial->GetColor("_Color");
        }
}

void Character::Update()
{
    switch (mState) {
    case STATE::RUN:
        mTimerShield.Update(Time::DeltaTime());
        if (mTimerShield.JustFinished() && CharacterShield) CharacterShield->SetActive(false);
        UpdateCheckHold();
        UpdatePosition();
        UpdateKeySteering();
        break;
    // Following the press here lets a finger put down before the run steer as soon as RUN begins.
    case STATE::INACTIVE: UpdateCheckHold(); break;
    case STATE::NULL_:
    case STATE::INIT:
    case STATE::VICTORY:
    case STATE::DEAD: break;
    }
}

void Character::SetState(STATE state)
{
    mState = state;
    switch (state) {
    case STATE::INIT:
        SetAnimation("Idle");
        // Drops the old finger and key lane, so the runner does not drift at the start of a new
        // run.
        mIsHold = false;
        mKeySteering = false;
        break;
    case STATE::RUN: SetAnimation("Run"); break;
    case STATE::DEAD: SetAnimation("Dead"); break;
    case STATE::NULL_:
    case STATE::INACTIVE:
    case STATE::VICTORY: break;
    }
}

// [SECTION] Touch

void Character::UpdateCheckHold()
{
    // A press the UI took (the pause button) never steers: the runner waits for the next one.
    if (Input::GetMouseButtonDown(0) && !EventSystem::IsPressTakenByUi()) {
        mIsHold = true;
        mKeySteering = false;             // the finger takes over from the keys
        mTargetX = Utils::GetXByInputPosition(GetTransform(), Input::MousePosition());
    } else if (Input::GetMouseButtonUp(0)) {
        mIsHold = false;
    }
}

void Character::UpdatePosition()
{
    if (IsSessionPaused() || !mIsHold) return;
    Transform& t = GetTransform();
    // Relative drag: wherever the finger first touched, the runner follows its movement, doubled.
    const float a = Utils::GetXByInputPosition(t, Input::MousePosition());
    const float x = std::clamp(t.Position().x + (a - mTargetX) * DRAG_GAIN, -LANE_LIMIT, LANE_LIMIT);
    t.SetPosition({x, 0.0f, t.Position().z});
    // Moves on even when the clamp held the runner back, so a finger that went past the edge
    // steers again as soon as it turns round.
    mTargetX = a;
}

// The keys step from lane to lane: a press picks the next lane from the one the ball is on or gliding to (from a
// drag, the nearest), and the ball glides there and stays.
void Character::UpdateKeySteering()
{
    if (IsSessionPaused()) return;
    const int step = (Input::GetKeyDown(KEY::RIGHT) ? 1 : 0) - (Input::GetKeyDown(KEY::LEFT) ? 1 : 0);
    Transform& t = GetTransform();
    if (step != 0) {
        // During a glide the count starts from the goal lane, so two quick presses right from lane
        // -1 reach lane 1. After a drag, x at 0.6 of LANE_LIMIT rounds to lane 1, and a press left
        // then leads to lane 0.
        const int from = mKeySteering ? mKeyLane : static_cast<int>(std::lround(t.Position().x / LANE_LIMIT));
        mKeyLane = std::clamp(from + step, -1, 1);
        mKeySteering = true;
    }
    if (!mKeySteering) return;
    const float target = LANE_LIMIT * static_cast<float>(mKeyLane);
    const float x = Utils::MoveToTarget(t.Position().x, target, KEY_GLIDE_SPEED, Time::DeltaTime());
    t.SetPosition({x, 0.0f, t.Position().z});
}

// [SECTION] Contacts

Obstacle* Character::FindOwner(Collider& volume)
{
    for (Transform* at = &volume.GetTransform(); at; at = at->GetParent())
        if (Obstacle* obstacle = at->GetGameObject().GetComponent<Obstacle>()) return obstacle;
    return nullptr;
}

void Character::OnTriggerEnter(Collider& other)
{
    const GameObject& volume = other.GetGameObject();
    if (volume.CompareTag("Obstacle_Die")) {
        // While the shield runs the contact is dropped, not postponed: nothing is raised later for
        // a volume entered under the shield.
        if (onCollisionWithObstacle.Count() > 0 && mTimerShield.IsDone()) onCollisionWithObstacle.Raise();
    } else if (volume.CompareTag("Obstacle_Jump")) {
        SetAnimation(Random::Range(0, 100) < 50 ? "Jump01" : "Jump02");
        // The rest of the log can no longer hit the runner on this pass.
        if (Obstacle* owner = FindOwner(other)) owner->SetCollider(false);
    } else if (volume.CompareTag("Obstacle_Collectible")) {
        if (Obstacle* owner = FindOwner(other)) owner->Collect();
    }
}

// [SECTION] Operations

void Character::Init() { SetState(STATE::INIT); }

void Character::Run() { SetState(STATE::RUN); }

void Character::Dead() { SetState(STATE::DEAD); }

void Character::EnableShield()
{
    if (CharacterShield) CharacterShield->SetActive(true);
    // Update counts this down in RUN alone, so the shield loses no time in other states.
    mTimerShield.SetDuration(SHIELD_TIME);
}

void Character::Flash(const Color& color)
{
    FindParts();
    if (mModelMaterial) {
        mModelMaterial->SetColor("_Color", color);
        // Stops an earlier flash from writing the same colour. The new fade ends at the stored
        // mColor, not at the colour found now, so overlapping flashes still return to the model's
        // own colour.
        Tweens::Kill(mModelMaterial, false);
        Tweens::MaterialColor(*mModelMaterial, "_Color", mColor, FLASH_TIME);
    }
    if (ParticlePerfect.size() > 1 && ParticlePerfect[1]) ParticlePerfect[1]->Play();
}

void Character::SetAnimation(std::string_view animation)
{
    FindParts();
    if (mAnimator) mAnimator->SetTrigger(animation);
}
