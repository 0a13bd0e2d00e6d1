/*
 * Turns a UI node's scale, opacity or anchored position into tweens, either by a ready-made punch
 * on the transform or by a getter and setter pair that the tween engine reads and writes. Each
 * function sets the node's object as both target and link, then returns the tween for further
 * chaining.
 */
#include "engine/ui/UiTweens.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace UiTweens {

Tween& PunchScale(RectTransform& rect, float punch, float duration, int vibrato, float elasticity)
{
    GameObject& object = rect.GetGameObject();
    return Tweens::Punch(object.GetTransform(), Tween::CHANNEL::SCALE, glm::vec3(punch, punch, 0.0f), duration, vibrato,
                         elasticity)
        .SetTarget(&object)
        .SetLink(object);
}

Tween& Fade(CanvasGroup& group, float alpha, float duration)
{
    GameObject& object = group.GetGameObject();
    // The lambdas run after this call has returned, so they hold a plain pointer that owns
    // nothing; the group must live as long as the tween.
    CanvasGroup* g = &group;
    return Tweens::To([g] { return g->Alpha; }, [g](float v) { g->Alpha = v; }, alpha, duration)
        .SetTarget(&object)
        .SetLink(object);
}

Tween& Move(RectTransform& rect, glm::vec2 anchoredPosition, float duration)
{
    GameObject& object = rect.GetGameObject();
    RectTransform* r = &rect;
    // A position (30, -20) travels as (30, -20, 0, 0); the setter drops the padding.
    return Tweens::To([r] { return glm::vec4(r->GetAnchoredPosition(), 0.0f, 0.0f); },
                      [r](const glm::vec4& v) { r->SetAnchoredPosition({v.x, v.y}); },
                      glm::vec4(anchoredPosition, 0.0f, 0.0f), duration)
        .SetTarget(&object)
        .SetLink(object);
}

Tween& Scale(RectTransform& rect, float scale, float duration)
{
    GameObject& object = rect.GetGameObject();
    Transform* t = &object.GetTransform();
    // Depth ends at 1 whatever it began at; the fourth component is padding.
    return Tweens::To([t] { return glm::vec4(t->LocalScale(), 0.0f); },
                      [t](const glm::vec4& v) { t->SetLocalScale(glm::vec3(v)); },
                      glm::vec4(scale, scale, 1.0f, 0.0f), duration)
        .SetTarget(&object)
        .SetLink(object);
}

} // namespace UiTweens
