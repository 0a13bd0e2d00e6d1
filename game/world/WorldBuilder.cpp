// WorldBuilder — see the header. The look: a sand-coloured road of three lanes with darker seams between them,
// grass verges, a golden ball, and a camera behind and above it looking down the road.
//
// Index: [SECTION] Helpers  [SECTION] Runner  [SECTION] Ground  [SECTION] Camera  [SECTION] Spawner
//        [SECTION] Session controller  [SECTION] Build
#include "game/world/WorldBuilder.h"

#include <string>
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "game/core/Utils.h"
#include "game/session/GameMgr.h"
#include "game/world/Character.h"
#include "game/world/Ground.h"
#include "game/world/ObjectMgr.h"
#include "game/world/Obstacle.h"
#include "game/world/ObstacleTemplates.h"

namespace {

// [SECTION] Helpers

constexpr float BALL_RADIUS = 0.45f;
// Smaller than the 0.45 ball that is drawn, so a graze of its outer 0.05 units does not touch the
// volume.
constexpr float RUNNER_VOLUME_RADIUS = 0.4f;
// Three lanes 1.3 wide reach 1.95 from the middle; the rest leaves 0.15 of road outside each outer
// lane.
constexpr float ROAD_HALF_WIDTH = 2.1f;
constexpr float VERGE_WIDTH = 14.0f;
const glm::vec3 CAMERA_OFFSET{0.0f, 4.2f, -6.5f};     // behind and above the runner, on the rig
const glm::vec3 CAMERA_TARGET{0.0f, 0.5f, 6.0f};      // a little way down the road
constexpr float CAMERA_TURN_TIME = 1.5f;

// The position is local to the parent, so the child follows when the parent moves or turns.
GameObject* Child(Scene& scene, GameObject& parent, std::string name, const glm::vec3& position = glm::vec3(0.0f))
{
    GameObject* child = scene.CreateGameObject(std::move(name), &parent.GetTransform());
    child->GetTransform().SetLocalPosition(position);
    return child;
}

// A key holds a time in seconds, a position and Euler angles in degrees. The two flags say which
// of them the clip drives; with position off, the keys' positions are mere fillers.
AnimationClipPtr Clip(std::string name, bool loop, bool position, bool rotation, std::vector<AnimationClip::Key> keys)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = loop;
    clip->animatesPosition = position;
    clip->animatesRotation = rotation;
    clip->keys = std::move(keys);
    return clip;
}

// Builds one tile about its own centre, so it reaches 10 units each way along z. Boxes are given
// by centre and full size. The two variants differ in road and grass shade, which makes
// neighbouring tiles distinguishable.
MeshPtr GroundTileMesh(bool alternate)
{
    MeshBuilder b;
    const float half = WorldBuilder::GROUND_TILE_LENGTH * 0.5f;
    const Color road = Utils::HexToColor(alternate ? "#E3C995" : "#DDC28C");
    const Color seam = Utils::HexToColor("#B89A66");
    const Color curb = Utils::HexToColor("#F4EEDC");
    const Color grass = Utils::HexToColor(alternate ? "#7CC35A" : "#74BB53");
    // The road's top face lies at y = 0: centre -0.1 plus half of the 0.2 height. The ball's rest
    // height counts on this.
    b.SetColor(road).Box({0.0f, -0.1f, 0.0f}, {2.0f * ROAD_HALF_WIDTH, 0.2f, 2.0f * half});
    // Seams between the lanes (lane centres 1.3 apart) and across the tile's start, so the road reads as moving.
    b.SetColor(seam);
    // 0.65 is half-way between lane centres 1.3 apart. The strips rise 0.01 above the road, so
    // their top faces do not coincide with it and flicker.
    for (float x : {-0.65f, 0.65f}) b.Box({x, 0.005f, 0.0f}, {0.07f, 0.01f, 2.0f * half});
    // Covers z from -10 to -9.9, so the strip stays inside its own tile and does not overlap the
    // one before.
    b.Box({0.0f, 0.005f, -half + 0.05f}, {2.0f * ROAD_HALF_WIDTH, 0.01f, 0.1f});
    b.SetColor(curb);
    // Each curb is centred on the road's edge and spans 2.02 to 2.18 sideways.
    for (float x : {-ROAD_HALF_WIDTH, ROAD_HALF_WIDTH}) b.Box({x, 0.04f, 0.0f}, {0.16f, 0.16f, 2.0f * half});
    b.SetColor(grass).SetShadeJitter(0.05f, alternate ? 3u : 4u);
    // The verge begins where the curb ends: 2.1 + 0.08 = 2.18, with its centre 7 further out at
    // 9.18. Its top lies at -0.02, a little below the road.
    for (float side : {-1.0f, 1.0f})
        b.Box({side * (ROAD_HALF_WIDTH + 0.08f + VERGE_WIDTH * 0.5f), -0.12f, 0.0f}, {VERGE_WIDTH, 0.2f, 2.0f * half});
    return b.BuildShared(alternate ? "GroundTileB" : "GroundTileA");
}

} // namespace

