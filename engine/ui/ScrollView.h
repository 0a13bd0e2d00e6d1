// ScrollView — a vertical list under a clipping viewport: the content follows a drag, glides on after a flick
// (inertia with a deceleration rate) and, dragged past either end, stretches like a rubber band and springs back
// when let go. Time is unscaled, so lists scroll in a paused game. The content's height comes from its layout
// group (FitHeight); its top sits at the viewport's top when the offset is 0.
#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerTarget.h"

class RectTransform;

class ScrollView : public Component, public PointerTarget {
public:
    // Scene fields.
    RectTransform* Viewport = nullptr;        // clips (it carries a RectMask) and is where drags land
    RectTransform* Content = nullptr;
    bool Inertia = true;
    float DecelerationRate = 0.135f;          // the share of the speed left after one second
    bool Elastic = true;
    float Elasticity = 0.1f;                  // seconds, about, to spring back from past an end

    // Anchors the content to the viewport's top, full width.
    void Setup(RectTransform& viewport, RectTransform& content);

    float GetScrollOffset() const;            // 0 at the top, GetMaxScroll at the bottom (beyond while stretched)
    void SetScrollOffset(float offset);       // stops any glide
    float GetMaxScroll() const;
    float GetVelocity() const { return mVelocity; }   // units per second, positive while moving down the list
    bool IsDragging() const { return mDragging; }
    void StopMovement() { mVelocity = 0.0f; }

    void Update() override;
    void OnDisable() override;

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    float OutOfBounds(float offset) const;    // how far past the nearer end; 0 inside
    float ViewHeight() const;
    void SetOffset(float offset);

    bool mDragging = false;
    float mDragStartOffset = 0.0f;
    float mDragStartPointer = 0.0f;
    float mVelocity = 0.0f;
    float mPrevOffset = 0.0f;
};
