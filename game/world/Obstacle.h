// Obstacle — one obstacle on the road (log, stone, animal, meteor or diamond): rides its lane so that it meets the
// runner's line on its note's time, tells the listeners when it gets there, when it leaves uncollected and when
// it is collected, then hides and waits in the spawner's pool for its next note.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "game/content/NoteData.h"
#include "game/core/Timer.h"
#include "game/world/ObstacleGroup.h"
#include "game/world/ObstacleType.h"

class Animator;
class Collider;
class GameObject;
class MeshRenderer;
class ObjectMgr;
class ParticleSystem;

class Obstacle : public Component {
public:
    enum class STATE : int32_t { IDLE = 0, WAITING = 1, MOVE = 2, PASS = 3, DEAD = 4, HIDDEN = 5 };

    static constexpr float LANE_WIDTH = 1.3f;        // lane k lies at x = 1.3 k
    static constexpr float RAMP_LANE_WIDTH = 1.6f;   // the jump log's ramp is placed at x = 1.6 k
    static constexpr float SCARY_PROGRESS = 0.35f;   // an animal is on its lane when this much approach is left
    static constexpr float WALK_IN_WIDTH = 8.0f;

    // Class-wide, one subscriber list for every obstacle; each call carries the obstacle.
    static inline Notification<Obstacle&> onBeat;    // reached the runner's line
    static inline Notification<Obstacle&> onPass;    // left the field without having been collected
    static inline Notification<Obstacle&> onScore;   // collected by the runner

    // [SECTION] Life cycle
    void Update() override;

    // [SECTION] Operations (the spawner and the runner)
    // `late`: how far the song clock already is past the spawn time (note − ObstacleMoveTime), made up at once so
    // the obstacle still crosses the runner on its note.
    void Spawn(const NoteData& note, int lane, int dir, float late = 0.0f);
    void SetDirection(int dir) { mDirMove = dir; }
    void Reset();                                    // parked: DEAD, at its start distance, hidden
    void Dead() { mState = STATE::DEAD; }            // frozen where it is
    void Collect();
    void SetCollider(bool value);                    // every volume of the object and its children

    // [SECTION] Queries
    ObstacleGroup GetObstacleGroup() const { return mGroup; }
    ObstacleType GetObstacleType() const { return mType; }
    const NoteData& GetNoteData() const { return mNote; }
    bool IsHidden() const { return mState == STATE::HIDDEN; }
    STATE GetState() const { return mState; }
    int GetLane() const { return mLane; }
    int GetDirMove() const { return mDirMove; }
    int GetDirAppear() const { return mDirAppear; }
    bool IsCollected() const { return mIsCollected; }
    float GetDropOffset() const { return mDropOffset; }
    float GetTimeLeft() const { return mTimer.GetTime(); }    // of the current MOVE or PASS span
    // Seconds of the song clock since it crossed the runner, while its beat is raised.
    float GetOvershoot() const { return mTimer.GetOverhead(); }
    const std::vector<Collider*>& GetColliders();

    // [SECTION] Template data
    void Setup(ObstacleType type);                   // the type and its group, together
    std::string AnimationName;                       // trigger fired when placed (an animal's walk)
    GameObject* ObjectJump = nullptr;                // JUMP_LOG: the ramp child
    ParticleSystem* ParticleExplosion = nullptr;     // DROP_METEOR: the impact, kept outside the meteor
    const ObjectMgr* Spawner = nullptr;              // whose song clock it moves by; the frame time without one

private:
    void SetState(STATE state);
    void SetAnimation(std::string_view name, bool isForce);
    void SetHidden(bool value);
    void UpdatePosition(float p);
    void StepMove(float dt);
    void StepPass(float dt);
    void FindParts();
    void RotateAboutWorld(float degrees, const glm::vec3& axis);

    ObstacleGroup mGroup = ObstacleGroup::SINGLE;
    ObstacleType mType = ObstacleType::SINGLE_LOG;
    NoteData mNote;
    STATE mState = STATE::IDLE;
    Timer mTimer;
    glm::vec3 mVolcanoPosition{0.0f, 10.0f, 46.0f};  // a meteor's start height and distance
    int32_t mLane = 0;
    int32_t mDirMove = 1;
    int32_t mDirAppear = 1;
    std::string mCurrentAnimation;
    float mDropOffset = 0.0f;
    bool mIsCollected = false;
    int64_t mSpawnFrame = -1;
    float mLate = 0.0f;

    // Found once: a spawn or a hide must not search (or allocate).
    bool mPartsFound = false;
    Animator* mAnimator = nullptr;
    std::vector<MeshRenderer*> mRenderers;
    std::vector<ParticleSystem*> mParticles;
    std::vector<Collider*> mColliders;
};
