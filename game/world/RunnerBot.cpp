#include "game/world/RunnerBot.h"

#include <algorithm>
#include <cmath>
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/config/Config.h"
#include "game/core/Utils.h"
#include "game/world/Character.h"
#include "game/world/ObjectMgr.h"
#include "game/world/Obstacle.h"

namespace {

constexpr float RUNNER_REACH = 0.4f + 0.2f;       // the runner's volume radius and a margin
constexpr float POINTER_ROW = 0.3f;               // the finger rests low on the screen
constexpr float EDGE = 0.06f;                     // a finger near the screen's edge lifts and comes back

float LaneX(int lane) { return Obstacle::LANE_WIDTH * static_cast<float>(lane); }

} // namespace

RunnerBot::RunnerBot(MODE mode, uint32_t seed) : mMode(mode), mRandom(seed) {}

std::optional<RunnerBot::MODE> RunnerBot::ParseMode(std::string_view name)
{
    if (name == "perfect") return MODE::PERFECT;
    if (name == "random") return MODE::RANDOM;
    if (name == "idle") return MODE::IDLE;
    if (name == "reckless") return MODE::RECKLESS;
    return std::nullopt;
}

void RunnerBot::Attach(ScriptedInput& input)
{
    input.SetDriver([this](const InputFrame& previous) { return Decide(previous); });
}

void RunnerBot::Forget()
{
    mRunner = nullptr;
    mSpawner = nullptr;
    mCameraKnown = false;
}

bool RunnerBot::FindWorld()
{
    if (!mRunner) mRunner = SceneManager::FindObjectOfType<Character>();
    if (!mSpawner) mSpawner = SceneManager::FindObjectOfType<ObjectMgr>();
    return mRunner && mSpawner;
}

bool RunnerBot::CameraIsTurning()
{
    const Camera* camera = Camera::Main();
    if (!camera) return true;
    const glm::quat rotation = camera->GetTransform().Rotation();
    const glm::vec3 position = camera->GetTransform().Position();
    const bool moved = mCameraKnown && (std::fabs(glm::dot(rotation, mLastCamera)) < 0.99999f ||
                                        glm::length(position - mLastCameraPosition) > 0.5f);
    mLastCamera = rotation;
    mLastCameraPosition = position;
    mCameraKnown = true;
    // While the view swings round, a still finger's projection slides under it: better not to touch.
    return moved || std::fabs(camera->GetTransform().Forward().z) < 0.9f;
}

ScriptedInput::Step RunnerBot::Decide(const InputFrame& previous)
{
    const glm::vec2 centre{Screen::Width() * 0.5f, Screen::Height() * POINTER_ROW};
    ScriptedInput::Step step{true, centre, false};
    if (!FindWorld()) return step;

    // Outside a run the finger rests on the screen: that is the touch that starts one.
    if (mRunner->GetState() != Character::STATE::RUN) return step;
    if (mMode == MODE::IDLE) return {false, centre, false};
    const bool turning = CameraIsTurning();
    if (!mRunner->IsHold() || turning) {
        // The runner follows a press made while it runs: lift first when the finger is still down.
        if (previous.pointerHeld || turning) return {false, previous.position, false};
        return step;
    }

    const Transform& runner = mRunner->GetTransform();
    const float x = runner.Position().x;
    const int currentLane = static_cast<int>(std::lround(x / Obstacle::LANE_WIDTH));
    float targetX = x;
    if (mMode == MODE::PERFECT || mMode == MODE::RECKLESS) {
        const int lane = std::clamp(currentLane, -1, 1);
        mTargetLane = mMode == MODE::PERFECT ? ChooseSafeLane(lane) : ChooseDangerousLane(lane);
        targetX = LaneX(mTargetLane);
    } else {
        mTargetLane = ChooseRandomLane(Time::DeltaTime());
        const float reach = RANDOM_SPEED * Time::DeltaTime();
        mRandomX = x + std::clamp(LaneX(mTargetLane) - x, -reach, reach);
        targetX = mRandomX;
    }

    // The drag is relative and doubled: the finger's projection must move by half the runner's way.
    const float width = static_cast<float>(Screen::Width());
    const float a0 = Utils::GetXByInputPosition(runner, {0.0f, previous.position.y});
    const float a1 = Utils::GetXByInputPosition(runner, {width, previous.position.y});
    const float slope = (a1 - a0) / width;
    if (std::fabs(slope) < 1e-6f) return {true, previous.position, false};
    const float now = a0 + slope * previous.position.x;
    const float wanted = now + (targetX - x) / Character::DRAG_GAIN;
    const float screenX = (wanted - a0) / slope;
    if (screenX < width * EDGE || screenX > width * (1.0f - EDGE)) return {false, previous.position, false};
    return {true, {screenX, previous.position.y}, false};
}

