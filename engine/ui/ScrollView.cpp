/*
 * Scrolls by writing one number, the content's anchored y, which is itself the stored offset.
 * While a drag runs, OnDrag sets that offset from the pointer and Update only measures its speed.
 * After release Update moves the content: back to an end when it lies past one, otherwise gliding
 * on the measured speed. Both rely on OutOfBounds to tell how far past an end an offset lies.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float STOP_SPEED = 1.0f;            // units per second under which a glide ends

// How far the content goes when dragged `overStretch` past an end: less and less, never more than a view.
float RubberDelta(float overStretch, float viewSize)
{
    if (viewSize <= 0.0f) return 0.0f;
    // With a view of 100, a pull of 100 past the end gives (1 - 1 / 1.55) * 100, about 35 units;
    // the sign of the pull is kept.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (no overshoot).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or crossed the target; landing on it with no speed keeps the
    // content from swinging to the other side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

} // namespace

void ScrollView::Setup(RectTransform& viewport, RectTransform& content)
{
    Viewport = &viewport;
    Content = &content;
    // Anchors and pivot all lie on the top edge, so a change of content height grows downwards and
    // leaves the offset alone.
    content.AnchorMin = {0.0f, 1.0f};
    content.AnchorMax = {1.0f, 1.0f};
    content.Pivot = {0.5f, 1.0f};
    content.SizeDelta.x = 0.0f;
    content.SetAnchoredPosition({0.0f, 0.0f});
}

float ScrollView::GetScrollOffset() const { return Content ? Content->GetAnchoredPosition().y : 0.0f; }

void ScrollView::SetOffset(float offset)
{
    if (Content) Content->SetAnchoredPosition({Content->GetAnchoredPosition().x, offset});
}

// The offset is not clamped here; a value past an end is pulled back by later Updates. Moving
// mPrevOffset along keeps the jump from being measured as drag speed.
void ScrollView::SetScrollOffset(float offset)
{
    SetOffset(offset);
    mPrevOffset = offset;
    mVelocity = 0.0f;
}

float ScrollView::ViewHeight() const { return Viewport ? Viewport->GetSize().y : 0.0f; }

float ScrollView::GetMaxScroll() const
{
    return Content ? std::max(0.0f, Content->GetSize().y - ViewHeight()) : 0.0f;
}

// Signed: with a content of 500 and a view of 300 the maximum is 200, so 230 gives 30 and -20
// gives -20. Subtracting the result from the offset yields the nearer end.
float ScrollView::OutOfBounds(float offset) const
{
    if (offset < 0.0f) return offset;
    const float max = GetMaxScroll();
    return offset > max ? offset - max : 0.0f;
}

void ScrollView::Update()
{
    if (!Content) return;
    const float dt = Time::UnscaledDeltaTime();
    // A zero step would divide by zero in the speed measurement below.
    if (dt <= 0.0f) return;
    float offset = GetScrollOffset();
    if (!mDragging) {
        const float past = OutOfBounds(offset);
        if (past != 0.0f && Elastic) {
            offset = SmoothDamp(offset, offset - past, mVelocity, Elasticity, dt);
            if (std::abs(mVelocity) < STOP_SPEED) mVelocity = 0.0f;
        } else if (past != 0.0f) {
            offset -= past;
            mVelocity = 0.0f;
        } else if (Inertia && mVelocity != 0.0f) {
            // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, half
            // a second leaves about 0.37 of the speed.
            mVelocity *= std::pow(DecelerationRate, dt);
            if (std::abs(mVelocity) < STOP_SPEED) mVelocity = 0.0f;
            offset += mVelocity * dt;
        } else {
            mVelocity = 0.0f;
        }
        SetOffset(offset);
    } else if (Inertia) {
        // Smoothed, so the speed at release is that of the last few frames, not of one jittery one.
        const float now = (offset - mPrevOffset) / dt;
        // At 60 frames a second this closes a third of the gap per frame; the cap stops frames
        // over 0.05 s from overshooting the measured speed.
        mVelocity += (now - mVelocity) * std::min(1.0f, dt * 20.0f);
    }
    mPrevOffset = offset;
}

void ScrollView::OnDisable()
{
    EventSystem::Release(this);
    mDragging = false;
    mVelocity = 0.0f;
}

// Catches a gliding list. mDragging is still false, so a stretched list keeps springing back until
// a drag begins.
void ScrollView::OnPointerDown(const PointerEvent&) { mVelocity = 0.0f; }

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    mDragging = true;
    mVelocity = 0.0f;
    mDragStartOffset = GetScrollOffset();
    mDragStartPointer = event.position.y;      // from here, so the content does not jump by the threshold
    mPrevOffset = mDragStartOffset;
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    if (!mDragging || !Content) return;
    // Pixels to the viewport's own units: its on-screen scale times the canvas's.
    const float unitsPerPixel = 1.0f / (event.scale * (Viewport ? glm::length(glm::vec2(Viewport->GetWorldMatrix()[1])) : 1.0f));
    // Computed from the drag's start, not added to the last offset, so the rubber-band reduction
    // does not compound from event to event.
    float offset = mDragStartOffset + (event.position.y - mDragStartPointer) * unitsPerPixel;
    const float past = OutOfBounds(offset);
    if (past != 0.0f) offset = Elastic ? offset - past + RubberDelta(past, ViewHeight()) : offset - past;
    SetOffset(offset);
}

void ScrollView::OnEndDrag(const PointerEvent&)
{
    mDragging = false;
    if (!Inertia) mVelocity = 0.0f;
}
