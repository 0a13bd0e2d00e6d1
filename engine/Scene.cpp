/*
 * Keeps the loaded scenes in a static list with the persistent one at the front, and gives each
 * frame pass to them in list order. A scene owns its objects and holds a flat list of raw
 * component pointers, which the passes walk by index; a destroyed component's slot is nulled
 * rather than removed, so the indices hold. Destroy calls only set flags, and RunDestroyPending
 * does the freeing. Replaced or unloaded scenes move to a second list and are freed after that
 * pass, so code still running inside them can return.
 */
#include "engine/Scene.h"

#include <algorithm>
#include "engine/Log.h"
#include "engine/Routine.h"

// [SECTION] Scene

Scene::~Scene()
{
    // Children go with their roots; destroy roots from the last created. The whole scene hears OnDisable before
    // any object is freed: a component that reaches another on its way out (a menu stopping the preview it shares
    // with its cells) never meets a freed one.
    std::vector<GameObject*> roots = GetRootGameObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DisableNow(*it);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(*it);
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent)
{
    mObjects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The object is allocated on its own, so this pointer stays valid when mObjects grows.
    GameObject* object = mObjects.back().get();
    if (parent) object->GetTransform().SetParent(parent);
    return object;
}

GameObject* Scene::Instantiate(const Template& objectTemplate, Transform* parent, std::string name)
{
    // The parent is set before the template runs, so components it adds already find their place
    // in the hierarchy. An empty template leaves a bare object.
    GameObject* object = CreateGameObject(std::move(name), parent);
    if (objectTemplate) objectTemplate(*object);
    return object;
}

void Scene::MarkDestroyed(GameObject& object)
{
    object.mDestroyPending = true;
    // The whole subtree is flagged at once, so Find stops returning the children in this frame as
    // well.
    for (Transform* child : object.GetTransform().GetChildren()) MarkDestroyed(child->GetGameObject());
}

void Scene::Destroy(GameObject* object)
{
    // Null and repeated calls do nothing, so an object can be destroyed by several callers in one
    // frame.
    if (!object || object->mDestroyPending) return;
    MarkDestroyed(*object);
    mHasPending = true;
}

void Scene::Destroy(Component* component)
{
    if (!component || component->mDestroyPending) return;
    component->mDestroyPending = true;
    mHasPending = true;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const
{
    for (const auto& object : mObjects)
        if (!object->mDestroyPending && object->GetName() == name && (includeInactive || object->IsActiveInHierarchy()))
            return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    for (const auto& object : mObjects)
        if (!object->GetTransform().GetParent()) roots.push_back(object.get());
    // Roots come in the order they are stored in mObjects, and objects waiting for destruction are
    // included.
    return roots;
}

// [SECTION] Frame passes
// Components added during a pass wait for the next frame; slots of destroyed ones stay null until compaction.

void Scene::RunFixedUpdate()
{
    // The count is taken once, so components registered by a FixedUpdate are left out. Those whose
    // Start has not run are skipped too.
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = mComponents[i]; c && c->mStarted && c->IsActiveAndEnabled()) c->FixedUpdate();
}

void Scene::RunUpdate()
{
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = mComponents[i]; c && !c->mStarted && c->IsActiveAndEnabled()) {
            // Set before the call, so Start runs once even if it leads back into this pass.
            c->mStarted = true;
            c->Start();
        }
    // A second loop, so the Start calls of this pass come before its first Update. A component
    // enabled by another's Start after its slot was passed is still unstarted and waits for the
    // next frame.
    for (size_t i = 0; i < count; ++i)
        if (Component* c = mComponents[i]; c && c->mStarted && c->IsActiveAndEnabled()) c->Update();
}

void Scene::RunLateUpdate()
{
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = mComponents[i]; c && c->mStarted && c->IsActiveAndEnabled()) c->LateUpdate();
}

