// RunnerBot — a scripted player for ScriptedInput: holds the pointer to start a run, presses again so the runner
// follows, and drags it to a lane. "perfect" reads the upcoming obstacles and keeps to a safe lane, taking every
// diamond it can; "random" wanders between lanes (seeded); "idle" starts the run and never steers; "reckless" steers
// into whatever comes next, so a script can lose a run for sure.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/Input.h"

class Character;
class ObjectMgr;

class RunnerBot {
public:
    enum class MODE : int32_t { PERFECT, RANDOM, IDLE, RECKLESS };

    static constexpr float RANDOM_SPEED = 10.0f;       // world units per second of a wandering runner
    static constexpr float LOOK_AHEAD = 1.5f;          // seconds of upcoming contacts the perfect bot weighs

    explicit RunnerBot(MODE mode, uint32_t seed = 1);

    static std::optional<MODE> ParseMode(std::string_view name);   // "perfect", "random", "idle", "reckless"

    // Drives `input` from now on; the bot must outlive that use.
    void Attach(ScriptedInput& input);
    ScriptedInput::Step Decide(const InputFrame& previous);
    void Forget();                                     // drop the found runner and spawner (a new world)

    MODE GetMode() const { return mMode; }
    int GetTargetLane() const { return mTargetLane; }

private:
    struct Contact {
        float start = 0.0f;                            // seconds until it reaches the runner's volume
        float end = 0.0f;                              // seconds until it has left it
        int order = 0;                                 // its note; a note's obstacle and diamond share a rank
        int lane = 0;
        bool deadly = true;                            // blocks its lane (or every other lane, for a jump log)
        bool jump = false;
    };

    bool FindWorld();
    int ChooseSafeLane(int currentLane);
    int ChooseDangerousLane(int currentLane);
    int ChooseRandomLane(float dt);
    int GatherContacts();
    bool CameraIsTurning();

    MODE mMode;
    std::mt19937 mRandom;
    Character* mRunner = nullptr;
    ObjectMgr* mSpawner = nullptr;
    int mTargetLane = 0;
    float mNextWander = 0.0f;
    float mRandomX = 0.0f;
    bool mCameraKnown = false;
    glm::quat mLastCamera{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLastCameraPosition{0.0f};
    std::array<Contact, 96> mContacts{};               // fixed: a frame of the bot allocates nothing
};
