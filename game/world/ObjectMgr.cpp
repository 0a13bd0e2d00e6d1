#include "game/world/ObjectMgr.h"

#include <algorithm>
#include <string>
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"
#include "game/config/Config.h"
#include "game/core/AudioOffset.h"
#include "game/session/GameMgr.h"
#include "game/world/Character.h"
#include "game/world/Ground.h"
#include "game/world/Obstacle.h"
#include "game/world/SongClock.h"

namespace {

constexpr Color FLASH_GREEN{0.0f, 1.0f, 0.0f, 1.0f};
const NoteData NO_NOTE{};

constexpr float CAMERA_SHAKE_TIME = 2.0f;
constexpr float CAMERA_SHAKE_STRENGTH = 0.1f;
constexpr int CAMERA_SHAKE_VIBRATO = 10;
constexpr float CAMERA_SHAKE_RANDOMNESS = 90.0f;

} // namespace

// [SECTION] Life cycle

void ObjectMgr::Awake()
{
    mBeatToken = Obstacle::onBeat.Subscribe([this](Obstacle& obstacle) { OnBeat(obstacle); });
}

void ObjectMgr::OnDestroy()
{
    if (mBeatToken) Obstacle::onBeat.Unsubscribe(mBeatToken);
    mBeatToken = 0;
}

void ObjectMgr::Update()
{
    switch (mState) {
    case STATE::ACTIVE: UpdateMakeObstacle(); break;
    case STATE::INIT:
    case STATE::DEAD: break;
    }
}

void ObjectMgr::SetState(STATE state)
{
    mState = state;
    switch (state) {
    case STATE::INIT: {
        mLaneIndex = 0;
        mIsSongCompleted = false;
        const float firstTime = mNotes.empty() ? 0.0f : mNotes[static_cast<size_t>(mNoteIndex)].timeAppear;
        mCurrentTime = firstTime - Config::ObstacleMoveTime;
        // The song's position is always the clock plus the lead: an early clock waits for the song. With a real
        // device the lead is what it takes the sound to be heard; the frame clock's own device stands for a phone.
        const AudioDevice* device = AudioMixer::Main().GetDevice();
        mFollowsAudio = device && !device->IsDrivenByFrameClock();
        const float latency = mFollowsAudio ? static_cast<float>(device->GetLatency()) : 0.0f;
        mLeadTime = mFollowsAudio ? latency + AudioOffset::GetSeconds() : Config::AUDIO_DELAY_TIME;
        mHeardLead = mLeadTime - latency;
        const float x = std::max(mCurrentTime, -mLeadTime);
        if (MainAudio) {
            MainAudio->SetTime(x + mLeadTime);
            MainAudio->PlayDelayed(x - mCurrentTime);
        }
        if (Ground) {
            Ground->Spawner = this;
            Ground->StartRunning();
        }
        SetState(STATE::ACTIVE);
        break;
    }
    case STATE::DEAD:
        for (Obstacle* obstacle : mObjectObstacles) obstacle->Dead();
        if (Ground) Ground->StopRunning();
        break;
    case STATE::ACTIVE: break;
    }
}

// [SECTION] Operations

void ObjectMgr::UpdateFeatures(int level)
{
    if (level >= 1) mFeature |= FEATURE_JUMP;
    if (level >= 2) mFeature |= FEATURE_BEAR;
    if (level >= 3) mFeature |= FEATURE_DEER;
    if (level >= 5) mFeature |= FEATURE_CAMERA_ROTATE;
    if (level >= 6) mFeature |= FEATURE_METEOR;
}

void ObjectMgr::SetNoteData(const std::vector<NoteData>& notes, float /*maxDuration*/)
{
    mNoteTotal = static_cast<int32_t>(notes.size());
    // An empty list has no turn note to thin around.
    if (!(mFeature & FEATURE_CAMERA_ROTATE) || notes.empty()) {
        mNotes.assign(notes.begin(), notes.end());
        return;
    }
    mNoteBackward = static_cast<int32_t>(notes.size() / 2);
    const float turnTime = notes[static_cast<size_t>(mNoteBackward)].timeAppear;
    mNotes.clear();
    for (size_t j = 0; j < notes.size(); ++j)
        if (static_cast<int32_t>(j) <= mNoteBackward || notes[j].timeAppear > turnTime + TURN_QUIET_TIME)
            mNotes.push_back(notes[j]);
}