// [SECTION] Runner

GameObject* WorldBuilder::BuildRunner(Scene& scene, MainWorld& world)
{
    // The root object carries the logic and the volume; the visible ball is a child, so rolling
    // and hopping clips move the picture and leave the collider where it is.
    GameObject* runner = scene.CreateGameObject("Character");
    Character* character = runner->AddComponent<Character>();
    Collider* volume = runner->AddComponent<Collider>();
    volume->Shape = Collider::SHAPE::SPHERE;
    // Raised by the ball's radius, so the volume shares the centre of a ball that rests on y = 0.
    volume->Center = {0.0f, BALL_RADIUS, 0.0f};
    volume->Radius = RUNNER_VOLUME_RADIUS;
    volume->IsBody = true;

    // The ball: golden facets, tinted by "_Color" (white at rest, green on a flash).
    GameObject* model = Child(scene, *runner, "CharacterModel", {0.0f, BALL_RADIUS, 0.0f});
    MeshBuilder ball;
    ball.SetColor(Utils::HexToColor("#FFB627")).SetShadeJitter(0.12f, 9).Icosphere(glm::vec3(0.0f), BALL_RADIUS, 1);
    model->AddComponent<MeshRenderer>(ball.BuildShared("Ball"), Material("Lit", Color::White()));
    Animator* animator = model->AddComponent<Animator>();
    // The clips drive the model's local position, so each key has to include this height. A key at
    // zero would sink the ball half into the road.
    const glm::vec3 rest{0.0f, BALL_RADIUS, 0.0f};
    animator->AddState("Idle", Clip("Idle", true, true, true, {{0.0f, rest, {0, 0, 0}}, {1.0f, rest, {0, 0, 0}}}));
    // Rolls forward: a full turn about x every 0.6 s.
    animator->AddState("Run", Clip("Run", true, true, true,
                                   {{0.0f, rest, {0, 0, 0}}, {0.2f, rest, {120, 0, 0}}, {0.4f, rest, {240, 0, 0}},
                                    {0.6f, rest, {360, 0, 0}}}));
    // Peaks 1.15 above rest at 0.35 s while turning once forward. It ends at 360 degrees, which
    // looks the same as the 0 degrees where "Run" begins, so the return shows no jerk.
    animator->AddState("Jump01", Clip("Jump01", false, true, true,
                                      {{0.0f, rest, {0, 0, 0}}, {0.2f, rest + glm::vec3(0, 1.0f, 0), {120, 0, 0}},
                                       {0.35f, rest + glm::vec3(0, 1.15f, 0), {220, 0, 0}}, {0.6f, rest, {360, 0, 0}}}));
    // Spins about z instead of x and stays 1.1 up from 0.2 to 0.4 s. The turn is complete by then,
    // so the descent is straight.
    animator->AddState("Jump02", Clip("Jump02", false, true, true,
                                      {{0.0f, rest, {0, 0, 0}}, {0.2f, rest + glm::vec3(0, 1.1f, 0), {0, 0, 180}},
                                       {0.4f, rest + glm::vec3(0, 1.1f, 0), {0, 0, 360}}, {0.6f, rest, {0, 0, 360}}}));
    // Tips by 25 degrees and settles 0.15 lower. It has no exit transition, unlike the jumps, so
    // leaving it takes another trigger.
    animator->AddState("Dead", Clip("Dead", false, true, true,
                                    {{0.0f, rest, {0, 0, 0}}, {0.3f, rest - glm::vec3(0, 0.15f, 0), {0, 0, 25}}}));
    // The empty source ties the transition to no single state. Trigger and target state share a
    // name, so a new state needs its name in this list to be reachable by trigger.
    for (const char* trigger : {"Idle", "Run", "Dead", "Jump01", "Jump02"})
        animator->AddTransition("", trigger, trigger, 0.08f);
    // The jumps lead back to rolling by themselves; whoever triggers one need not trigger "Run"
    // afterwards.
    animator->AddExitTransition("Jump01", "Run");
    animator->AddExitTransition("Jump02", "Run");

    // A sibling of the model, not its child, so the shield does not roll or hop with the ball's
    // clips.
    GameObject* shield = Child(scene, *runner, "CharacterShield", {0.0f, BALL_RADIUS, 0.0f});
    Material glass("Lit", Color{0.55f, 0.9f, 1.0f, 0.35f});
    glass.Transparent = true;
    // Radius 0.72 clears the 0.45 ball all round. A see-through shell should not darken the road
    // with a solid shadow.
    shield->AddComponent<MeshRenderer>(ProceduralMesh::Icosphere(0.72f, 1, Color::White()), std::move(glass))->CastShadows = false;
    // Starts hidden; the runner gets a pointer to it below and can switch it on.
    shield->SetActive(false);

    // [0] dust behind the rolling ball, [1] the ring of sparks of a flash on the beat.
    GameObject* dust = Child(scene, *runner, "Dust", {0.0f, 0.05f, -0.2f});
    ParticleSystem* trail = dust->AddComponent<ParticleSystem>();
    // 18 particles a second living 0.5 s make about 9 alive at once, well under this limit.
    trail->MaxParticles = 40;
    trail->Looping = true;
    trail->RateOverTime = 18.0f;
    trail->StartLifetime = 0.5f;
    trail->StartSpeed = 0.8f;
    trail->StartSize = 0.14f;
    trail->EndSizeScale = 1.8f;
    trail->StartColor = Color{0.95f, 0.88f, 0.7f, 0.5f};
    // The same colour with zero alpha, so the dust fades without changing its tint.
    trail->EndColor = Color{0.95f, 0.88f, 0.7f, 0.0f};
    trail->Direction = {0.0f, 0.4f, -1.0f};
    trail->SpreadAngle = 35.0f;
    trail->Play();
    GameObject* sparks = Child(scene, *runner, "FlashSparks", {0.0f, BALL_RADIUS, 0.0f});
    ParticleSystem* ring = sparks->AddComponent<ParticleSystem>();
    // Room for three bursts of 14 at once (42), so quick successive flashes can overlap.
    ring->MaxParticles = 48;
    ring->Duration = 0.1f;
    ring->Burst = 14;
    ring->StartLifetime = 0.35f;
    ring->StartSpeed = 3.0f;
    ring->StartSize = 0.12f;
    ring->EndSizeScale = 0.2f;
    ring->StartColor = Color{0.5f, 1.0f, 0.5f, 1.0f};
    ring->EndColor = Color{0.8f, 1.0f, 0.6f, 0.0f};
    ring->Direction = {0.0f, 1.0f, 0.0f};
    ring->SpreadAngle = 100.0f;

    character->CharacterModel = model;
    character->CharacterShield = shield;
    character->ParticlePerfect = {trail, ring};
    // BuildSpawner and AddSessionController read this field, so the runner has to be built before
    // them.
    world.character = character;
    return runner;
}

