// ObstacleTemplates — see the header. Sizes are chosen against the lanes: lane centres are 1.3 apart and the
// runner's volume has a radius of 0.4, so a deadly volume at most 1.0 wide on its lane never reaches a runner
// standing on a neighbouring lane.
//
// Index: [SECTION] Meshes  [SECTION] Parts  [SECTION] Templates
#include "game/world/ObstacleTemplates.h"

#include <string>
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "game/core/Utils.h"
#include "game/world/Obstacle.h"

namespace {

// [SECTION] Meshes

struct Palette {
    // Far from the eye a model is told apart by colour alone, so a change here shows on every mesh
    // built from that entry: stone colours both stone01 and the boulder.
    Color bark = Utils::HexToColor("#7A4E2D");
    Color wood = Utils::HexToColor("#D9B27C");
    Color ramp = Utils::HexToColor("#E4572E");       // far from the road's sand: the way over reads at a glance
    Color stone = Utils::HexToColor("#8C8F94");
    Color stoneDark = Utils::HexToColor("#6E7176");
    Color bear = Utils::HexToColor("#3B2A20");
    Color bearBelly = Utils::HexToColor("#5A4233");
    Color deer = Utils::HexToColor("#C8955C");
    Color deerBelly = Utils::HexToColor("#EAD2AC");
    Color horn = Utils::HexToColor("#4A3426");
    Color meteorCrust = Utils::HexToColor("#4A2A22");
    Color meteorGlow = Utils::HexToColor("#FF8A1E");
    Color diamond = Utils::HexToColor("#3FE6FF");
};

// The palette is made on the first call and the same object is returned afterwards, so the
// reference stays good for the rest of the program's run.
const Palette& Colors()
{
    static const Palette palette;
    return palette;
}

// One shared handle for each model. Bear and deer serve two obstacle types apiece, standing and
// running; the templates turn the model instead of building a second mesh.
struct Meshes {
    MeshPtr log, jumpLog, ramp, stone01, stone02, stone03, boulder, bear, deer, meteor, diamond;
};

// Joins three overlapping lumps into one mesh, so the cluster needs a single MeshRenderer. Colour
// and shade jitter are set on the builder ahead of each lump they are meant for.
MeshPtr StoneCluster()
{
    const Palette& c = Colors();
    MeshBuilder b;
    b.SetColor(c.stoneDark).SetShadeJitter(0.15f, 21).Icosphere({-0.22f, 0.2f, 0.05f}, 0.3f, 1, 0.25f, 21);
    b.SetColor(c.stone).SetShadeJitter(0.15f, 22).Icosphere({0.2f, 0.24f, -0.05f}, 0.34f, 1, 0.25f, 22);
    b.SetColor(c.stone).SetShadeJitter(0.15f, 23).Icosphere({0.02f, 0.14f, 0.22f}, 0.2f, 0, 0.2f, 23);
    return b.BuildShared("StoneCluster");
}

const Meshes& GetMeshes()
{
    // The lambda runs once, on the first call, which comes from inside a template and not from
    // Make or MakeAll. The first obstacle made therefore pays for building all the meshes, and
    // later ones only copy handles.
    static const Meshes meshes = [] {
        const Palette& c = Colors();
        Meshes m;
        m.log = ProceduralMesh::Log(1.1f, 0.28f, c.bark, c.wood);
        m.jumpLog = ProceduralMesh::Log(4.4f, 0.3f, c.bark, c.wood);
        m.ramp = ProceduralMesh::Ramp(1.2f, 1.4f, 0.65f, c.ramp);
        m.stone01 = ProceduralMesh::Rock(0.48f, {1.0f, 0.85f, 0.9f}, 7, c.stone);
        m.stone02 = ProceduralMesh::Rock(0.42f, {0.85f, 1.55f, 0.8f}, 13, c.stoneDark);
        m.stone03 = StoneCluster();
        m.boulder = ProceduralMesh::Rock(0.45f, {1.0f, 1.0f, 1.0f}, 17, c.stone);
        ProceduralMesh::QuadrupedShape bear;
        bear.body = {0.75f, 0.65f, 1.15f};
        bear.legLength = 0.38f;
        bear.legThickness = 0.2f;
        bear.headSize = 0.46f;
        bear.neckRise = 0.12f;
        bear.snout = 0.2f;
        bear.coat = c.bear;
        bear.belly = c.bearBelly;
        bear.detail = Utils::HexToColor("#1A120D");
        m.bear = ProceduralMesh::Quadruped(bear);
        ProceduralMesh::QuadrupedShape deer;
        deer.body = {0.42f, 0.45f, 0.95f};
        deer.legLength = 0.62f;
        deer.legThickness = 0.1f;
        deer.headSize = 0.3f;
        deer.neckRise = 0.38f;
        deer.earSize = 0.1f;
        deer.antlers = 0.4f;
        deer.snout = 0.14f;
        deer.coat = c.deer;
        deer.belly = c.deerBelly;
        deer.detail = c.horn;
        m.deer = ProceduralMesh::Quadruped(deer);
        m.meteor = ProceduralMesh::Meteor(0.5f, 29, c.meteorCrust, c.meteorGlow);
        m.diamond = ProceduralMesh::Diamond(0.32f, c.diamond);
        return m;
    }();
    return meshes;
}

// [SECTION] Parts

GameObject* Child(GameObject& parent, std::string name, const glm::vec3& position = glm::vec3(0.0f))
{
    // The new object belongs to the parent's scene and hangs under its transform, so the position
    // is relative to the parent and the child moves along with it.
    GameObject* child = parent.GetScene().CreateGameObject(std::move(name), &parent.GetTransform());
    child->GetTransform().SetLocalPosition(position);
    return child;
}

MeshRenderer* AddModel(GameObject& object, const MeshPtr& mesh, const Color& emission = Color{})
{
    Material material("Lit", Color::White());
    // The alpha of the emission colour acts as a switch: above zero the glow is set, otherwise the
    // material keeps the emission it came with.
    if (emission.a > 0.0f) material.SetColor("_EmissionColor", emission);
    return object.AddComponent<MeshRenderer>(mesh, std::move(material));
}

// The volume sits on a child of its own because the tag belongs to the object: that is how a jump
// log can carry a deadly and a jump volume at once. Centre and size are in the parent's space, as
// the child stays at its origin.
Collider* AddBox(GameObject& parent, std::string_view tag, const glm::vec3& center, const glm::vec3& size)
{
    GameObject* volume = Child(parent, "Volume");
    volume->SetTag(std::string(tag));
    Collider* c = volume->AddComponent<Collider>();
    c->Shape = Collider::SHAPE::BOX;
    c->Center = center;
    c->Size = size;
    return c;
}

Collider* AddSphere(GameObject& parent, std::string_view tag, const glm::vec3& center, float radius)
{
    GameObject* volume = Child(parent, "Volume");
    volume->SetTag(std::string(tag));
    Collider* c = volume->AddComponent<Collider>();
    c->Shape = Collider::SHAPE::SPHERE;
    c->Center = center;
    c->Radius = radius;
    return c;
}

AnimationClipPtr Clip(std::string name, bool loop, std::vector<AnimationClip::Key> keys)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = loop;
    clip->keys = std::move(keys);
    return clip;
}