int RunnerBot::GatherContacts()
{
    int count = 0;
    const float speed = Config::ObstacleMoveDistance / Config::ObstacleMoveTime;
    for (Obstacle* obstacle : mSpawner->GetObstacles()) {
        const Obstacle::STATE state = obstacle->GetState();
        if (state != Obstacle::STATE::WAITING && state != Obstacle::STATE::MOVE && state != Obstacle::STATE::PASS) continue;
        if (obstacle->IsCollected()) continue;
        const float d = static_cast<float>(obstacle->GetDirMove());
        // Where its enabled volumes reach along the road, measured towards the runner (positive: still coming).
        float nearest = 1e9f, farthest = -1e9f;
        bool any = false;
        for (Collider* c : obstacle->GetColliders()) {
            if (!c->IsActiveAndEnabled()) continue;
            const Collider::WorldShape w = c->ComputeWorldShape();
            const float a = w.boundsMin.z * d, b = w.boundsMax.z * d;
            nearest = std::min({nearest, a, b});
            farthest = std::max({farthest, a, b});
            any = true;
        }
        if (!any) continue;                               // jumped or collected: harmless
        const float v = obstacle->GetObstacleType() == ObstacleType::DROP_METEOR ? 46.0f / Config::ObstacleMoveTime : speed;
        Contact contact;
        contact.start = (nearest - RUNNER_REACH) / v;
        contact.end = (farthest + RUNNER_REACH) / v;
        if (contact.end < 0.0f || contact.start > LOOK_AHEAD) continue;
        contact.order = obstacle->GetNoteData().noteOrder;
        contact.lane = obstacle->GetLane();
        contact.deadly = obstacle->GetObstacleType() != ObstacleType::COLLECTIBLE_DIAMOND;
        contact.jump = obstacle->GetObstacleType() == ObstacleType::JUMP_LOG;
        if (count == static_cast<int>(mContacts.size())) break;
        mContacts[static_cast<size_t>(count++)] = contact;
    }
    std::sort(mContacts.begin(), mContacts.begin() + count,
              [](const Contact& a, const Contact& b) { return a.start < b.start; });
    return count;
}

int RunnerBot::ChooseSafeLane(int currentLane)
{
    const int count = GatherContacts();
    auto blocks = [](const Contact& c, int lane) { return c.deadly && (c.jump ? lane != c.lane : lane == c.lane); };

    // What touches the runner now (or within a frame) forbids its lanes outright; later contacts are weighed by
    // their order: the first note's safety, then its diamond, then the next note's, and so on.
    constexpr float NOW = 0.03f;
    double cost[3] = {0.0, 0.0, 0.0};
    bool forbidden[3] = {false, false, false};
    int rank = -1, lastOrder = -1;
    for (int i = 0; i < count; ++i) {
        const Contact& c = mContacts[static_cast<size_t>(i)];
        if (c.order != lastOrder) {
            ++rank;
            lastOrder = c.order;
        }
        const double weight = std::pow(100.0, 4 - std::min(rank, 4));
        for (int lane = -1; lane <= 1; ++lane) {
            const size_t k = static_cast<size_t>(lane + 1);
            if (blocks(c, lane)) {
                if (c.start <= NOW) forbidden[k] = true;
                cost[k] += weight;
            } else if (!c.deadly && lane == c.lane) {
                cost[k] -= weight * 0.1;
            }
        }
    }
    const bool cornered = forbidden[0] && forbidden[1] && forbidden[2];
    int best = currentLane;
    double bestCost = 1e300;
    for (int lane = -1; lane <= 1; ++lane) {
        const size_t k = static_cast<size_t>(lane + 1);
        if (forbidden[k] && !cornered) continue;
        const double c = cost[k] + 1e-3 * std::abs(lane - currentLane);   // stay put when it is all the same
        if (c < bestCost) {
            bestCost = c;
            best = lane;
        }
    }
    return best;
}

int RunnerBot::ChooseDangerousLane(int currentLane)
{
    // The first obstacle still coming decides: its lane, or for a jump log any lane but its ramp.
    const int count = GatherContacts();
    for (int i = 0; i < count; ++i) {
        const Contact& c = mContacts[static_cast<size_t>(i)];
        if (!c.deadly) continue;
        if (!c.jump) return c.lane;
        return c.lane == currentLane ? (currentLane == 0 ? 1 : 0) : currentLane;
    }
    return currentLane;
}

int RunnerBot::ChooseRandomLane(float dt)
{
    mNextWander -= dt;
    if (mNextWander <= 0.0f) {
        std::uniform_int_distribution<int> lane(-1, 1);
        std::uniform_real_distribution<float> wait(0.3f, 1.2f);
        mTargetLane = lane(mRandom);
        mNextWander = wait(mRandom);
    }
    return mTargetLane;
}
