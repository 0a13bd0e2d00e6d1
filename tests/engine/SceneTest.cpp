/*
 * Checks how objects and components live in a scene: the order of their callbacks, activation
 * through parents, lookups, scene loads and transforms. A recording component appends its tag and
 * the callback's name to one shared list, which the fixture empties before each test. Some
 * callbacks come directly from the call that causes them, others only from a driven frame, so the
 * tests look at the list before and after running one.
 */
#include <string>
#include <vector>
#include "common/EngineFixture.h"

namespace {

std::vector<std::string> gCalls;

// The tag tells several recorders apart in the shared list, as in "old.OnDestroy" beside
// "new.Update".
struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Awake() override { gCalls.push_back(tag + ".Awake"); }
    void OnEnable() override { gCalls.push_back(tag + ".OnEnable"); }
    void Start() override { gCalls.push_back(tag + ".Start"); }
    void Update() override { gCalls.push_back(tag + ".Update"); }
    void LateUpdate() override { gCalls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag + ".OnDestroy"); }
};

// Has no behaviour; it is there to be looked up by its type.
struct Other : Component {};

class SceneTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        gCalls.clear();
    }
};

} // namespace

TEST_F(SceneTest, LifeCycleRunsInOrderAndDestructionWaitsForTheEndOfTheFrame)
{
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* object = scene.CreateGameObject("Thing");
    object->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes
    // just before the first Update.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    mDriver.RunFrame(0.016f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));

    gCalls.clear();
    scene.Destroy(object);
    // Destroy only marks the object. Lookups stop finding it at once, but the pointer stays usable
    // until the end of the frame.
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(scene.Find("Thing"), nullptr);
    EXPECT_TRUE(gCalls.empty());
    mDriver.RunFrame(0.016f);
    // Marked objects get no more updates; they go at the end of the frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, InactiveObjectsWakeOnFirstActivationAndChildrenFollowTheirParent)
{
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", &parent->GetTransform());
    // The child's own flag stays on, yet it counts as inactive under an inactive parent. The
    // component added next is therefore not even woken.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->IsActiveInHierarchy());

    mDriver.RunFrame(0.016f);
    EXPECT_TRUE(gCalls.empty());

    parent->SetActive(true);
    // Awake was put off until now and runs only this once; later activations would bring OnEnable
    // alone.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable"}));
    gCalls.clear();

    child->SetActive(false);     // its own flag off: the parent's activation leaves it alone
    parent->SetActive(true);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SceneTest, FindsByNameAndTypeAndInstantiatesTemplates)
{
    Scene& scene = SceneManager::LoadScene("Main");
    // A template fills in an object the scene has already made. It may add children too, and they
    // go under that object through its transform.
    const Scene::Template withRecorder = [](GameObject& o) {
        o.AddComponent<Recorder>("t");
        o.GetScene().CreateGameObject("Part", &o.GetTransform())->AddComponent<Other>();
    };
    GameObject* a = scene.Instantiate(withRecorder, nullptr, "A");
    GameObject* b = scene.Instantiate(withRecorder, nullptr, "B");
    ASSERT_NE(a, b);
    EXPECT_EQ(scene.Find("B"), b);
    EXPECT_NE(a->GetTransform().Find("Part"), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Other>(), nullptr);
    // Both objects carry a Recorder, and the search answers with the one made first. Once that one
    // is inactive the search passes over it, unless inactive objects are asked for.
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());

    a->SetActive(false);
    // Name lookups follow the same rule: an inactive object is found only when the second argument
    // asks for it.
    EXPECT_EQ(scene.Find("A"), nullptr);
    EXPECT_EQ(scene.Find("A", true), a);
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(true), a->GetComponent<Recorder>());
}

TEST_F(SceneTest, PersistentObjectsSurviveASceneLoad)
{
    Scene& first = SceneManager::LoadScene("Splash");
    GameObject* keeper = first.CreateGameObject("Keeper");
    first.CreateGameObject("Child", &keeper->GetTransform())->AddComponent<Recorder>("k");
    first.CreateGameObject("Loser")->AddComponent<Recorder>("l");
    // Only the parent is named here; its child has to survive along with it.
    SceneManager::DontDestroyOnLoad(*keeper);
    gCalls.clear();

    SceneManager::LoadScene("Main");
    mDriver.RunFrame(0.016f);
    EXPECT_NE(SceneManager::Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::Find("Loser"), nullptr);
    EXPECT_NE(SceneManager::Find("Keeper")->GetTransform().Find("Child"), nullptr);
    // The object left behind is destroyed exactly once. The surviving child is updated once in the
    // frame, so it was neither dropped nor registered twice.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "l.OnDestroy"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "k.Update"), 1);
}

TEST_F(SceneTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed)
{
    SceneManager::LoadScene("Splash").CreateGameObject("Old")->AddComponent<Recorder>("old");
    int builds = 0;
    // The callback fills the new scene. It captures by reference and runs in a later frame, so
    // what it uses must still exist then.
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync("Main", [&](Scene& scene) {
        ++builds;
        scene.CreateGameObject("New")->AddComponent<Recorder>("new");
    });
    EXPECT_FLOAT_EQ(load->GetProgress(), 0.0f);
    for (int frame = 0; frame < 5; ++frame) mDriver.RunFrame(0.016f);
    // Nothing in this test has allowed activation yet, so a load starts out held. However many
    // frames pass, progress stops at LOADED_PROGRESS and the old scene stays in place.
    EXPECT_FLOAT_EQ(load->GetProgress(), AsyncOperation::LOADED_PROGRESS);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(builds, 0);                                  // nothing of the new scene runs behind the old one
    EXPECT_NE(SceneManager::Find("Old"), nullptr);

    load->AllowSceneActivation = true;
    // Cleared after the waiting frames, so the counts below cover only the frame of the switch.
    gCalls.clear();
    mDriver.RunFrame(0.016f);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->GetProgress(), 1.0f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(SceneManager::Find("Old"), nullptr);
    ASSERT_NE(load->GetScene(), nullptr);
    EXPECT_EQ(load->GetScene()->GetName(), "Main");
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "new.Update"), 1);   // runs in the frame it activates
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "old.OnDestroy"), 1);
}

TEST_F(SceneTest, TransformComposesParentsAndProjectsThroughTheCamera)
{
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->GetTransform().SetLocalPosition({1, 2, 3});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = scene.CreateGameObject("Child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its position: 1 + 2 × 1 = 3.
    EXPECT_NEAR(child->GetTransform().Position().x, 3.0f, 1e-5f);
    child->GetTransform().SetPosition({0, 0, 0});
    // Setting a world position works back through the parent: (0 - 3) / 2 = -1.5.
    EXPECT_NEAR(child->GetTransform().LocalPosition().z, -1.5f, 1e-5f);

    // The screen size fixes the centre used below: half of 1080 × 1920 is (540, 960).
    Screen::SetSize(1080, 1920);
    GameObject* eye = scene.CreateGameObject("Eye");
    // The tag is what makes Camera::Main find this camera. It stands unrotated at the origin, so
    // the ray and the points below need no further offsets.
    eye->SetTag("MainCamera");
    Camera* camera = eye->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), camera);
    // The centre of the screen looks straight down +z from the camera.
    Ray ray = camera->ScreenPointToRay({540.0f, 960.0f});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    // The third component is the distance in front of the camera in world units, here 10, and not
    // a depth between 0 and 1.
    glm::vec3 screen = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(screen.x, 540.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 960.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // +x is to the right of the screen in this left-handed world.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 540.0f);
}
