// Ground — the road tiles, moved towards the runner at the obstacles' speed while the run plays, wrapping round
// behind the camera into an endless road of 200 units.
#pragma once
#include <vector>
#include "engine/Component.h"

class GameObject;
class ObjectMgr;

class Ground : public Component {
public:
    static constexpr float WRAP_Z = -100.0f;     // a tile behind this is moved forward by ROAD_LENGTH
    static constexpr float ROAD_LENGTH = 200.0f;

    void Awake() override;
    void Update() override;

    void StartRunning() { mIsRunning = true; }
    void StopRunning() { mIsRunning = false; }
    bool IsRunning() const { return mIsRunning; }
    float GetSpeed() const { return mSpeed; }

    std::vector<GameObject*> Grounds;            // the road tiles (scene data)
    const ObjectMgr* Spawner = nullptr;          // whose song clock the road keeps to, as the obstacles do

private:
    float mSpeed = 0.0f;                         // world units per second
    bool mIsRunning = false;
};
