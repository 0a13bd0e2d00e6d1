/*
 * Builds small scenes of box and sphere colliders and checks which pairs overlap and which enter
 * events a physics step sends. The fixture loads a fresh scene and drops remembered contacts
 * before each test, because the contact list is static state shared by the tests. The first test
 * asks a collider directly whether it overlaps another; the others place volumes, call
 * Physics::Step and read the names that the recording components collected. Contacts are compared
 * from one step to the next, so the number and order of the steps are part of what is tested.
 */
#include <string>
#include <vector>
#include "common/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// Logs names in arrival order and keeps duplicates, so a test can check both the order and the
// number of enter events.
struct Contacts : Component {
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override { seen.push_back(other.GetGameObject().GetName()); }
};

// Switches a named volume off when it meets the runner: what a jump over a ramp does to the rest of its log.
struct SwitchOff : Component {
    // Left null, the component only records.
    Collider* victim = nullptr;
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override
    {
        seen.push_back(other.GetGameObject().GetName());
        // This runs while Physics::Step is still handing out events, so the victim can go off
        // after its overlap was there but before its own event is sent.
        if (victim) victim->SetEnabled(false);
    }
};

class PhysicsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Physics::ForgetContacts();
        mScene = &SceneManager::LoadScene("Main");
    }

    Collider* Box(const char* name, glm::vec3 at, glm::vec3 size, bool body = false)
    {
        GameObject* o = mScene->CreateGameObject(name);
        o->GetTransform().SetLocalPosition(at);
        Collider* c = o->AddComponent<Collider>();
        c->Size = size;
        c->IsBody = body;
        return c;
    }
    Collider* Sphere(const char* name, glm::vec3 at, float radius, bool body = false)
    {
        // The box size of 1 stays on the collider; the shape set next decides that Radius counts.
        Collider* c = Box(name, at, glm::vec3(1.0f), body);
        c->Shape = Collider::SHAPE::SPHERE;
        c->Radius = radius;
        return c;
    }

    Scene* mScene = nullptr;
};

} // namespace

