// WorldBuilder — builds the runner world of the main scene in code, the one builder the app and the tests share:
// the session controller's object with the song's audio source, the spawner with its twelve obstacle templates,
// the runner, the ground tiles and the camera rig with its three animator triggers.
#pragma once
#include "engine/Scene.h"

class Animator;
class AudioSource;
class Camera;
class Character;
class GameObject;
class Ground;
class ObjectMgr;
class Transform;

// What the builder made, for whoever wires or drives it.
struct MainWorld {
    GameObject* session = nullptr;        // "GameMgr": the session controller's object
    AudioSource* mainAudio = nullptr;     // on the session's object; plays the song
    ObjectMgr* objectMgr = nullptr;
    Character* character = nullptr;
    Ground* ground = nullptr;
    GameObject* cameraRig = nullptr;      // turns round the runner; carries the camera's animator
    Animator* cameraAnimator = nullptr;   // "Idle Forward", "Idle Backward", "Backward"
    GameObject* cameraObject = nullptr;   // tagged "MainCamera"
    Camera* camera = nullptr;
    Transform* targetCamera = nullptr;    // where the camera looks; turns with the rig
};

class WorldBuilder {
public:
    static constexpr int GROUND_TILES = 10;
    static constexpr float GROUND_TILE_LENGTH = 20.0f;   // ten tiles: the 200-unit road that wraps round

    static MainWorld Build(Scene& scene);

    // The parts, for tests that want less than the whole world.
    static GameObject* BuildRunner(Scene& scene, MainWorld& world);
    static GameObject* BuildGround(Scene& scene, MainWorld& world);
    static GameObject* BuildCamera(Scene& scene, MainWorld& world);
    static GameObject* BuildSpawner(Scene& scene, MainWorld& world);

private:
    // The session controller joins the session's object here, wired to the world.
    static void AddSessionController(MainWorld& world);
};
