// ObjectMgr — the spawner: keeps the run's song clock, starts the song in step with it, spawns each note's
// obstacle (and sometimes a diamond beside it) ObstacleMoveTime before the note, pools the obstacle objects,
// follows the camera when it turns round mid-song, and tells the session when the last note has been played.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>
#include "engine/Component.h"
#include "engine/Scene.h"
#include "game/content/NoteData.h"
#include "game/world/ObstacleGroup.h"
#include "game/world/ObstacleType.h"

class Animator;
class AudioSource;
class Character;
class GameObject;
class Ground;
class Obstacle;

class ObjectMgr : public Component {
public:
    enum class STATE : int32_t { INIT = 0, ACTIVE = 1, DEAD = 2 };

    // Feature bits of mFeature: each widens the choice of obstacles.
    static constexpr int32_t FEATURE_JUMP = 1;
    static constexpr int32_t FEATURE_CAMERA_ROTATE = 2;
    static constexpr int32_t FEATURE_METEOR = 4;
    static constexpr int32_t FEATURE_BEAR = 8;
    static constexpr int32_t FEATURE_DEER = 16;

    static constexpr float TURN_QUIET_TIME = 2.0f;   // seconds without notes after the camera's turn
    static constexpr int SHAKE_NOTES_BEFORE_TURN = 5;

    // [SECTION] Life cycle
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // [SECTION] Operations (the session, at fixed points of a run)
    void UpdateFeatures(int level);
    void SetNoteData(const std::vector<NoteData>& notes, float maxDuration);
    void SetDirection(bool isForward);
    void Reset();
    void Init(int index);
    void Dead();
    int GetCurrentNoteIndex() const { return mNoteIndex; }
    float GetPercentCompleted() const;
    const NoteData& GetCurrentNoteData() const;
    void OnBeat(Obstacle& obstacle);

    // [SECTION] Queries (tests, the bot, the developer tools)
    STATE GetState() const { return mState; }
    int32_t GetFeature() const { return mFeature; }
    float GetCurrentTime() const { return mCurrentTime; }
    // The song clock's step this frame, once the spawner has taken it (the frame time until then): what the
    // obstacles and the ground move by, so they keep to the clock as it follows the heard audio.
    float GetFrameStep() const;
    // Seconds the song's position leads the clock: the device's latency and the player's offset, or
    // Config::AUDIO_DELAY_TIME with a device the frame clock drives.
    float GetLeadTime() const { return mLeadTime; }
    const std::vector<NoteData>& GetNotes() const { return mNotes; }
    int32_t GetNoteTotal() const { return mNoteTotal; }
    int32_t GetNoteBackward() const { return mNoteBackward; }
    int32_t GetDir() const { return mDir; }
    bool IsForward() const { return mIsForward; }
    bool IsSongCompleted() const { return mIsSongCompleted; }
    const std::vector<Obstacle*>& GetObstacles() const { return mObjectObstacles; }

    // [SECTION] Scene fields
    std::array<Scene::Template, OBSTACLE_TYPE_COUNT> ObstacleTemplates;   // indexed by ObstacleType
    ::Ground* Ground = nullptr;
    AudioSource* MainAudio = nullptr;          // the session's song source
    GameObject* MainCharacter = nullptr;
    GameObject* MainCamera = nullptr;          // its animator (on it or its rig) knows the three camera triggers

private:
    void SetState(STATE state);
    void UpdateMakeObstacle();
    void StepClock();
    std::optional<double> GetAudioClock() const;
    void UpdateDirection();
    void AddBeatObstacle();
    int GetLane();
    int GetOtherLane(int lane);
    ObstacleType GetRandomObstacleByGroup(ObstacleGroup group);
    void AddObstacle(ObstacleType type, const NoteData& note, int lane);
    Obstacle* GetObjectObstacle(ObstacleType type);
    void CompleteSong(const NoteData& note);
    bool IsAnyObstacleOnItsWay() const;
    void FireCamera(const char* trigger);
    Animator* GetCameraAnimator();
    Character* GetCharacter();

    STATE mState = STATE::INIT;
    std::vector<NoteData> mNotes;
    std::vector<Obstacle*> mObjectObstacles;   // the pool: every obstacle this spawner made
    int32_t mNoteIndex = 0;
    int32_t mNoteTotal = 0;
    int32_t mNoteBackward = 0;
    int32_t mLaneIndex = 0;
    int32_t mDir = 1;
    int32_t mFeature = 0;
    bool mIsForward = true;
    float mCurrentTime = 0.0f;
    bool mFollowsAudio = false;                // this run's device says what is heard: the clock follows it
    float mLeadTime = 0.0f;
    float mHeardLead = 0.0f;                   // what the heard audio leads the clock by: the lead less the latency
    float mFrameStep = 0.0f;
    int64_t mStepFrame = -1;
    bool mIsSongCompleted = false;             // the end of the song is reported once per run
    int mBeatToken = 0;
    Animator* mCameraAnimator = nullptr;
    Character* mCharacter = nullptr;
    uint32_t mMissingTemplates = 0;            // types whose template is missing or wrong, reported once
};
