// View — a screen of the game (menu, HUD, result): a node shown with SetActive(true) and a short fade (or a
// fade with a small scale), hidden with the reverse and then SetActive(false). Unscaled, so views change in a
// paused game. A node without a View shows and hides at once.
#pragma once
#include <cstdint>
#include "engine/Component.h"

class CanvasGroup;
class GameObject;

class View : public Component {
public:
    enum class TRANSITION : int32_t { NONE, FADE, SCALE_FADE };

    // Scene fields.
    TRANSITION Transition = TRANSITION::FADE;
    float ShowTime = 0.2f;
    float HideTime = 0.15f;

    void Show();
    void Hide();
    bool IsShown() const;                       // active and not on its way out
    bool IsHiding() const { return mHiding; }

    // With the object's View when it has one, else at once.
    static void ShowObject(GameObject& object);
    static void HideObject(GameObject& object);
    static bool IsObjectShown(const GameObject& object);

private:
    CanvasGroup& Group();

    bool mHiding = false;
};
