/*
 * Turns pointer and key-focus callbacks into clicks and a pressed look. The pointer handlers keep
 * two flags, and Update moves a blend towards 1 while both are set, which ApplyLook turns into
 * tint and scale. A pointer click or a focus confirm raises the class-wide notification before the
 * button's own listeners.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float LOOK_SPEED = 20.0f;          // per second: the pressed look settles in about 50 ms

Color Mix(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}

bool Button::IsInteractable() const { return Interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Button::Awake()
{
    if (!TargetGraphic) TargetGraphic = GetComponent<Graphic>();
}

void Button::Update()
{
    // Unscaled: a paused game still has live buttons on its pause popup.
    const float target = IsPressed() ? 1.0f : 0.0f;
    const float step = LOOK_SPEED * Time::UnscaledDeltaTime();
    // Clamped at the target: at 0.016 s a frame, a press reads 0.32, 0.64, 0.96, then 1.
    mLook = mLook < target ? std::min(target, mLook + step) : std::max(target, mLook - step);
    ApplyLook(mLook);
}

void Button::ApplyLook(float blend)
{
    const bool live = IsInteractable();
    if (TargetGraphic) TargetGraphic->Tint = live ? Mix(Color::White(), PressedTint, blend) : DisabledTint;
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->SetFeedbackScale(1.0f + (PressedScale - 1.0f) * blend);
}

void Button::OnDisable()
{
    EventSystem::Release(this);
    KeyFocus::Forget(this);
    mPressed = mInside = false;
    // Snaps back rather than easing, so the button does not reappear half pressed.
    mLook = 0.0f;
    ApplyLook(0.0f);
}

void Button::OnPointerDown(const PointerEvent&)
{
    // Checked again on release, so a button switched off in between does not click.
    mPressed = IsInteractable();
    mInside = true;
}

void Button::OnPointerHeld(const PointerEvent&, bool inside) { mInside = inside; }

void Button::OnPointerUp(const PointerEvent&, bool inside)
{
    const bool click = mPressed && inside && IsInteractable();
    // Cleared before the listeners run, so one that asks sees the button unpressed.
    mPressed = mInside = false;
    if (!click) return;
    onPressed.Raise(*this);
    mOnClick.Raise();
}

void Button::OnPointerCancel() { mPressed = mInside = false; }

void Button::OnFocusConfirm()
{
    if (!IsInteractable()) return;
    onPressed.Raise(*this);
    mOnClick.Raise();
}