void Scene::SendApplicationPause(bool paused)
{
    const size_t count = mComponents.size();
    // Unlike the update passes, this does not test mStarted, so a component may hear of a pause
    // before its Start.
    for (size_t i = 0; i < count; ++i)
        if (Component* c = mComponents[i]; c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::RunDestroyPending()
{
    // OnDestroy may destroy more; loop until nothing is left pending.
    while (mHasPending) {
        // Cleared before the work, so a Destroy made from OnDisable or OnDestroy sets it again and
        // brings another round.
        mHasPending = false;
        std::vector<GameObject*> doomed;
        // Collects only the top of each doomed subtree. With a parent and its child both flagged,
        // only the parent is listed, since DestroyNow frees the child with it; listing both would
        // leave a dangling pointer in doomed.
        for (const auto& object : mObjects)
            if (object->mDestroyPending &&
                !(object->GetTransform().GetParent() && object->GetTransform().GetParent()->GetGameObject().mDestroyPending))
                doomed.push_back(object.get());
        for (GameObject* object : doomed) DestroyNow(object);

        // Handles components destroyed on their own, whose object lives on. The index advances
        // only past a kept component, because an erase moves the next one into the same place.
        for (const auto& object : mObjects) {
            auto& components = object->mComponents;
            for (size_t i = 0; i < components.size();) {
                Component* c = components[i].get();
                if (!c->mDestroyPending) { ++i; continue; }
                Routines::StopAll(c);
                if (c->mLive) { c->mLive = false; c->OnDisable(); }
                if (c->mAwoken) c->OnDestroy();
                // The slot is nulled before the component is freed, so the scene's list never
                // points at freed memory.
                std::replace(mComponents.begin(), mComponents.end(), c, static_cast<Component*>(nullptr));
                components.erase(components.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    std::erase(mComponents, nullptr);
}

// Clears mLive as it goes, so the DestroyNow that follows does not send OnDisable a second time.
void Scene::DisableNow(GameObject* object)
{
    for (int i = object->GetTransform().ChildCount() - 1; i >= 0; --i)
        DisableNow(&object->GetTransform().GetChild(i)->GetGameObject());
    for (auto& c : object->mComponents) {
        c->mDestroyPending = true;
        Routines::StopAll(c.get());
        if (c->mLive) { c->mLive = false; c->OnDisable(); }
    }
}

void Scene::DestroyNow(GameObject* object)
{
    // Children first, so a parent's OnDestroy still sees a whole object of its own.
    while (object->GetTransform().ChildCount() > 0) DestroyNow(&object->GetTransform().GetChild(object->GetTransform().ChildCount() - 1)->GetGameObject());
    for (auto& c : object->mComponents) {
        c->mDestroyPending = true;
        Routines::StopAll(c.get());
        if (c->mLive) { c->mLive = false; c->OnDisable(); }
    }
    // A separate loop: every component of the object has had its OnDisable before the first
    // OnDestroy. Those that never awoke get no OnDestroy.
    for (auto& c : object->mComponents)
        if (c->mAwoken) c->OnDestroy();
    for (auto& c : object->mComponents)
        std::replace(mComponents.begin(), mComponents.end(), c.get(), static_cast<Component*>(nullptr));
    // The parent's loop above ends only because each destroyed child leaves its child list here.
    object->GetTransform().SetParent(nullptr);
    auto it = std::find_if(mObjects.begin(), mObjects.end(), [object](const auto& o) { return o.get() == object; });
    if (it != mObjects.end()) mObjects.erase(it);
}

// Hands over ownership without destroying: no OnDisable or OnDestroy is sent and routines keep
// running. Returns null when this scene does not own the object.
std::unique_ptr<GameObject> Scene::Release(GameObject* object)
{
    auto it = std::find_if(mObjects.begin(), mObjects.end(), [object](const auto& o) { return o.get() == object; });
    if (it == mObjects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    mObjects.erase(it);
    for (auto& c : owned->mComponents)
        std::replace(mComponents.begin(), mComponents.end(), c.get(), static_cast<Component*>(nullptr));
    return owned;
}

// [SECTION] SceneManager

std::vector<std::unique_ptr<Scene>>& SceneManager::Scenes()
{
    static std::vector<std::unique_ptr<Scene>> scenes;
    return scenes;
}

std::vector<std::unique_ptr<Scene>>& SceneManager::Doomed()
{
    static std::vector<std::unique_ptr<Scene>> doomed;
    return doomed;
}

// Creates the scene on demand and puts it at index 0. LoadScene and UnloadScene rely on that place
// to tell it from the others.
Scene& SceneManager::Persistent()
{
    auto& scenes = Scenes();
    if (scenes.empty() || scenes.front()->GetName() != "DontDestroyOnLoad")
        scenes.insert(scenes.begin(), std::make_unique<Scene>("DontDestroyOnLoad"));
    return *scenes.front();
}

// With no active scene, creates an empty one named "Main", so callers always get a scene to put
// objects in.
Scene& SceneManager::Active()
{
    if (!sActive) {
        Persistent();
        sActive = &LoadSceneAdditive("Main");
    }
    return *sActive;
}

void SceneManager::SetActive(Scene& scene) { sActive = &scene; }

Scene& SceneManager::LoadScene(std::string name, const std::function<void(Scene&)>& build)
{
    Persistent();
    auto& scenes = Scenes();
    // Leaves only the persistent scene at the front: with it, A and B loaded, B and then A move to
    // the doomed list.
    while (scenes.size() > 1) {
        Doomed().push_back(std::move(scenes.back()));
        scenes.pop_back();
    }
    sActive = nullptr;
    return LoadSceneAdditive(std::move(name), build);
}

Scene& SceneManager::LoadSceneAdditive(std::string name, const std::function<void(Scene&)>& build)
{
    Persistent();
    Scenes().push_back(std::make_unique<Scene>(std::move(name)));
    Scene& scene = *Scenes().back();
    // Set before the build runs, so objects the build creates through Active() land in the new
    // scene.
    sActive = &scene;
    if (build) build(scene);
    return scene;
}

std::vector<std::shared_ptr<AsyncOperation>>& SceneManager::Pending()
{
    static std::vector<std::shared_ptr<AsyncOperation>> pending;
    return pending;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, std::function<void(Scene&)> build)
{
    auto operation = std::make_shared<AsyncOperation>();
    operation->mName = std::move(name);
    operation->mBuild = std::move(build);
    Pending().push_back(operation);
    return operation;
}

void SceneManager::AdvanceAsyncLoads()
{
    auto& pending = Pending();
    if (pending.empty()) return;
    // One step a frame: a load reaches its held point on the frame after it was asked for, and activates on the
    // frame after activation was allowed.
    std::vector<std::shared_ptr<AsyncOperation>> current;
    // Works on a local list, so a build that asks for another load adds to pending without
    // disturbing this loop; the new request gets its first step next frame.
    current.swap(pending);
    for (const std::shared_ptr<AsyncOperation>& operation : current) {
        // Even with activation allowed from the start, a load takes two calls: the first raises
        // progress from 0 to 0.9, the second activates.
        if (operation->mProgress < AsyncOperation::LOADED_PROGRESS) {
            operation->mProgress = AsyncOperation::LOADED_PROGRESS;
            pending.push_back(operation);
        } else if (!operation->AllowSceneActivation) {
            pending.push_back(operation);
        } else {
            operation->mScene = &LoadScene(operation->mName, operation->mBuild);
            // Drops the build function and whatever it captured, as the caller may keep the
            // operation for long.
            operation->mBuild = {};
            operation->mProgress = 1.0f;
            operation->mDone = true;
        }
    }
}

void SceneManager::UnloadScene(Scene& scene)
{
    auto& scenes = Scenes();
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes.end() || it == scenes.begin()) return;   // the persistent scene stays
    // Taken before the move below empties the list's pointer, to compare with sActive afterwards.
    Scene* doomed = it->get();
    Doomed().push_back(std::move(*it));
    scenes.erase(it);
    // Falls back to the most recently listed scene: with the persistent scene, A and B loaded,
    // unloading an active B makes A active. With only the persistent scene left it becomes null,
    // and Active() makes a new one when asked.
    if (sActive == doomed) sActive = scenes.size() > 1 ? scenes.back().get() : nullptr;
}

Scene* SceneManager::GetScene(std::string_view name)
{
    for (const auto& scene : Scenes())
        if (scene->GetName() == name) return scene.get();
    return nullptr;
}

// The root moves with its whole subtree, because a hierarchy split over two scenes would be freed
// by whichever went first.
void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    GameObject* root = &object;
    while (root->GetTransform().GetParent()) root = &root->GetTransform().GetParent()->GetGameObject();
    Scene& from = root->GetScene();
    Scene& to = Persistent();
    if (&from == &to) return;

    std::vector<GameObject*> subtree{root};
    // The list grows while it is walked, which gathers all descendants, with parents ahead of
    // their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->GetTransform().GetChildren()) subtree.push_back(&child->GetGameObject());
    for (GameObject* member : subtree) {
        std::unique_ptr<GameObject> owned = from.Release(member);
        if (!owned) continue;
        owned->mScene = &to;
        for (auto& c : owned->mComponents) to.Register(c.get());
        // Pending destruction is tracked per scene, so without this the persistent scene might not
        // look for the flagged object.
        if (owned->mDestroyPending) to.mHasPending = true;
        to.mObjects.push_back(std::move(owned));
    }
    std::erase(from.mComponents, nullptr);
}

void SceneManager::UnloadAll()
{
    auto& scenes = Scenes();
    Doomed().clear();
    // Waiting loads are dropped; a caller still holding such an operation never sees it done.
    Pending().clear();
    while (!scenes.empty()) {
        // Taken off the list before it is destroyed, so lookups made from OnDestroy no longer
        // reach it. Going from the back leaves the persistent scene for last.
        std::unique_ptr<Scene> doomed = std::move(scenes.back());
        scenes.pop_back();
        doomed.reset();
    }
    sActive = nullptr;
}

GameObject* SceneManager::Find(std::string_view name, bool includeInactive)
{
    for (const auto& scene : Scenes())
        if (GameObject* found = scene->Find(name, includeInactive)) return found;
    return nullptr;
}

// Scenes loaded by a component during a pass join on the next frame: iterate by index over the count at start.
#define FOR_EACH_SCENE(call)                                         \
    do {                                                             \
        auto& scenes = Scenes();                                     \
        const size_t count = scenes.size();                          \
        for (size_t i = 0; i < count && i < scenes.size(); ++i)      \
            scenes[i]->call;                                         \
    } while (false)

void SceneManager::RunFixedUpdate() { FOR_EACH_SCENE(RunFixedUpdate()); }
void SceneManager::RunUpdate()
{
    AdvanceAsyncLoads();      // an activated scene runs its first Start and Update in this very pass
    FOR_EACH_SCENE(RunUpdate());
}
void SceneManager::RunLateUpdate() { FOR_EACH_SCENE(RunLateUpdate()); }
void SceneManager::RunDestroyPending()
{
    FOR_EACH_SCENE(RunDestroyPending());
    // These scenes are off the loaded list, so no pass reaches them; their destructor sends the
    // remaining OnDisable and OnDestroy calls.
    Doomed().clear();   // unloaded scenes outlive the frame that unloaded them
}
void SceneManager::SendApplicationPause(bool paused) { FOR_EACH_SCENE(SendApplicationPause(paused)); }
