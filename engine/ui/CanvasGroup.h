// CanvasGroup — settings for a whole subtree: an alpha that multiplies down the tree (fades), whether its
// controls answer (interactable) and whether the pointer hits it at all (blocks raycasts).
#pragma once
#include "engine/Component.h"

class GameObject;

class CanvasGroup : public Component {
public:
    // Scene fields.
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    // Whether every group from `object` up to the root lets its controls answer.
    static bool AllowsInteraction(const GameObject& object);
};
