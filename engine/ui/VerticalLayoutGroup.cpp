/*
 * Walks the children once with a running y that grows downward from the top padding, and returns
 * the height used, both paddings included.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

float VerticalLayoutGroup::PlaceChildren(RectTransform& self, float width)
{
    const float inner = width - Pad.left - Pad.right;
    float y = Pad.top;
    bool first = true;
    for (Transform* t : self.GetTransform().GetChildren()) {
        GameObject& child = t->GetGameObject();
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect || !child.IsActiveSelf() || child.IsDestroyed()) continue;
        if (!first) y += Spacing;
        first = false;
        rect->AnchorMin = rect->AnchorMax = {0.0f, 1.0f};
        if (ControlWidth) rect->SizeDelta.x = inner;
        const glm::vec2 size = rect->SizeDelta;
        float left = Pad.left;
        if (ChildAlign == ALIGN::CENTER) left = Pad.left + (inner - size.x) * 0.5f;
        if (ChildAlign == ALIGN::RIGHT) left = width - Pad.right - size.x;
        // Turns the top left corner into a pivot position: with y 10 and a 100 by 40 child at left
        // 50, a centred pivot gives (100, -30).
        rect->SetAnchoredPosition({left + size.x * rect->Pivot.x, -y - size.y * (1.0f - rect->Pivot.y)});
        y += size.y;
    }
    return y + Pad.bottom;
}