void ObjectMgr::SetDirection(bool isForward)
{
    mIsForward = isForward;
    FireCamera(isForward ? "Idle Forward" : "Idle Backward");
}

void ObjectMgr::Reset()
{
    for (Obstacle* obstacle : mObjectObstacles) obstacle->Reset();
}

void ObjectMgr::Init(int index)
{
    const int last = static_cast<int>(mNotes.size()) - 1;
    mNoteIndex = last < 0 ? 0 : std::clamp(index, 0, last);
    SetState(STATE::INIT);
}

void ObjectMgr::Dead() { SetState(STATE::DEAD); }

float ObjectMgr::GetPercentCompleted() const
{
    if (mNotes.empty()) return 0.0f;
    return static_cast<float>(mNoteIndex) / static_cast<float>(mNotes.size());
}

const NoteData& ObjectMgr::GetCurrentNoteData() const
{
    if (mNotes.empty()) return NO_NOTE;
    return static_cast<size_t>(mNoteIndex) < mNotes.size() ? mNotes[static_cast<size_t>(mNoteIndex)] : mNotes.back();
}

void ObjectMgr::OnBeat(Obstacle& obstacle)
{
    const NoteData& n = obstacle.GetNoteData();
    if (mFeature & FEATURE_CAMERA_ROTATE) {
        if (mNoteBackward - n.noteOrder == SHAKE_NOTES_BEFORE_TURN && MainCamera)
            Tweens::ShakePosition(MainCamera->GetTransform(), CAMERA_SHAKE_TIME, CAMERA_SHAKE_STRENGTH,
                                  CAMERA_SHAKE_VIBRATO, CAMERA_SHAKE_RANDOMNESS, false, true);
        if (n.noteOrder == mNoteBackward && mIsForward) {
            if (MainCamera) Tweens::Kill(&MainCamera->GetTransform(), false);
            FireCamera("Backward");
            mIsForward = false;
        }
    }
    if (Character* character = GetCharacter()) character->Flash(FLASH_GREEN);
    if (n.noteOrder + 1 == mNoteTotal) CompleteSong(n);
}

// [SECTION] The frame

float ObjectMgr::GetFrameStep() const { return mStepFrame == Time::FrameCount() ? mFrameStep : Time::DeltaTime(); }

void ObjectMgr::StepClock()
{
    mFrameStep = SongClock::Step(mCurrentTime, Time::DeltaTime(), GetAudioClock());
    mStepFrame = Time::FrameCount();
    mCurrentTime += mFrameStep;
}

// The clock the heard audio asks for; none while the device cannot say what is heard, or is driven by the
// frame clock itself (there the song's position is the clock plus the lead by construction).
std::optional<double> ObjectMgr::GetAudioClock() const
{
    if (!mFollowsAudio || !MainAudio) return std::nullopt;
    const std::optional<double> heard = MainAudio->GetHeardTime();
    if (!heard) return std::nullopt;
    return *heard - mHeardLead;
}

void ObjectMgr::UpdateMakeObstacle()
{
    StepClock();
    // The direction is followed before the spawn: a note spawned on the frame the camera crosses the runner's
    // line (or on the first frame of a run after a turned one) comes from the new side instead of being spawned
    // from the old one and wiped at once.
    UpdateDirection();
    const size_t count = mNotes.size();
    if (count == 0) {
        // Nothing to play: the song is over as soon as it starts, so the run ends instead of waiting forever.
        CompleteSong(NO_NOTE);
    } else if (static_cast<size_t>(mNoteIndex) < count) {
        if (mCurrentTime >= mNotes[static_cast<size_t>(mNoteIndex)].timeAppear - Config::ObstacleMoveTime)
            AddBeatObstacle();   // at most one note per frame
    } else if (!mIsSongCompleted && !IsAnyObstacleOnItsWay()) {
        // Every note is out and none is still coming, yet the last note never reached the runner: it was thinned
        // away after the turn, wiped by the turn, or had no template. The song is over all the same.
        CompleteSong(mNotes.back());
    }
}