TEST_F(PhysicsTest, ShapesOverlapByTheirWorldTransformScaleIncluded)
{
    Collider* a = Sphere("a", {0, 0, 0}, 0.5f);
    Collider* b = Box("b", {0, 0, 0}, {1, 1, 1});
    struct Case { const char* name; Collider::SHAPE bShape; glm::vec3 at; glm::vec3 euler; glm::vec3 scale; bool overlap; };
    // Collider a is a sphere of radius 0.5 at the origin. By a face at 0.99 the gap to its centre
    // is 0.99 - 0.5 = 0.49, a hit. Off the corner it is 0.4 on two axes, about 0.57, a miss that a
    // test of bounding boxes would call a hit. Turned by 45 degrees the box reaches 0.707 towards
    // the sphere, leaving 0.34. Scaled by 3.1 it reaches 1.55, leaving 0.45.
    const Case CASES[] = {
        {"spheres touching", Collider::SHAPE::SPHERE, {0.99f, 0, 0}, {}, {1, 1, 1}, true},
        {"spheres apart", Collider::SHAPE::SPHERE, {1.01f, 0, 0}, {}, {1, 1, 1}, false},
        {"sphere by a box face", Collider::SHAPE::BOX, {0.99f, 0, 0}, {}, {1, 1, 1}, true},
        {"sphere off a box corner", Collider::SHAPE::BOX, {0.9f, 0.9f, 0}, {}, {1, 1, 1}, false},
        {"sphere off a box face", Collider::SHAPE::BOX, {1.05f, 0, 0}, {}, {1, 1, 1}, false},
        {"box turned to point an edge at the sphere", Collider::SHAPE::BOX, {1.05f, 0, 0}, {0, 0, 45}, {1, 1, 1}, true},
        {"scaled box reaches", Collider::SHAPE::BOX, {2.0f, 0, 0}, {}, {3.1f, 1, 1}, true},
        {"flat box misses", Collider::SHAPE::BOX, {0, 0.6f, 0}, {}, {1, 0.1f, 1}, false},
        {"scaled sphere reaches", Collider::SHAPE::SPHERE, {2.0f, 0, 0}, {}, {3.1f, 1, 1}, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        b->Shape = c.bShape;
        // b was made by Box, so its radius has to be set before the sphere cases can rely on 0.5.
        b->Radius = 0.5f;
        b->GetTransform().SetLocalPosition(c.at);
        b->GetTransform().SetLocalEulerAngles(c.euler);
        b->GetTransform().SetLocalScale(c.scale);
        EXPECT_EQ(a->Overlaps(*b), c.overlap);
    }

    // Two bars crossed at right angles, one above the other.
    a->Shape = Collider::SHAPE::BOX;
    a->Size = {4.0f, 0.2f, 0.2f};
    b->Shape = Collider::SHAPE::BOX;
    // The last case left b with a scale of 3.1 on x, which would lengthen the bar.
    b->GetTransform().SetLocalScale({1, 1, 1});
    b->GetTransform().SetLocalEulerAngles({0, 90, 0});
    // The turn about y lays this bar along z while a lies along x. Each is 0.1 thick on either
    // side of its centre, so they meet below a height difference of 0.2: 0.25 misses and 0.15
    // hits.
    b->Size = {4.0f, 0.2f, 0.2f};
    b->GetTransform().SetLocalPosition({0, 0.25f, 0});
    EXPECT_FALSE(a->Overlaps(*b));
    b->GetTransform().SetLocalPosition({0, 0.15f, 0});
    EXPECT_TRUE(a->Overlaps(*b));
}

TEST_F(PhysicsTest, EnterReachesBothObjectsOncePerOverlapAndAgainAfterSeparating)
{
    Collider* runner = Sphere("runner", {0, 0, 5}, 0.4f, true);
    Collider* log = Box("log", {0, 0, 0}, {1, 0.5f, 0.5f});
    Contacts* runnerSeen = runner->GetGameObject().AddComponent<Contacts>();
    Contacts* logSeen = log->GetGameObject().AddComponent<Contacts>();
    // The runner's radius of 0.4 plus half the log's depth, 0.25, gives contact below 0.65. The
    // step at 0.6 enters, the next three stay inside and add nothing, 2.0 separates, and the last
    // 0.0 enters again.
    for (float z : {5.0f, 0.6f, 0.3f, 0.0f, -0.3f, 2.0f, 0.0f}) {
        runner->GetTransform().SetLocalPosition({0, 0, z});
        Physics::Step();
    }
    EXPECT_EQ(runnerSeen->seen, (std::vector<std::string>{"log", "log"}));
    EXPECT_EQ(logSeen->seen, (std::vector<std::string>{"runner", "runner"}));
    EXPECT_EQ(Physics::ContactCount(), 1u);
}

TEST_F(PhysicsTest, OnlyEnabledActiveVolumesWithABodyMeet)
{
    Collider* runner = Sphere("runner", {0, 0, 0}, 0.4f, true);
    Contacts* seen = runner->GetGameObject().AddComponent<Contacts>();
    Collider* off = Box("off", {0, 0, 0}, {1, 1, 1});
    Collider* hidden = Box("hidden", {0, 0, 0}, {1, 1, 1});
    Collider* scenery = Box("scenery", {5, 0, 0}, {1, 1, 1});
    Contacts* scenerySeen = scenery->GetGameObject().AddComponent<Contacts>();
    Box("more scenery", {5, 0, 0}, {1, 1, 1});            // overlaps the scenery, but neither is a body
    off->SetEnabled(false);
    hidden->GetGameObject().SetActive(false);
    Physics::Step();
    EXPECT_TRUE(seen->seen.empty());
    EXPECT_TRUE(scenerySeen->seen.empty());

    off->SetEnabled(true);                                 // switched on while overlapping: a new contact
    Physics::Step();
    EXPECT_EQ(seen->seen, (std::vector<std::string>{"off"}));
    off->SetEnabled(false);
    // This step sees the pair apart, which is what makes the next switching on a second entry for
    // "off".
    Physics::Step();
    off->SetEnabled(true);
    hidden->GetGameObject().SetActive(true);
    Physics::Step();
    EXPECT_EQ(seen->seen, (std::vector<std::string>{"off", "off", "hidden"}));
}

// Ramp and log both overlap the runner in the one step. The expected result relies on the ramp,
// created first, being reported first: its event switches the log off, and the log's must then be
// dropped.
TEST_F(PhysicsTest, AVolumeSwitchedOffByAHandlerIsNotReportedInTheSameStep)
{
    Collider* runner = Sphere("runner", {0, 0, 0}, 0.4f, true);
    Collider* ramp = Box("ramp", {0, 0, 0}, {1, 1, 1});
    Collider* log = Box("log", {0, 0, 0}, {1, 1, 1});
    SwitchOff* handler = runner->GetGameObject().AddComponent<SwitchOff>();
    handler->victim = log;
    (void)ramp;
    Physics::Step();
    EXPECT_EQ(handler->seen, (std::vector<std::string>{"ramp"}));
}
