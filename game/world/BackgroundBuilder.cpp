/*
 * Assembles the background objects under one root and hands back the three parts the caller works
 * with. The camera stands at the same origin as that root but outside it, and the content lies
 * ahead of it along +z: dog at 14, motes at 24, backdrops at 50. Both backdrops share one quad and
 * one position, so just one of them should be active at a time. The components are wired last,
 * once the objects they point to exist.
 */
#include "game/world/BackgroundBuilder.h"

#include <string>
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/Background.h"
#include "game/world/BackgroundBeat.h"
#include "game/world/Dog.h"
#include "game/world/OverrideFog.h"

namespace {
// Sets the layer on each object it makes, children included; an object made without it would not
// be on the layer the background camera draws.
GameObject* Make(Scene& scene, const char* name, Transform* parent, const glm::vec3& localPosition)
{
    GameObject* object = scene.CreateGameObject(name, parent);
    object->SetLayer(Background::LAYER);
    object->GetTransform().SetLocalPosition(localPosition);
    return object;
}

// A unit quad facing the background camera; the app stretches the backdrop materials over the whole view.
MeshPtr Quad()
{
    MeshBuilder builder;
    builder.Quad({-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0});
    return builder.BuildShared("BackdropQuad");
}

// A small blocky dog sitting at the roadside; the head is its own object so it can bob.
void BuildDog(Scene& scene, GameObject& dog)
{
    const Color coat{0.93f, 0.72f, 0.45f, 1.0f}, dark{0.35f, 0.22f, 0.14f, 1.0f};
    MeshBuilder body;
    body.SetShadeJitter(0.06f, 3).SetColor(coat);
    body.Box({0.0f, 0.55f, 0.0f}, {0.55f, 0.5f, 0.9f});
    for (float x : {-0.18f, 0.18f})
        for (float z : {-0.3f, 0.3f}) body.Box({x, 0.17f, z}, {0.14f, 0.34f, 0.14f});
    // SetColor applies to the boxes added after it, so the coat parts come first. The tail lies at
    // +z and the head at -z, which makes the dog face the camera before its 35 degree turn.
    body.SetColor(dark).Box({0.0f, 0.75f, 0.5f}, {0.1f, 0.1f, 0.35f});   // tail
    dog.AddComponent<MeshRenderer>(body.BuildShared("DogBody"), Material("Lit"));
    GameObject* head = Make(scene, "Head", &dog.GetTransform(), {0.0f, 0.95f, -0.5f});
    MeshBuilder face;
    face.SetShadeJitter(0.06f, 5).SetColor(coat);
    face.Box({0.0f, 0.0f, 0.0f}, {0.42f, 0.38f, 0.4f});
    face.SetColor(dark);
    face.Box({0.0f, -0.06f, -0.26f}, {0.18f, 0.16f, 0.14f});                   // snout
    face.Box({-0.16f, 0.24f, 0.05f}, {0.1f, 0.14f, 0.08f});                    // ears
    face.Box({0.16f, 0.24f, 0.05f}, {0.1f, 0.14f, 0.08f});
    head->AddComponent<MeshRenderer>(face.BuildShared("DogHead"), Material("Lit"));
    dog.AddComponent<Dog>()->ObjectHead = &head->GetTransform();
}
}

BackgroundBuilder::Built BackgroundBuilder::Build(Scene& scene)
{
    Built built;
    GameObject* cameraObject = Make(scene, "BGCamera", nullptr, ORIGIN);
    built.camera = cameraObject->AddComponent<Camera>();
    built.camera->FieldOfView = 60.0f;
    cameraObject->AddComponent<OverrideFog>();     // the sky and its motes are never fogged

    GameObject* root = Make(scene, "Background", nullptr, ORIGIN);
    const MeshPtr quad = Quad();

    GameObject* full = Make(scene, "Backdrop", &root->GetTransform(), {0.0f, 0.0f, 50.0f});
    Material stars("Backdrop");
    // Zero means no shift, and gives Background a defined value to read back before the first
    // theme is applied.
    stars.SetVector(Background::HSVA_ADJUST, glm::vec4(0.0f));
    auto* starsRenderer = full->AddComponent<MeshRenderer>(quad, stars);
    starsRenderer->CastShadows = false;

    GameObject* simple = Make(scene, "BackdropSimple", &root->GetTransform(), {0.0f, 0.0f, 50.0f});
    auto* pictureRenderer = simple->AddComponent<MeshRenderer>(quad, Material("Picture"));
    pictureRenderer->CastShadows = false;
    simple->SetActive(false);

    // Soft glowing motes drifting up through the upper sky, a few screen percent across so that their swell on
    // the beat reads at phone size.
    GameObject* motes = Make(scene, "BackdropParticles", &root->GetTransform(), {0.0f, 6.0f, 24.0f});
    auto* particles = motes->AddComponent<ParticleSystem>();
    particles->Looping = true;
    particles->PlayOnAwake = true;
    // Ten motes a second living seven seconds make about 70 at once, which leaves some room under
    // the cap for the burst. Background also sizes its zoom buffers by this maximum.
    particles->MaxParticles = 90;
    particles->Burst = 40;
    particles->Duration = 4.0f;
    particles->RateOverTime = 10.0f;
    particles->StartLifetime = 7.0f;
    particles->StartSpeed = 0.35f;
    particles->SpeedSpread = 0.6f;
    particles->StartSize = 1.1f;
    particles->EndSizeScale = 1.5f;
    particles->StartColor = {1.0f, 0.88f, 0.97f, 0.5f};
    particles->EndColor = {0.85f, 0.8f, 1.0f, 0.0f};
    particles->Direction = {0.0f, 1.0f, 0.0f};
    particles->SpreadAngle = 60.0f;
    particles->ShapeRadius = 14.0f;
    particles->Play();          // it woke when it was added, before these settings

    GameObject* dog = Make(scene, "Dog", &root->GetTransform(), {-3.2f, -6.5f, 14.0f});
    dog->GetTransform().SetLocalEulerAngles({0.0f, 35.0f, 0.0f});
    BuildDog(scene, *dog);
    // Starts hidden along with the simple picture, matching Background's initial full-backdrop
    // state; SetBackground shows it for indices above 4, here just picture 5.
    dog->SetActive(false);

    // Components wake as they are added, so Awake has already run when the fields below are
    // filled. That works because Awake touches just the themes and their timer; code there that
    // read a scene field would find it null.
    Background* background = root->AddComponent<Background>();
    background->mBackground = full;
    background->mBackgroundSimple = simple;
    background->mStars = starsRenderer;
    background->mParticleSystem = particles;
    background->mDog = dog;
    // The position in this list is the index SetBackground takes, so the order must follow the
    // numbers in the names.
    for (int i = 0; i < PICTURE_COUNT; ++i) background->mBackgroundSprites.push_back("Backdrop" + std::to_string(i));
    built.background = background;
    built.beat = root->AddComponent<BackgroundBeat>();
    built.beat->Target = background;
    return built;
}
