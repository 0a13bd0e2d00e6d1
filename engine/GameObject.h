// GameObject — a named node of a scene: active flag, tag, Transform, and the components that give it behaviour.
// Objects are owned by their Scene; create them with Scene::CreateGameObject or Scene::Instantiate.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/Component.h"
#include "engine/Transform.h"

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    // Components keep a raw pointer to their object, so a copy would share or misdirect them;
    // deleting the copy operations also rules out moves.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& GetTag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int GetLayer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    bool IsActiveSelf() const { return mActiveSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }
    Scene& GetScene() const { return *mScene; }
    bool IsDestroyed() const { return mDestroyPending; }

    // The object owns the component; the returned pointer is only borrowed. On an active object
    // Awake and OnEnable have already run by the time this returns, so values they need must go in
    // as constructor arguments.
    template <typename T, typename... Args> T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Matches by dynamic_cast, so T may be a base class. The first match in the order of
    // attachment wins, and components awaiting destruction are skipped, though disabled ones are
    // not.
    template <typename T> T* GetComponent() const
    {
        for (const auto& c : mComponents)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->mDestroyPending) return found;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : mComponents)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->mDestroyPending) out.push_back(found);
        return out;
    }
    // Depth first, this object before its children. Without includeInactive an inactive object
    // hides its whole subtree.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : mTransform.GetChildren())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    // Appends to `out` without clearing it, so results of several calls can be gathered in one
    // vector.
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (T* found : GetComponents<T>()) out.push_back(found);
        for (Transform* child : mTransform.GetChildren())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    // Unlike the typed lookups, this includes components awaiting destruction.
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return mComponents; }

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);   // runs Awake/OnEnable or OnDisable down the subtree

    Scene* mScene;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    // The object's own flag only: it can be true while an inactive ancestor keeps the object
    // inactive.
    bool mActiveSelf = true;
    bool mDestroyPending = false;
    Transform mTransform;
    // Declared after mTransform, so components are destroyed first, while the transform still
    // exists.
    std::vector<std::unique_ptr<Component>> mComponents;
};

// Searches the whole owning object, so it can return the calling component itself.
template <typename T> T* Component::GetComponent() const { return mGameObject->GetComponent<T>(); }