// The animals' gaits: a bob and a nod of the model, an alarmed rear-up when the runner comes close.
void AddAnimalAnimator(GameObject& model, const glm::vec3& rest, float yaw)
{
    // The clips drive the model child and not the obstacle itself, so a gait never disturbs the
    // obstacle's own position on the road. Each key repeats the rest position and yaw, so an
    // animal keeps its facing while it bobs.
    Animator* a = model.AddComponent<Animator>();
    const glm::vec3 up = rest + glm::vec3(0.0f, 0.06f, 0.0f);
    a->AddState("Idle", Clip("Idle", true, {{0.0f, rest, {0, yaw, 0}}, {1.0f, rest, {0, yaw, 0}}}));
    // First and last keys are equal, so the half-second cycle repeats without a jump; Run closes
    // its 0.3 second cycle the same way.
    a->AddState("Walk", Clip("Walk", true, {{0.0f, rest, {0, yaw, 2}}, {0.25f, up, {0, yaw, -2}}, {0.5f, rest, {0, yaw, 2}}}));
    a->AddState("Run", Clip("Run", true, {{0.0f, rest, {3, yaw, 0}}, {0.15f, rest + glm::vec3(0, 0.14f, 0), {-3, yaw, 0}},
                                          {0.3f, rest, {3, yaw, 0}}}));
    a->AddState("Scary", Clip("Scary", true, {{0.0f, rest, {0, yaw, 0}}, {0.15f, up, {-18, yaw, 0}},
                                              {0.45f, up, {-14, yaw, 0}}, {0.75f, up, {-18, yaw, 0}}}));
    // Each trigger has the same name as its state, so the gait stored in AnimationName must be
    // spelled exactly like one of these four.
    for (const char* trigger : {"Idle", "Walk", "Run", "Scary"}) a->AddTransition("", trigger, trigger, 0.12f);
}

