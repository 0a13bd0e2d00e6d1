// KeyFocus — the screens walked with keys or a gamepad: the arrow keys (the d-pad) move a visible focus to the
// nearest control in their direction, the confirm key (Enter, A) presses it. Only controls a finger could press
// now are reachable: on a shown screen, not covered by a popup, or inside a scroll list (which scrolls to show
// the focus). The first key shows the focus without moving it; the pointer hides it again.
#pragma once
#include <vector>
#include "engine/Input.h"

class Component;
class UiDrawList;

// A control the keys can focus (buttons, sliders). It must also be the PointerTarget that takes its presses.
class KeyFocusTarget {
public:
    virtual ~KeyFocusTarget();
    virtual bool CanTakeFocus() const = 0;       // interactable and wanting the focus
    // An arrow key while focused: true when the control used it (a slider's left and right).
    virtual bool OnFocusKey(KEY) { return false; }
    virtual void OnFocusConfirm() = 0;
    virtual Component& FocusComponent() = 0;     // the control's node

    bool KeyFocusFirst = false;                  // scene field: where the focus starts on its screen
};

class KeyFocus {
public:
    static constexpr float RING_PAD = 14.0f;     // canvas units between a control and its ring
    static constexpr float RING_WIDTH = 8.0f;
    static constexpr float SCROLL_MARGIN = 40.0f;

    // Once per frame after the pointer's routing (EventSystem::Process calls it).
    static void Process();
    // The focused control while the focus shows, else nullptr.
    static KeyFocusTarget* GetFocused();
    // The confirm key went down this frame and pressed the focus: nothing else should take that key.
    static bool IsConfirmTaken();
    // Every reachable control, in draw order.
    static void GetReachable(std::vector<KeyFocusTarget*>& out);
    static void SetFocus(KeyFocusTarget* target);     // shows the focus on `target` (nullptr hides it)
    static void Forget(KeyFocusTarget* target);       // a control going away
    static void Reset();
    // The ring round the focus, over everything (Canvas::BuildAll calls it after the canvases).
    static void AppendRing(UiDrawList& out);
};
