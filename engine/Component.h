// Component — a behaviour on a GameObject. The scene calls the life-cycle operations below; a component
// overrides the ones it needs.
//
// Order: Awake (once, when its object is first active) → OnEnable → Start (before its first Update) →
// FixedUpdate / Update / LateUpdate each frame while active and enabled → OnDisable → OnDestroy.
#pragma once
#include <cstdint>
#include "engine/Routine.h"

class Collider;
class GameObject;
class Scene;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Around the drawing of a camera, on the components of that camera's object (Camera::PreRender/PostRender).
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}

    GameObject& GetGameObject() const { return *mGameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const;                  // it or its object waits for end-of-frame destruction

    template <typename T> T* GetComponent() const;

    // Routines run on the main thread and are cancelled when this component is destroyed or its object is
    // deactivated. Starting runs the routine at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mLive = false;             // OnEnable has run without a matching OnDisable
    bool mDestroyPending = false;
};

#include "engine/GameObject.h"   // defines GetComponent once GameObject is complete
