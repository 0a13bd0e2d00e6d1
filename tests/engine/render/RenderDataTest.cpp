/*
 * Checks data that rendering consumes, without drawing anything: generated meshes, material
 * properties and particle counts. The mesh test walks the triangles of each shape and tests
 * indices, normals, winding and closure with one set of sums. The material test writes properties
 * by name and by index and reads them back. The particle test drives one system through play,
 * simulated time and stop, and its steps build on each other, so a changed time or rate shifts the
 * later counts.
 */
#include <cmath>
#include <string>
#include "common/EngineFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"

TEST(ProceduralMesh, ShapesAreWellFormedClosedAndFaceOutwards)
{
    const Color c{0.5f, 0.4f, 0.3f, 1.0f};
    struct Case { const char* name; MeshPtr mesh; bool convex; };
    const Case CASES[] = {
        {"box", ProceduralMesh::Box({1, 2, 3}, c), true},
        {"icosphere", ProceduralMesh::Icosphere(0.5f, 2, c), true},
        {"cone", ProceduralMesh::Cone(0.5f, 1.0f, 6, c), true},
        {"diamond", ProceduralMesh::Diamond(0.3f, c), true},
        {"ramp", ProceduralMesh::Ramp(1.2f, 1.4f, 0.6f, c), true},
        {"log", ProceduralMesh::Log(1.1f, 0.3f, c, c), false},
        {"rock", ProceduralMesh::Rock(0.5f, {1, 1.4f, 1}, 3, c), false},
        {"meteor", ProceduralMesh::Meteor(0.5f, 7, c, c), false},
        {"animal", ProceduralMesh::Quadruped({}), false},
    };
    for (const Case& k : CASES) {
        SCOPED_TRACE(k.name);
        const Mesh& m = *k.mesh;
        // Four triangles are the fewest that can enclose a volume.
        ASSERT_GT(m.TriangleCount(), 3u);
        ASSERT_EQ(m.normals.size(), m.VertexCount());
        ASSERT_EQ(m.colors.size(), m.VertexCount());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The mean of a convex shape's vertices lies inside it, even when corners are stored
        // several times, so it can serve as the inner point for the outward check below.
        glm::vec3 centroid{0.0f};
        for (const glm::vec3& p : m.positions) centroid += p / static_cast<float>(m.VertexCount());
        // Every surface made of closed parts has area-weighted normals that cancel out.
        glm::vec3 flux{0.0f};
        float area = 0.0f;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
            // It has to be an ASSERT: the lines below index the arrays with these values, and
            // going on with a bad one would read past their end.
            ASSERT_LT(std::max({i0, i1, i2}), m.VertexCount());
            const glm::vec3 a = m.positions[i0], b = m.positions[i1], d = m.positions[i2];
            // Points to the side the winding faces, with a length of twice the triangle's area;
            // hence the halves in the sums below.
            const glm::vec3 cross = glm::cross(b - a, d - a);
            EXPECT_NEAR(glm::length(m.normals[i0]), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(cross, m.normals[i0]), 0.0f);   // the stored normal is the winding's
            flux += cross * 0.5f;
            area += glm::length(cross) * 0.5f;
            if (k.convex) {
                // The face must look away from the inner point. A concave shape can break this
                // with correct faces, so those cases skip it.
                EXPECT_GE(glm::dot(m.normals[i0], (a + b + d) / 3.0f - centroid), -1e-4f);
            }
        }
        // The limit scales with the surface so that shape size does not matter. A 1 by 2 by 3 box
        // without one 2 by 3 face would leave a sum of length 6 against a limit of about 0.016.
        EXPECT_LT(glm::length(flux), 1e-3f * area);
    }
}

TEST(Material, PropertiesByNameAndIndex)
{
    Material m("Lit", Color{1, 1, 1, 1});
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 1, 1, 1}));
    // Reading an unknown name gives a default value for its type: an empty Color, 0 or an empty
    // text.
    EXPECT_EQ(m.GetColor("_Missing"), Color{});
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_TRUE(m.GetTexture("_MainTex").empty());

    m.SetVector("_HSVAAdjust", {0.1f, 0.2f, 0.3f, 0.4f});
    m.SetFloat("_Glow", 2.0f);
    m.SetTexture("_MainTex", "stars");
    // The index is taken before the writes and must still point at "_Color" after them.
    const int index = m.PropertyIndex("_Color");
    const size_t count = m.GetProperties().size();
    m.SetColor("_Color", Color{0, 1, 0, 1});            // in place: no new property
    m.SetColor(index, Color{0, 0.5f, 0, 1});
    EXPECT_EQ(m.GetProperties().size(), count);
    EXPECT_EQ(m.GetColor("_Color"), (Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(m.GetVector("_HSVAAdjust"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), "stars");
    EXPECT_EQ(m.PropertyIndex("_Nothing"), -1);
    // With true as second argument the caller gets a usable index instead of the -1 above.
    EXPECT_GE(m.PropertyIndex("_Emission", true), 0);
}

class ParticleSystemTest : public EngineFixture {};

TEST_F(ParticleSystemTest, BurstsRatesLifetimesAndTheCap)
{
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* object = scene.CreateGameObject("Sparks");
    object->GetTransform().SetLocalPosition({2, 0, 0});
    ParticleSystem* p = object->AddComponent<ParticleSystem>();
    // High enough that only the burst of 80 further down runs into it.
    p->MaxParticles = 50;
    p->Burst = 10;
    p->RateOverTime = 20.0f;
    p->Duration = 1.0f;
    p->StartLifetime = 0.5f;
    p->StartSize = 0.2f;
    p->EndSizeScale = 0.0f;

    p->Play();
    EXPECT_EQ(p->GetParticleCount(), 10u);
    EXPECT_NEAR(p->GetParticles()[0].position.x, 2.0f, 1e-5f);   // born where the system is (world space)
    p->Play();                                                      // already playing: no second burst
    EXPECT_EQ(p->GetParticleCount(), 10u);
    p->Simulate(0.25f);
    // 20 particles a second for 0.25 s add 5 to the burst of 10.
    EXPECT_EQ(p->GetParticleCount(), 15u);
    EXPECT_NEAR(p->GetParticles()[0].size, 0.1f, 1e-5f);           // half its life: half its size
    p->Simulate(0.3f);                                              // the burst dies
    // The burst is now 0.55 s old, past its 0.5 s life. The 5 from the previous step live on and
    // 0.3 s at 20 a second add 6.
    EXPECT_EQ(p->GetParticleCount(), 11u);
    for (int i = 0; i < 10; ++i) p->Simulate(0.1f);
    EXPECT_FALSE(p->IsPlaying());                                   // one cycle, not looping
    // A second is twice the lifetime, so no particle born earlier can outlast it.
    p->Simulate(1.0f);
    EXPECT_FALSE(p->IsAlive());

    p->Burst = 80;
    // The system has finished its cycle, so this Play starts anew and bursts again, unlike the
    // second call above.
    p->Play();
    EXPECT_EQ(p->GetParticleCount(), 50u);                          // never more than MaxParticles
    p->Stop(true);
    EXPECT_EQ(p->GetParticleCount(), 0u);
}
