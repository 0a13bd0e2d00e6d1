/*
 * Funnels pointer positions and arrow keys into SetValue, which snaps the value, updates the fill
 * and handle, and then tells listeners if the stored value differs. The pointer path maps screen
 * pixels to a fraction of the track; the key path adds or subtracts one step.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

float Slider::GetNormalizedValue() const
{
    // An empty or reversed range reads as 0 rather than dividing by zero or less.
    return MaxValue > MinValue ? (mValue - MinValue) / (MaxValue - MinValue) : 0.0f;
}

float Slider::Snapped(float value) const
{
    const float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    // clamp would let a NaN through, so non-finite input falls to the lower bound first.
    if (!std::isfinite(value)) value = lo;
    value = std::clamp(value, lo, hi);
    // Steps count from the lower bound: in 0 to 1 with Step 0.6, 1.0 rounds to two steps, 1.2, and
    // is cut back to 1.
    if (Step > 0.0f) value = std::min(lo + std::round((value - lo) / Step) * Step, hi);
    return value;
}

void Slider::SetValue(float value)
{
    const float before = mValue;
    SetValueWithoutNotify(value);
    // Compared after snapping, so a drag that stays within one step raises nothing.
    if (mValue != before) mOnChanged.Raise(mValue);
}

void Slider::SetValueWithoutNotify(float value)
{
    mValue = Snapped(value);
    ShowValue();
}

void Slider::ShowValue()
{
    const float t = GetNormalizedValue();
    if (Fill) Fill->SetFillAmount(t);
    // Anchored at the value's point of the track, so it is right before the first layout too.
    if (Handle) Handle->SetAnchors({t, Handle->AnchorMin.y}, {t, Handle->AnchorMax.y});
}

bool Slider::IsInteractable() const { return Interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Slider::Start()
{
    // Brings the initial value into range without notifying listeners.
    mValue = Snapped(mValue);
    ShowValue();
}

void Slider::OnDisable()
{
    EventSystem::Release(this);
    KeyFocus::Forget(this);
}

void Slider::SetFromPointer(const PointerEvent& event)
{
    RectTransform* track = GetComponent<RectTransform>();
    if (!track || !track->IsInvertible() || !IsInteractable()) return;
    const UiRect& rect = track->GetRect();
    const float width = rect.Size().x;
    if (width <= 0.0f) return;
    const glm::vec2 local = track->CanvasToLocal(event.position / event.scale);
    // On a track 200 wide with a range of 0 to 10, a press 50 from the left gives 2.5. Beyond the
    // ends this runs out of range and Snapped clamps it.
    SetValue(MinValue + (local.x - rect.min.x) / width * (MaxValue - MinValue));
}

void Slider::OnPointerDown(const PointerEvent& event) { SetFromPointer(event); }

// Held past the track's ends it stays at the end: the finger need not stay on the thin track.
void Slider::OnPointerHeld(const PointerEvent& event, bool) { SetFromPointer(event); }

bool Slider::OnFocusKey(KEY key)
{
    if (key != KEY::LEFT && key != KEY::RIGHT) return false;
    if (!IsInteractable()) return true;
    // Without a Step, a key press moves a twentieth of the range.
    const float step = Step > 0.0f ? Step : (MaxValue - MinValue) / 20.0f;
    SetValue(mValue + (key == KEY::RIGHT ? step : -step));
    return true;
}
