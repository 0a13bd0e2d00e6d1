/*
 * One enabled group with Interactable off, on the object or an ancestor, is enough to refuse the
 * whole branch.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    for (const Transform* at = &object.GetTransform(); at; at = at->GetParent()) {
        const CanvasGroup* group = at->GetGameObject().GetComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->Interactable) return false;
    }
    return true;
}
