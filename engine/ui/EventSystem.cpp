/*
 * Turns one pointer into press, drag and release calls on UI handlers. Process lays out the
 * canvases first, because HitAt searches the hit lists that layout fills; HandlerFor then climbs
 * from the hit object to a component that answers. The state kept between frames holds one press
 * target and one drag target, which may be the same object. Both are raw pointers, so a target
 * that goes away has to be dropped through Release, which notifies it, or Forget, which does not.
 */
#include "engine/ui/EventSystem.h"

#include "engine/FrameDriver.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyFocus.h"

namespace {

struct State {
    PointerTarget* press = nullptr;      // the control the press went to
    PointerTarget* drag = nullptr;       // the scroll view that may take it over
    bool dragging = false;
    bool overUi = false;
    bool pressTaken = false;
    // True from pointer down to release, also for a press that missed the UI.
    bool pressActive = false;
    glm::vec2 pressPosition{0.0f};
    float pressScale = 1.0f;
};
State sState;

struct Found {
    GameObject* object = nullptr;
    float scale = 1.0f;
};

Found HitAt(glm::vec2 pixels)
{
    const std::vector<Canvas*>& canvases = Canvas::All();
    // Canvases and hits are both in draw order, so the first match from the back is the top-most.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Canvas::Hit>& hits = (*c)->GetHits();
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
            // The clip is tested in pixels, the rectangle in the node's own units. A node whose
            // matrix has no inverse cannot map the point back, so it is passed over.
            if (!h->clip.Contains(pixels) || !h->rect->IsInvertible()) continue;
            if (h->rect->GetRect().Contains(h->rect->CanvasToLocal(pixels / h->scale))) return {h->object, h->scale};
        }
    }
    return {};
}

// The nearest live handler at or above `object` that takes presses (or drags).
PointerTarget* HandlerFor(GameObject* object, bool drag)
{
    for (Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->GetParent()) {
        for (const auto& component : at->GetGameObject().GetAllComponents()) {
            auto* target = dynamic_cast<PointerTarget*>(component.get());
            if (target && component->IsActiveAndEnabled() && !component->IsDestroyed() &&
                (drag ? target->HandlesDrag() : target->HandlesPress()))
                return target;
        }
    }
    return nullptr;
}

} // namespace

bool EventSystem::IsPointerOverUi() { return sState.overUi; }

bool EventSystem::IsPressTakenByUi() { return sState.pressTaken; }

void EventSystem::Install(FrameDriver& driver) { driver.AddServiceHook([] { Process(); }); }

GameObject* EventSystem::Raycast(glm::vec2 pixels) { return HitAt(pixels).object; }

void EventSystem::Process()
{
    Canvas::LayoutAll();
    const InputFrame& input = Input::Current();
    State& s = sState;
    if (!s.pressActive) s.pressTaken = false;          // the release frame still counted as taken
    const Found hover = HitAt(input.position);
    s.overUi = hover.object != nullptr;

    if (input.pointerDown) {
        // A new press can arrive while the old one is still open; the old targets are told before
        // their pointers are replaced.
        if (s.press) s.press->OnPointerCancel();
        if (s.drag && s.dragging) s.drag->OnEndDrag({input.position, s.pressPosition, s.pressScale});
        // Values follow the field order: overUi is kept, and its value also becomes pressTaken.
        s = State{nullptr, nullptr, false, s.overUi, s.overUi, true, input.position, hover.scale};
        s.press = HandlerFor(hover.object, false);
        s.drag = HandlerFor(hover.object, true);
        const PointerEvent event{input.position, input.position, hover.scale};
        if (s.press) s.press->OnPointerDown(event);
        if (s.drag) s.drag->OnPointerDown(event);   // a scroll view stops its glide under the finger
    }
    KeyFocus::Process();                               // keys after the pointer: a press hides the focus first
    if (!s.pressActive) return;
    const PointerEvent event{input.position, s.pressPosition, s.pressScale};

    if (input.pointerHeld && !input.pointerUp) {
        // The threshold is scaled to pixels: at 0.5 pixels per unit, 24 units are 12 pixels.
        if (!s.dragging && s.drag && glm::length(input.position - s.pressPosition) > DRAG_THRESHOLD * s.pressScale) {
            s.dragging = true;
            // A separate press target is cancelled here and gets no OnPointerUp. A target that
            // handles both keeps its press and hears OnEndDrag, then OnPointerUp.
            if (s.press && s.press != s.drag) s.press->OnPointerCancel();
            if (s.press != s.drag) s.press = nullptr;
            s.drag->OnBeginDrag(event);
        }
        if (s.dragging) s.drag->OnDrag(event);
        if (s.press && !s.dragging) s.press->OnPointerHeld(event, HandlerFor(hover.object, false) == s.press);
    }
    if (input.pointerUp || !input.pointerHeld) {
        // Copied out so the state is already empty when the handlers run; one that calls Release
        // from there finds nothing to cancel.
        PointerTarget* press = s.press;
        PointerTarget* drag = s.dragging ? s.drag : nullptr;
        const bool inside = press && HandlerFor(hover.object, false) == press;
        s.press = nullptr;
        s.drag = nullptr;
        s.dragging = false;
        s.pressActive = false;
        if (drag) drag->OnEndDrag(event);
        if (press) press->OnPointerUp(event, inside);   // last: a click may show, hide or destroy anything
    }
}

void EventSystem::Release(PointerTarget* target)
{
    // pressActive and pressTaken are left alone, so the game still sees the press as the UI's
    // until the pointer is released.
    State& s = sState;
    if (s.press == target) {
        s.press = nullptr;
        target->OnPointerCancel();
    }
    if (s.drag == target) {
        if (s.dragging) target->OnEndDrag({s.pressPosition, s.pressPosition, s.pressScale});
        s.drag = nullptr;
        s.dragging = false;
    }
}

void EventSystem::Forget(PointerTarget* target)
{
    if (sState.press == target) sState.press = nullptr;
    if (sState.drag == target) {
        sState.drag = nullptr;
        sState.dragging = false;
    }
}

void EventSystem::Reset()
{
    sState = State{};
    KeyFocus::Reset();
}
