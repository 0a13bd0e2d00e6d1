// Character — the runner: a ball on the line z = 0 that the player drags across the three lanes. It meets the
// obstacles through its trigger volume (a life lost, a jump over a ramp, a diamond collected), flashes on every
// beat and carries a short shield after a lost life. On a desktop the steering keys (or a gamepad) step it to the
// next lane, where it glides and stays.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Notification.h"
#include "game/core/Timer.h"

class Animator;
class Collider;
class GameObject;
class Material;
class Obstacle;
class ParticleSystem;

class Character : public Component {
public:
    enum class STATE : int32_t { NULL_ = 0, INACTIVE = 1, INIT = 2, RUN = 3, VICTORY = 4, DEAD = 5 };

    static constexpr float LANE_LIMIT = 1.3f;      // the outer lanes' centres
    static constexpr float DRAG_GAIN = 2.0f;       // the runner moves twice as far as the finger's projection
    static constexpr float SHIELD_TIME = 3.0f;
    static constexpr float FLASH_TIME = 0.25f;
    static constexpr float KEY_GLIDE_SPEED = 12.0f;  // units per second: a lane in about a tenth of a second

    // Class-wide: a deadly contact outside the shield time.
    static inline Notification<> onCollisionWithObstacle;

    // [SECTION] Life cycle
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // [SECTION] Operations (the session and the spawner)
    void Init();
    void Run();
    void Victory() { mState = STATE::VICTORY; }
    void Dead();
    void EnableShield();
    void Flash(const Color& color);
    void SetAnimation(std::string_view animation);

    // [SECTION] Queries
    STATE GetState() const { return mState; }
    bool IsHold() const { return mIsHold; }
    bool IsKeySteering() const { return mKeySteering; }
    bool IsShieldOn() const { return !mTimerShield.IsDone(); }
    const Color& GetModelColor() const { return mColor; }

    // [SECTION] Scene fields
    GameObject* CharacterModel = nullptr;          // the visible ball; its material's "_Color" flashes
    GameObject* CharacterShield = nullptr;         // shown while the shield is on
    std::vector<ParticleSystem*> ParticlePerfect;  // [1] plays on every flash

private:
    void SetState(STATE state);
    void FindParts();
    void UpdateCheckHold();
    void UpdatePosition();
    void UpdateKeySteering();
    static Obstacle* FindOwner(Collider& volume);

    STATE mState = STATE::NULL_;
    Color mColor = Color::White();
    Animator* mAnimator = nullptr;
    Material* mModelMaterial = nullptr;
    bool mPartsFound = false;
    float mTargetX = 0.0f;
    bool mIsHold = false;
    bool mKeySteering = false;                     // gliding to (or resting on) the lane the keys chose
    int mKeyLane = 0;                              // -1, 0, 1
    Timer mTimerShield;
};