bool ObjectMgr::IsAnyObstacleOnItsWay() const
{
    for (const Obstacle* obstacle : mObjectObstacles) {
        const Obstacle::STATE state = obstacle->GetState();
        if (state == Obstacle::STATE::WAITING || state == Obstacle::STATE::MOVE) return true;
    }
    return false;
}

void ObjectMgr::UpdateDirection()
{
    if (!MainCamera) return;
    // The camera's turn is an animation: when it crosses z = 0, what is on the road goes, and later obstacles
    // come from the other side.
    const int d = MainCamera->GetTransform().Position().z < 0.0f ? 1 : -1;
    if (d == mDir) return;
    mDir = d;
    for (Obstacle* obstacle : mObjectObstacles) {
        if (obstacle->GetObstacleGroup() == ObstacleGroup::RUNNING) obstacle->SetDirection(d);
        else obstacle->Reset();
    }
}

void ObjectMgr::CompleteSong(const NoteData& note)
{
    // The last note may carry an obstacle and a diamond; the song ends once.
    if (mIsSongCompleted) return;
    mIsSongCompleted = true;
    if (GameMgr::HasInstance()) GameMgr::Instance()->GameComplete(note);
}

// [SECTION] Spawning

void ObjectMgr::AddBeatObstacle()
{
    const int i = mNoteIndex;
    const int count = static_cast<int>(mNotes.size());
    if (i >= count) return;
    auto time = [this](int k) { return mNotes[static_cast<size_t>(k)].timeAppear; };

    ObstacleGroup group = ObstacleGroup::SINGLE;
    float gap = 0.0f;
    if ((mFeature & FEATURE_JUMP) && i > 0 && i < count - 1) {
        const float before = time(i) - time(i - 1);
        gap = time(i + 1) - time(i);
        if (before > 0.3f && gap > 0.7f) group = ObstacleGroup::JUMP;
    }
    if (!mIsForward) group = gap > 0.25f && (mFeature & FEATURE_METEOR) ? ObstacleGroup::DROP : ObstacleGroup::RUNNING;

    const ObstacleType type = GetRandomObstacleByGroup(group);
    const int lane = GetLane();
    const NoteData& note = mNotes[static_cast<size_t>(i)];
    AddObstacle(type, note, lane);
    if (static_cast<int>(type) <= static_cast<int>(ObstacleType::SINGLE_STONE03) && Random::Range(0, 100) < 50)
        AddObstacle(ObstacleType::COLLECTIBLE_DIAMOND, note, GetOtherLane(lane));
    ++mNoteIndex;
}

int ObjectMgr::GetLane()
{
    if (mNoteIndex == 0) return mLaneIndex;
    const float gap = mNotes[static_cast<size_t>(mNoteIndex)].timeAppear - mNotes[static_cast<size_t>(mNoteIndex - 1)].timeAppear;
    const int r = Random::Range(0, 100);
    if (gap > Config::Remote.Difficult.BallAlignmentDuration) {
        mLaneIndex += r < 50 ? 1 : -1;
        if (mLaneIndex == 2) mLaneIndex = -1;           // the road wraps round
        else if (mLaneIndex == -2) mLaneIndex = 1;
    }
    return mLaneIndex;
}

int ObjectMgr::GetOtherLane(int lane)
{
    std::array<int, 3> candidates{};
    int count = 0;
    for (int l = -1; l <= 1; ++l)
        if (l != lane) candidates[static_cast<size_t>(count++)] = l;
    return candidates[static_cast<size_t>(Random::Range(0, count))];
}

