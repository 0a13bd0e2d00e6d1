// Button — a pressable node: the press is taken where the pointer is down on it, the click comes on a release
// over it (a press released elsewhere, dragged into a scroll, or made while it cannot answer clicks nothing).
// Pressed, it tints its graphic and shrinks a little; it cannot answer while Interactable is off or a canvas
// group above it says so. Click listeners are added and removed with tokens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/PointerTarget.h"

class Graphic;

class Button : public Component, public PointerTarget, public KeyFocusTarget {
public:
    // Scene fields.
    Graphic* TargetGraphic = nullptr;          // the one tinted; the node's own graphic when none is given
    bool Interactable = true;
    Color PressedTint{0.82f, 0.82f, 0.86f, 1.0f};
    Color DisabledTint{0.86f, 0.84f, 0.9f, 0.7f};
    float PressedScale = 0.93f;                // 1: no scale feedback
    bool KeyFocusable = true;                  // the keys' focus may rest here (KeyFocus)

    // Class-wide: a player's click (a pointer released over it, or the confirm key on its focus), not Click().
    static inline Notification<Button&> onPressed;

    int AddClickListener(std::function<void()> listener) { return mOnClick.Subscribe(std::move(listener)); }
    void RemoveClickListener(int token) { mOnClick.Unsubscribe(token); }
    void RemoveAllClickListeners() { mOnClick.Clear(); }
    size_t ClickListenerCount() const { return mOnClick.Count(); }
    // Calls the listeners as a click would (code paths and the back key).
    void Click() { mOnClick.Raise(); }

    bool IsInteractable() const;               // its own flag and every canvas group above it
    bool IsPressed() const { return mPressed && mInside; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerHeld(const PointerEvent& event, bool inside) override;
    void OnPointerUp(const PointerEvent& event, bool inside) override;
    void OnPointerCancel() override;

    bool CanTakeFocus() const override { return KeyFocusable && IsInteractable(); }
    void OnFocusConfirm() override;
    Component& FocusComponent() override { return *this; }

private:
    void ApplyLook(float blend);

    Notification<> mOnClick;
    bool mPressed = false;
    bool mInside = false;
    float mLook = 0.0f;                        // 0 normal … 1 pressed, eased over a few frames
};
