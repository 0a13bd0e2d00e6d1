/*
 * Keeps a component's enabled flag in step with its OnEnable/OnDisable calls, and starts and stops
 * its routines under the component's own pointer as owner.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Scene.h"

Transform& Component::GetTransform() const { return mGameObject->GetTransform(); }

Scene& Component::GetScene() const { return mGameObject->GetScene(); }

// While the object is inactive or destruction is pending, only the flag changes;
// GameObject::PropagateActivation reads it at the next activation. Disabling does not stop
// routines, unlike deactivating the object. mLive is set before OnEnable, so a component that
// disables itself there still gets its OnDisable.
void Component::SetEnabled(bool enabled)
{
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    if (!mGameObject->IsActiveInHierarchy() || mDestroyPending) return;
    if (enabled) {
        if (!mAwoken) { mAwoken = true; Awake(); }
        if (!mLive) { mLive = true; OnEnable(); }
    } else if (mLive) {
        mLive = false;
        OnDisable();
    }
}

bool Component::IsDestroyed() const { return mDestroyPending || mGameObject->IsDestroyed(); }

bool Component::IsActiveAndEnabled() const
{
    return mEnabled && !mDestroyPending && !mGameObject->IsDestroyed() && mGameObject->IsActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine)
{
    if (!mGameObject->IsActiveInHierarchy() || mDestroyPending) {
        Log::Warning("Routine not started: ", mGameObject->GetName(), " is inactive");
        return 0;
    }
    return Routines::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Routines::Stop(id); }

void Component::StopAllRoutines() { Routines::StopAll(this); }
