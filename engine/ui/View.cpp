/*
 * Shows and hides a node by tweening its group's alpha, with an optional scale beside it. Show and
 * Hide kill the tweens on the object before they start new ones, so a call in the middle of a
 * transition replaces it. mHiding marks the time in which the node is still active but already
 * leaving; IsShown and a second Hide depend on it.
 */
#include "engine/ui/View.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace {
constexpr float SCALE_FROM = 0.94f;
}

CanvasGroup& View::Group()
{
    CanvasGroup* group = GetComponent<CanvasGroup>();
    return group ? *group : *GetGameObject().AddComponent<CanvasGroup>();
}

void View::Show()
{
    GameObject& object = GetGameObject();
    // Must be read before mHiding is cleared and the node activated, or the view would count as
    // shown already and skip its fade.
    const bool wasShown = IsShown();
    // Ends a running hide too, whose completion would otherwise deactivate the view after it was
    // shown.
    Tweens::Kill(&object);
    mHiding = false;
    object.SetActive(true);
    CanvasGroup& group = Group();
    group.BlocksRaycasts = true;
    RectTransform* rect = GetComponent<RectTransform>();
    if (Transition == TRANSITION::NONE || wasShown) {
        group.Alpha = 1.0f;
        if (rect) object.GetTransform().SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // Hide leaves Alpha at 1 on the inactive node, so 1 here means fully hidden; 0.4 left by an
    // interrupted hide is kept and fades up.
    if (group.Alpha >= 0.999f) group.Alpha = 0.0f;      // from hidden; a view caught mid-hide turns back from where it is
    UiTweens::Fade(group, 1.0f, ShowTime).SetEase(Ease::OUT_QUAD).SetUnscaled();
    if (Transition == TRANSITION::SCALE_FADE && rect) {
        object.GetTransform().SetLocalScale(glm::vec3(SCALE_FROM, SCALE_FROM, 1.0f));
        UiTweens::Scale(*rect, 1.0f, ShowTime).SetEase(Ease::OUT_BACK).SetUnscaled();
    }
}

void View::Hide()
{
    GameObject& object = GetGameObject();
    if (!object.IsActiveSelf() || mHiding) return;
    Tweens::Kill(&object);
    if (Transition == TRANSITION::NONE) {
        object.SetActive(false);
        return;
    }
    mHiding = true;
    CanvasGroup& group = Group();
    group.BlocksRaycasts = false;                        // a view on its way out takes no presses
    GameObject* target = &object;
    View* self = this;
    UiTweens::Fade(group, 0.0f, HideTime).SetEase(Ease::IN_QUAD).SetUnscaled().OnComplete([self, target] {
        self->mHiding = false;
        target->SetActive(false);
        // Puts alpha, raycasts and then scale back to rest, so a plain SetActive(true) also brings
        // back a visible view.
        if (CanvasGroup* g = target->GetComponent<CanvasGroup>()) {
            g->Alpha = 1.0f;
            g->BlocksRaycasts = true;
        }
        target->GetTransform().SetLocalScale(glm::vec3(1.0f));
    });
    if (Transition == TRANSITION::SCALE_FADE)
        if (RectTransform* rect = GetComponent<RectTransform>())
            UiTweens::Scale(*rect, SCALE_FROM, HideTime).SetEase(Ease::IN_QUAD).SetUnscaled();
}

bool View::IsShown() const { return GetGameObject().IsActiveSelf() && !mHiding; }

void View::ShowObject(GameObject& object)
{
    if (View* view = object.GetComponent<View>()) view->Show();
    else object.SetActive(true);
}

void View::HideObject(GameObject& object)
{
    if (View* view = object.GetComponent<View>()) view->Hide();
    else object.SetActive(false);
}

bool View::IsObjectShown(const GameObject& object)
{
    const View* view = object.GetComponent<View>();
    return view ? view->IsShown() : object.IsActiveSelf();
}
