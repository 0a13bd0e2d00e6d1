/*
 * Routes a pointer release or focus confirm through Press, which either flips the toggle or lets
 * its group choose it. Both ways end in SetIsOn, which updates the two objects before listeners
 * hear of a change.
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ToggleGroup.h"

void Toggle::SetIsOn(bool on)
{
    const bool changed = on != mIsOn;
    SetIsOnWithoutNotify(on);            // shows the state even when unchanged: a fresh toggle's objects agree
    if (changed) mOnChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    mIsOn = on;
    ShowState();
}

void Toggle::ShowState()
{
    if (OnObject) OnObject->SetActive(mIsOn);
    if (OffObject) OffObject->SetActive(!mIsOn);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (group == mGroup) return;
    if (mGroup) mGroup->Leave(*this);
    mGroup = group;
    if (mGroup) mGroup->Join(*this);
}

bool Toggle::IsInteractable() const { return Interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Toggle::Start() { ShowState(); }

// Leaving the group keeps it from holding a pointer to a destroyed toggle.
void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::OnDisable()
{
    EventSystem::Release(this);
    KeyFocus::Forget(this);
}

void Toggle::OnPointerUp(const PointerEvent&, bool inside)
{
    // Sliding off before release cancels the press.
    if (inside) Press();
}

void Toggle::Press()
{
    if (!IsInteractable()) return;
    // Raised before the state changes, so these listeners still see the old one.
    onPressed.Raise(*this);
    if (mGroup) mGroup->Select(*this);
    else SetIsOn(!mIsOn);
}
