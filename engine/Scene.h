// Scene — owns GameObjects and runs their components' per-frame calls; SceneManager holds the loaded scenes
// and the persistent one whose objects survive scene loads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Component.h"
#include "engine/GameObject.h"

class Scene {
public:
    // A template builds an object's components and children; Instantiate makes a fresh object from it.
    using Template = std::function<void(GameObject&)>;

    explicit Scene(std::string name) : mName(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return mName; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& objectTemplate, Transform* parent = nullptr, std::string name = "Clone");
    // Destruction happens at the end of the frame (DestroyPending); the object answers IsDestroyed() until then.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (Component* c : mComponents)
            if (auto* found = dynamic_cast<T*>(c); found && Eligible(*c, includeInactive)) return found;
        return nullptr;
    }
    template <typename T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (Component* c : mComponents)
            if (auto* found = dynamic_cast<T*>(c); found && Eligible(*c, includeInactive)) out.push_back(found);
    }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t ObjectCount() const { return mObjects.size(); }

    // The frame's passes, called by the frame driver through SceneManager.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroyPending();
    void SendApplicationPause(bool paused);

private:
    friend class GameObject;
    friend class SceneManager;

    static bool Eligible(const Component& c, bool includeInactive)
    {
        return !c.IsDestroyed() && (includeInactive || c.GetGameObject().IsActiveInHierarchy());
    }
    void Register(Component* component) { mComponents.push_back(component); }
    void DestroyNow(GameObject* object);
    void DisableNow(GameObject* object);     // OnDisable of the tree, children first, nothing freed
    void MarkDestroyed(GameObject& object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string mName;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<Component*> mComponents;       // in the order they were added; slots nulled until compaction
    bool mHasPending = false;
};

// AsyncOperation — a scene loading in the background. Its progress climbs to 0.9 while it loads and waits there,
// loaded, until AllowSceneActivation is set; the scene then replaces the loaded ones (the persistent one stays)
// at the start of the next frame's Update, and the operation is done with progress 1. The build runs at
// activation, so nothing of the new scene runs while the old one still shows.
class AsyncOperation {
public:
    static constexpr float LOADED_PROGRESS = 0.9f;

    bool AllowSceneActivation = false;

    float GetProgress() const { return mProgress; }
    bool IsDone() const { return mDone; }
    Scene* GetScene() const { return mScene; }       // the activated scene, once done

private:
    friend class SceneManager;
    std::string mName;
    std::function<void(Scene&)> mBuild;
    float mProgress = 0.0f;
    bool mDone = false;
    Scene* mScene = nullptr;
};

class SceneManager {
public:
    static Scene& Persistent();                                 // objects that survive scene loads
    static Scene& Active();                                     // where new objects go by default
    static void SetActive(Scene& scene);
    // Unloads every scene but the persistent one, then builds and activates the new one. Unloaded scenes are
    // destroyed at the end of the frame, so a component may load a scene from its own Update.
    static Scene& LoadScene(std::string name, const std::function<void(Scene&)>& build = {});
    static Scene& LoadSceneAdditive(std::string name, const std::function<void(Scene&)>& build = {});
    // Starts loading `name` with activation held back; the operation is advanced once a frame by RunUpdate.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name, std::function<void(Scene&)> build = {});
    static void UnloadScene(Scene& scene);
    static Scene* GetScene(std::string_view name);
    static const std::vector<std::unique_ptr<Scene>>& Loaded() { return Scenes(); }
    static void DontDestroyOnLoad(GameObject& object);          // moves its root to the persistent scene
    static void UnloadAll();                                    // tests and shutdown: the persistent scene too

    template <typename T> static T* FindObjectOfType(bool includeInactive = false)
    {
        for (const auto& scene : Scenes())
            if (T* found = scene->FindObjectOfType<T>(includeInactive)) return found;
        return nullptr;
    }
    static GameObject* Find(std::string_view name, bool includeInactive = false);

    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunDestroyPending();
    static void SendApplicationPause(bool paused);

private:
    static std::vector<std::unique_ptr<Scene>>& Scenes();
    static std::vector<std::unique_ptr<Scene>>& Doomed();
    static std::vector<std::shared_ptr<AsyncOperation>>& Pending();
    static void AdvanceAsyncLoads();
    static inline Scene* sActive = nullptr;
};