ParticleSystem* AddTrail(GameObject& parent, const Color& from, const Color& to, float rate, float size, float life)
{
    GameObject* holder = Child(parent, "Trail");
    ParticleSystem* p = holder->AddComponent<ParticleSystem>();
    // Plenty for both users: particles alive are about rate times lifetime, 40 x 0.6 = 24 for the
    // meteor and 8 x 0.5 = 4 for the diamond.
    p->MaxParticles = 96;
    p->Looping = true;
    p->Duration = 1.0f;
    p->RateOverTime = rate;
    p->StartLifetime = life;
    p->StartSpeed = 0.4f;
    p->StartSize = size;
    p->EndSizeScale = 0.2f;
    p->StartColor = from;
    p->EndColor = to;
    p->ShapeRadius = 0.25f;
    // Particles stay where they were emitted while the obstacle moves on, which is what draws the
    // streak behind it.
    p->WorldSpace = true;
    return p;
}

// [SECTION] Templates

void BuildLog(GameObject& o)
{
    GameObject* model = Child(o, "Model");
    AddModel(*model, GetMeshes().log);
    // Centre 0.28 and height 0.56 put the box from the ground to 0.56. Its side lies at 0.5, while
    // a runner on the next lane reaches in to 1.3 - 0.4 = 0.9, leaving 0.4 between them.
    AddBox(o, ObstacleTemplates::TAG_DIE, {0.0f, 0.28f, 0.0f}, {1.0f, 0.56f, 0.56f});
}

void BuildStone(GameObject& o, const MeshPtr& mesh, const glm::vec3& center, const glm::vec3& size)
{
    GameObject* model = Child(o, "Model");
    AddModel(*model, mesh);
    AddBox(o, ObstacleTemplates::TAG_DIE, center, size);
}

// Expects the Obstacle component to be on the object already, since it is looked up and used at
// once. The volume hangs under the object and not under the turned model, so its size must be
// given for the animal as it finally stands, yaw included.
void BuildAnimal(GameObject& o, const MeshPtr& mesh, float yaw, const char* gait, const glm::vec3& volumeCenter,
            const glm::vec3& volumeSize)
{
    GameObject* model = Child(o, "Model");
    model->GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    AddModel(*model, mesh);
    AddAnimalAnimator(*model, glm::vec3(0.0f), yaw);
    o.GetComponent<Obstacle>()->AnimationName = gait;
    AddBox(o, ObstacleTemplates::TAG_DIE, volumeCenter, volumeSize);
}

