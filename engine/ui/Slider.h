// Slider — a value between a minimum and a maximum, set by pressing or dragging along its track, or with the
// left and right keys on its focus (one Step a press). The value snaps to whole Steps from the minimum. It shows
// itself through a fill (its fill amount) and a handle placed along the track; listeners hear every change.
#pragma once
#include <functional>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/PointerTarget.h"

class Image;
class RectTransform;

class Slider : public Component, public PointerTarget, public KeyFocusTarget {
public:
    // Scene fields.
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    float Step = 0.05f;                   // 0: any value
    Image* Fill = nullptr;                // its fill amount follows the value
    RectTransform* Handle = nullptr;      // its anchors move along the track with the value
    bool Interactable = true;

    float GetValue() const { return mValue; }
    float GetNormalizedValue() const;
    void SetValue(float value);                   // clamped and snapped; listeners hear a change
    void SetValueWithoutNotify(float value);

    int AddListener(std::function<void(float)> listener) { return mOnChanged.Subscribe(std::move(listener)); }
    void RemoveListener(int token) { mOnChanged.Unsubscribe(token); }
    bool IsInteractable() const;

    void Start() override;
    void OnDisable() override;
    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerHeld(const PointerEvent& event, bool inside) override;

    bool CanTakeFocus() const override { return IsInteractable(); }
    bool OnFocusKey(KEY key) override;
    void OnFocusConfirm() override {}
    Component& FocusComponent() override { return *this; }

private:
    float Snapped(float value) const;
    void SetFromPointer(const PointerEvent& event);
    void ShowValue();

    Notification<float> mOnChanged;
    float mValue = 0.0f;
};