// [SECTION] Ground

GameObject* WorldBuilder::BuildGround(Scene& scene, MainWorld& world)
{
    GameObject* root = scene.CreateGameObject("Ground");
    Ground* ground = root->AddComponent<Ground>();
    // The two meshes are shared by all tiles; only the objects and renderers are made per tile.
    const MeshPtr tiles[2] = {GroundTileMesh(false), GroundTileMesh(true)};
    for (int i = 0; i < GROUND_TILES; ++i) {
        // Tile 0 starts exactly at WRAP_Z and the tiles lie end to end: centres at WRAP_Z + 10, +
        // 30 and so on to + 190, so the road ends at WRAP_Z + 200.
        const float z = Ground::WRAP_Z + GROUND_TILE_LENGTH * (static_cast<float>(i) + 0.5f);
        GameObject* tile = Child(scene, *root, "GroundTile" + std::to_string(i), {0.0f, 0.0f, z});
        // The alternation needs an even tile count: tile 9 has the second mesh and tile 0 the
        // first, so the pattern also holds where the road wraps round.
        MeshRenderer* renderer = tile->AddComponent<MeshRenderer>(tiles[i % 2], Material("Lit", Color::White()));
        renderer->CastShadows = false;
        ground->Grounds.push_back(tile);
    }
    world.ground = ground;
    return root;
}

// [SECTION] Camera

