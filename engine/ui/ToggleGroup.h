// ToggleGroup — tabs: exactly one of its toggles is on once one has been chosen; choosing one turns the others
// off and tells the listeners its index (every choice, a repeated one too, so a tab pressed again refreshes).
#pragma once
#include <functional>
#include <vector>
#include "engine/Component.h"
#include "engine/Notification.h"

class Toggle;

class ToggleGroup : public Component {
public:
    void Select(int index);                      // out of range: nothing
    void Select(Toggle& toggle);
    int GetSelectedIndex() const { return mSelected; }     // -1 before the first choice
    const std::vector<Toggle*>& GetToggles() const { return mToggles; }

    int AddListener(std::function<void(int)> listener) { return mOnSelect.Subscribe(std::move(listener)); }
    void RemoveListener(int token) { mOnSelect.Unsubscribe(token); }

    void OnDestroy() override;

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);

    std::vector<Toggle*> mToggles;
    Notification<int> mOnSelect;
    int mSelected = -1;
};
