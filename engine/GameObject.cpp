/*
 * Turns changes of the active flag into life-cycle calls on the components of a subtree. SetActive
 * and Attach are the two ways in, and both make calls only where the object is active in the
 * hierarchy. The mAwoken and mLive flags they share with Component::SetEnabled keep Awake to a
 * single run and OnEnable paired with OnDisable.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

GameObject::GameObject(Scene& scene, std::string name) : mScene(&scene), mName(std::move(name)), mTransform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsActiveInHierarchy() const
{
    for (const Transform* at = &mTransform; at; at = at->GetParent())
        if (!at->GetGameObject().mActiveSelf) return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (active == mActiveSelf) return;
    const bool parentActive = !mTransform.GetParent() || mTransform.GetParent()->GetGameObject().IsActiveInHierarchy();
    mActiveSelf = active;
    if (parentActive) PropagateActivation(active);
}

void GameObject::PropagateActivation(bool nowActive)
{
    // Children whose own flag is off are unaffected either way.
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component& c = *mComponents[i];
        if (c.mDestroyPending) continue;
        if (nowActive) {
            if (!c.mAwoken) { c.mAwoken = true; c.Awake(); }
            // mActiveSelf is read again because Awake may have just deactivated this object.
            if (c.mEnabled && !c.mLive && mActiveSelf) { c.mLive = true; c.OnEnable(); }
        } else {
            Routines::StopAll(&c);
            if (c.mLive) { c.mLive = false; c.OnDisable(); }
        }
    }
    // Indexed, like the loop above, because a callback may add entries while it runs.
    for (size_t i = 0; i < mTransform.ChildCount(); ++i) {
        GameObject& child = mTransform.GetChild(i)->GetGameObject();
        if (child.mActiveSelf) child.PropagateActivation(nowActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    c->mGameObject = this;
    mComponents.push_back(std::move(component));
    mScene->Register(c);
    if (IsActiveInHierarchy()) {
        c->mAwoken = true;
        c->Awake();
        // Awake has run even for a disabled component; it may also have disabled or enabled it, so
        // the flags are checked afterwards.
        if (c->mEnabled && !c->mDestroyPending && !c->mLive) { c->mLive = true; c->OnEnable(); }
    }
}