GameObject* WorldBuilder::BuildCamera(Scene& scene, MainWorld& world)
{
    // The eye and its target hang on this rig, so one rotation about y swings both round the rig's
    // origin and keeps the view's tilt.
    GameObject* rig = scene.CreateGameObject("CameraRig");
    Animator* animator = rig->AddComponent<Animator>();
    const glm::vec3 none{0.0f};
    // Position is not animated in the rig's clips, which leaves the rig's own position to other
    // code.
    animator->AddState("Idle Forward", Clip("Idle Forward", true, false, true, {{0.0f, none, {0, 0, 0}}, {1.0f, none, {0, 0, 0}}}));
    animator->AddState("Idle Backward", Clip("Idle Backward", true, false, true, {{0.0f, none, {0, 180, 0}}, {1.0f, none, {0, 180, 0}}}));
    // Half a turn round the runner, easing in and out; it crosses z = 0 half-way, where the spawner turns the road.
    const float T = CAMERA_TURN_TIME;
    // The keys mirror each other about 90 degrees at 0.75 s: 18 pairs with 162 and 55 with 125, so
    // the turn slows down as gently as it speeds up.
    animator->AddState("Backward", Clip("Backward", false, false, true,
                                        {{0.0f, none, {0, 0, 0}}, {0.2f * T, none, {0, 18, 0}}, {0.35f * T, none, {0, 55, 0}},
                                         {0.5f * T, none, {0, 90, 0}}, {0.65f * T, none, {0, 125, 0}},
                                         {0.8f * T, none, {0, 162, 0}}, {T, none, {0, 180, 0}}}));
    // No blend time is needed: "Backward" starts at the angle of "Idle Forward" and ends at that
    // of "Idle Backward", so the passage through the three shows no jump.
    animator->AddTransition("", "Idle Forward", "Idle Forward", 0.0f);
    animator->AddTransition("", "Idle Backward", "Idle Backward", 0.0f);
    animator->AddTransition("", "Backward", "Backward", 0.0f);
    animator->AddExitTransition("Backward", "Idle Backward");

    GameObject* eye = Child(scene, *rig, "MainCamera", CAMERA_OFFSET);
    eye->SetTag("MainCamera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->FieldOfView = 60.0f;
    camera->FarClip = 160.0f;
    camera->BackgroundColor = Utils::HexToColor("#9FC8F2");
    GameObject* target = Child(scene, *rig, "TargetCamera", CAMERA_TARGET);
    // Needs both children in place first. The eye looks down 3.7 units over a distance of 12.5,
    // about 16 degrees, and keeps that tilt as the rig turns.
    eye->GetTransform().LookAt(target->GetTransform().Position());

    world.cameraRig = rig;
    world.cameraAnimator = animator;
    world.cameraObject = eye;
    world.camera = camera;
    world.targetCamera = &target->GetTransform();
    return rig;
}

// [SECTION] Spawner

GameObject* WorldBuilder::BuildSpawner(Scene& scene, MainWorld& world)
{
    GameObject* object = scene.CreateGameObject("ObjectMgr");
    ObjectMgr* spawner = object->AddComponent<ObjectMgr>();
    spawner->ObstacleTemplates = ObstacleTemplates::MakeAll();
    // These pointers are copied as they stand now, so parts built after the spawner do not reach
    // it; a part left out stays null here.
    spawner->Ground = world.ground;
    spawner->MainAudio = world.mainAudio;
    // The spawner takes the object, not the component, so a world without a runner needs the null
    // test before the pointer is followed.
    spawner->MainCharacter = world.character ? &world.character->GetGameObject() : nullptr;
    spawner->MainCamera = world.cameraObject;
    world.objectMgr = spawner;
    return object;
}

// [SECTION] Session controller

void WorldBuilder::AddSessionController(MainWorld& world)
{
    // GameMgr finds its song source (MainAudio) on its own object at each run set-up.
    GameMgr* session = world.session->AddComponent<GameMgr>();
    // Copies what the earlier builders stored, so it has to run after them. It also requires
    // world.session, which is used above without a test.
    session->MainCamera = world.camera;
    session->TargetCamera = world.targetCamera;
    session->MainCharacter = world.character;
    session->ObjectMgr = world.objectMgr;
    session->MainAudio = world.mainAudio;
}

// [SECTION] Build

MainWorld WorldBuilder::Build(Scene& scene)
{
    MainWorld world;
    // The session's object first: it owns the song's source, which the spawner starts.
    world.session = scene.CreateGameObject("GameMgr");
    world.mainAudio = world.session->AddComponent<AudioSource>();
    // These three fill the fields that the spawner copies, and the spawner fills the one the
    // session controller needs. Their order among themselves is free, but all must come before
    // BuildSpawner.
    BuildCamera(scene, world);
    BuildGround(scene, world);
    BuildRunner(scene, world);
    BuildSpawner(scene, world);
    AddSessionController(world);
    return world;
}