void BuildRollingStone(GameObject& o)
{
    // The stone is placed by its centre (about 0.5 up) and turned about it, so the model is centred on the object.
    GameObject* model = Child(o, "Model", {0.0f, -0.45f * 0.85f, 0.0f});
    AddModel(*model, GetMeshes().boulder);
    // A sphere around the object's own centre covers the same space however far the stone has
    // rolled.
    AddSphere(o, ObstacleTemplates::TAG_DIE, glm::vec3(0.0f), 0.45f);
}

void BuildJumpLog(GameObject& o, Obstacle& obstacle)
{
    // The ramp lies on the runner's side of the log and reaches further towards the runner than the log's deadly
    // volume, so a runner on the ramp's lane always meets the ramp first; made first, it is also reported first
    // should both be met in one step.
    GameObject* ramp = Child(o, "Ramp", {0.0f, 0.0f, -0.75f});
    AddModel(*ramp, GetMeshes().ramp);
    // Along the road the box spans -0.75 - 1.0 = -1.75 to 0.25, against -0.25 to 0.25 for the log,
    // so the ramp is met 1.5 earlier. Moving or shortening either box must keep that lead.
    AddBox(*ramp, ObstacleTemplates::TAG_JUMP, {0.0f, 0.5f, 0.0f}, {1.2f, 1.0f, 2.0f});
    // The obstacle needs the ramp by itself because it shifts to the note's lane while the log
    // stays across the whole road.
    obstacle.ObjectJump = ramp;
    GameObject* log = Child(o, "Log");
    AddModel(*log, GetMeshes().jumpLog);
    // Half the width is 2.3, and a runner on an outer lane reaches out to 1.3 + 0.4 = 1.7, so no
    // lane leads round the log.
    AddBox(*log, ObstacleTemplates::TAG_DIE, {0.0f, 0.3f, 0.0f}, {4.6f, 0.6f, 0.5f});
}

void BuildMeteor(GameObject& o, Obstacle& obstacle)
{
    const Palette& c = Colors();
    GameObject* model = Child(o, "Model");
    AddModel(*model, GetMeshes().meteor, Color{1.0f, 0.45f, 0.1f, 1.0f});
    AddTrail(o, Color{1.0f, 0.75f, 0.3f, 0.9f}, Color{0.6f, 0.1f, 0.05f, 0.0f}, 40.0f, 0.35f, 0.6f);
    AddSphere(o, ObstacleTemplates::TAG_DIE, glm::vec3(0.0f), 0.45f);
    // The impact lives beside the meteor, not under it: showing the meteor plays every effect under it, and the
    // impact must wait for the landing.
    GameObject* impact = o.GetScene().CreateGameObject("MeteorImpact", o.GetTransform().GetParent());
    // As a sibling, the effect neither moves nor hides with the meteor; the obstacle reaches it
    // only through the pointer stored at the end.
    ParticleSystem* p = impact->AddComponent<ParticleSystem>();
    p->MaxParticles = 48;
    p->Duration = 0.2f;
    // The burst of 36 must stay within the 48 of MaxParticles to come out whole.
    p->Burst = 36;
    p->StartLifetime = 0.7f;
    p->StartSpeed = 4.5f;
    p->SpeedSpread = 0.5f;
    p->StartSize = 0.3f;
    p->EndSizeScale = 0.1f;
    p->StartColor = c.meteorGlow;
    p->EndColor = Color{0.3f, 0.3f, 0.3f, 0.0f};
    p->Direction = {0.0f, 1.0f, 0.0f};
    p->SpreadAngle = 75.0f;
    // A spark thrown straight up at 4.5 rises for 4.5 / 9 = 0.5 seconds, to about 1.1, then falls
    // for the last 0.2 of its 0.7 second life.
    p->Gravity = {0.0f, -9.0f, 0.0f};
    obstacle.ParticleExplosion = p;
}

