// Toggle — an on/off control (a tab, a switch): a click flips it, or, in a toggle group, turns it on and the
// others off. The "on" object shows while it is on, the "off" object while it is off.
#pragma once
#include <functional>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/PointerTarget.h"

class GameObject;
class ToggleGroup;

class Toggle : public Component, public PointerTarget, public KeyFocusTarget {
public:
    // Scene fields.
    GameObject* OnObject = nullptr;
    GameObject* OffObject = nullptr;
    bool Interactable = true;

    // Class-wide: a player's press on a toggle (the pointer, or the confirm key on its focus).
    static inline Notification<Toggle&> onPressed;

    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool on);                       // listeners hear a change
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);           // joins at the end of the group's order
    ToggleGroup* GetGroup() const { return mGroup; }

    int AddListener(std::function<void(bool)> listener) { return mOnChanged.Subscribe(std::move(listener)); }
    void RemoveListener(int token) { mOnChanged.Unsubscribe(token); }

    bool IsInteractable() const;

    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;
    bool HandlesPress() const override { return true; }
    void OnPointerUp(const PointerEvent& event, bool inside) override;

    bool CanTakeFocus() const override { return IsInteractable(); }
    void OnFocusConfirm() override { Press(); }
    Component& FocusComponent() override { return *this; }

private:
    friend class ToggleGroup;
    void ShowState();
    void Press();

    Notification<bool> mOnChanged;
    ToggleGroup* mGroup = nullptr;
    bool mIsOn = false;
};
