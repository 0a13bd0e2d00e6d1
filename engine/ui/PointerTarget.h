// PointerTarget — what a UI component implements to take the pointer from the event system: presses (buttons,
// toggles) and drags (scroll views). A press goes to the nearest handler at or above the node that was hit, a
// drag to the nearest drag handler; once the pointer has moved past the drag threshold the drag takes over and
// the press is cancelled, so a flick over a song cell scrolls the list instead of playing the song.
#pragma once
#include <glm/glm.hpp>

struct PointerEvent {
    glm::vec2 position{0.0f};        // pixels, origin bottom left
    glm::vec2 pressPosition{0.0f};   // where the press began
    float scale = 1.0f;              // pixels per canvas unit of the canvas that was hit
};

class PointerTarget {
public:
    virtual ~PointerTarget();        // the event system forgets a target that goes away mid-press

    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }

    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    // Each frame the press is held: whether the pointer is over this target now.
    virtual void OnPointerHeld(const PointerEvent& /*event*/, bool /*inside*/) {}
    // Released; `inside` when over this target: a click.
    virtual void OnPointerUp(const PointerEvent& /*event*/, bool /*inside*/) {}
    // A drag took the press over, or the target was hidden while pressed.
    virtual void OnPointerCancel() {}

    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};
