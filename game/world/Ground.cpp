/*
 * Scrolls the tiles by speed times the spawner's song-clock step, or by plain frame time without a
 * spawner.
 */
#include "game/world/Ground.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/config/Config.h"
#include "game/world/ObjectMgr.h"

namespace {

// Moves along the transform's own axes.
void Translate(Transform& t, const glm::vec3& local) { t.SetPosition(t.Position() + t.Rotation() * local); }

} // namespace

void Ground::Awake() { mSpeed = Config::ObstacleMoveDistance / Config::ObstacleMoveTime; }

void Ground::Update()
{
    if (!mIsRunning) return;
    const float step = mSpeed * (Spawner ? Spawner->GetFrameStep() : Time::DeltaTime());
    for (GameObject* tile : Grounds) {
        if (!tile) continue;
        Transform& t = tile->GetTransform();
        Translate(t, {0.0f, 0.0f, -step});
        // Adding the whole length keeps the overshoot: an unrotated tile at -100.5 lands on 99.5,
        // so no gap opens.
        if (t.Position().z < WRAP_Z) Translate(t, {0.0f, 0.0f, ROAD_LENGTH});
    }
}