void BuildDiamond(GameObject& o)
{
    GameObject* model = Child(o, "Model", {0.0f, 0.7f, 0.0f});
    AddModel(*model, GetMeshes().diamond, Color{0.1f, 0.45f, 0.55f, 1.0f});
    ParticleSystem* sparkle = AddTrail(o, Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{0.5f, 0.95f, 1.0f, 0.0f}, 8.0f, 0.3f, 0.5f);
    sparkle->GetGameObject().SetName("Sparkle");       // the app draws a "Sparkle" system as four-point glints
    // AddTrail leaves its holder at the object's origin, on the ground, so it is raised to the
    // diamond's height.
    sparkle->GetTransform().SetLocalPosition({0.0f, 0.7f, 0.0f});
    sparkle->StartSpeed = 0.6f;
    // The tag, not the shape, makes this volume a pick-up. It spans from the ground to 1.4, with
    // the diamond at its middle.
    AddBox(o, ObstacleTemplates::TAG_COLLECTIBLE, {0.0f, 0.7f, 0.0f}, {0.7f, 1.4f, 0.6f});
}

} // namespace

// Nothing is built here: the returned function keeps its own copy of the type and does the work
// when it is run on an object.
Scene::Template ObstacleTemplates::Make(ObstacleType type)
{
    return [type](GameObject& o) {
        // Added before the switch because the builders rely on it: BuildAnimal looks it up, and
        // the jump log and meteor store pointers in it.
        Obstacle* obstacle = o.AddComponent<Obstacle>();
        obstacle->Setup(type);
        const Meshes& m = GetMeshes();
        switch (type) {
        case ObstacleType::SINGLE_LOG: BuildLog(o); break;
        case ObstacleType::SINGLE_STONE01: BuildStone(o, m.stone01, {0, 0.4f, 0}, {0.9f, 0.8f, 0.8f}); break;
        case ObstacleType::SINGLE_STONE02: BuildStone(o, m.stone02, {0, 0.62f, 0}, {0.75f, 1.25f, 0.7f}); break;
        case ObstacleType::SINGLE_STONE03: BuildStone(o, m.stone03, {0, 0.25f, 0}, {1.0f, 0.5f, 0.8f}); break;
        // Standing bears face the runner (-z); deer stand side-on, facing where they walk in from.
        case ObstacleType::SINGLE_BEAR: BuildAnimal(o, m.bear, 0.0f, "Walk", {0, 0.6f, 0}, {0.9f, 1.2f, 1.2f}); break;
        // Side-on, the deer's length lies across the road, so the box is 1.0 wide and 0.5 deep;
        // the running deer below swaps the two.
        case ObstacleType::SINGLE_DEER: BuildAnimal(o, m.deer, -90.0f, "Walk", {0, 0.7f, 0}, {1.0f, 1.4f, 0.5f}); break;
        case ObstacleType::RUNNING_STONE: BuildRollingStone(o); break;
        // Running animals come only after the camera's turn, from behind: they face +z.
        case ObstacleType::RUNNING_BEAR: BuildAnimal(o, m.bear, 180.0f, "Run", {0, 0.6f, 0}, {0.9f, 1.2f, 1.2f}); break;
        case ObstacleType::RUNNING_DEER: BuildAnimal(o, m.deer, 180.0f, "Run", {0, 0.7f, 0}, {0.5f, 1.4f, 1.0f}); break;
        case ObstacleType::JUMP_LOG: BuildJumpLog(o, *obstacle); break;
        case ObstacleType::DROP_METEOR: BuildMeteor(o, *obstacle); break;
        case ObstacleType::COLLECTIBLE_DIAMOND: BuildDiamond(o); break;
        }
    };
}

std::array<Scene::Template, OBSTACLE_TYPE_COUNT> ObstacleTemplates::MakeAll()
{
    std::array<Scene::Template, OBSTACLE_TYPE_COUNT> all;
    // The position in the array is the numeric value of the type, so the enum must run from 0 to
    // OBSTACLE_TYPE_COUNT - 1 without gaps.
    for (int i = 0; i < OBSTACLE_TYPE_COUNT; ++i) all[static_cast<size_t>(i)] = Make(static_cast<ObstacleType>(i));
    return all;
}