ObstacleType ObjectMgr::GetRandomObstacleByGroup(ObstacleGroup group)
{
    std::array<ObstacleType, 6> candidates{};
    int count = 0;
    auto add = [&](ObstacleType type) { candidates[static_cast<size_t>(count++)] = type; };
    switch (group) {
    case ObstacleGroup::SINGLE:
        add(ObstacleType::SINGLE_LOG);
        add(ObstacleType::SINGLE_STONE01);
        add(ObstacleType::SINGLE_STONE02);
        add(ObstacleType::SINGLE_STONE03);
        if (mFeature & FEATURE_BEAR) add(ObstacleType::SINGLE_BEAR);
        if (mFeature & FEATURE_DEER) add(ObstacleType::SINGLE_DEER);
        break;
    case ObstacleGroup::RUNNING:
        add(ObstacleType::RUNNING_STONE);
        if (mFeature & FEATURE_BEAR) add(ObstacleType::RUNNING_BEAR);
        if (mFeature & FEATURE_DEER) add(ObstacleType::RUNNING_DEER);
        break;
    case ObstacleGroup::JUMP: add(ObstacleType::JUMP_LOG); break;
    case ObstacleGroup::DROP: add(ObstacleType::DROP_METEOR); break;
    case ObstacleGroup::COLLECTIBLE: add(ObstacleType::COLLECTIBLE_DIAMOND); break;   // never asked for
    }
    return candidates[static_cast<size_t>(Random::Range(0, count))];
}

void ObjectMgr::AddObstacle(ObstacleType type, const NoteData& note, int lane)
{
    // The frame that noticed the spawn time came a little after it: the obstacle makes that up when the clock
    // follows heard audio. With a device the frame clock drives, spawns keep their frame-exact timing, to which
    // every headless result (the scenario tests, a seed's demo) is pinned.
    const float late = mFollowsAudio ? mCurrentTime - (note.timeAppear - Config::ObstacleMoveTime) : 0.0f;
    if (Obstacle* obstacle = GetObjectObstacle(type)) obstacle->Spawn(note, lane, mDir, late);
}

Obstacle* ObjectMgr::GetObjectObstacle(ObstacleType type)
{
    // Parked (reset) and frozen obstacles are free as well as hidden ones, so the pool stays the same size from
    // run to run; a parked one may have had its volumes switched off by a jump or a collection.
    for (Obstacle* obstacle : mObjectObstacles) {
        if (obstacle->GetObstacleType() != type) continue;
        if (obstacle->IsHidden()) return obstacle;
        if (obstacle->GetState() == Obstacle::STATE::DEAD) {
            obstacle->SetCollider(true);
            return obstacle;
        }
    }
    const Scene::Template& make = ObstacleTemplates[static_cast<size_t>(type)];
    const uint32_t bit = 1u << static_cast<uint32_t>(type);
    if (mMissingTemplates & bit) return nullptr;
    if (!make) {
        Log::Warning("ObjectMgr: no template for obstacle type ", static_cast<int>(type));
        mMissingTemplates |= bit;           // said once; later notes of that type are skipped
        return nullptr;
    }
    GameObject* object = GetScene().Instantiate(make, &GetTransform(), "Obstacle" + std::to_string(static_cast<int>(type)));
    Obstacle* obstacle = object->GetComponent<Obstacle>();
    if (!obstacle || obstacle->GetObstacleType() != type) {
        Log::Warning("ObjectMgr: the template for obstacle type ", static_cast<int>(type), " makes no such obstacle");
        mMissingTemplates |= bit;
        GetScene().Destroy(object);
        return nullptr;
    }
    obstacle->Spawner = this;
    mObjectObstacles.push_back(obstacle);
    return obstacle;
}

// [SECTION] Links

void ObjectMgr::FireCamera(const char* trigger)
{
    if (Animator* animator = GetCameraAnimator()) animator->SetTrigger(trigger);
}

Animator* ObjectMgr::GetCameraAnimator()
{
    if (mCameraAnimator || !MainCamera) return mCameraAnimator;
    // The camera's own animator, or its rig's when the camera sits on a turning rig.
    for (Transform* at = &MainCamera->GetTransform(); at && !mCameraAnimator; at = at->GetParent())
        mCameraAnimator = at->GetGameObject().GetComponent<Animator>();
    return mCameraAnimator;
}

Character* ObjectMgr::GetCharacter()
{
    if (!mCharacter && MainCharacter) mCharacter = MainCharacter->GetComponent<Character>();
    return mCharacter;
}
