// TabController — the song list's tab bar: one tab selected at a time; the choice goes to every listener as the
// tab's title in lower case ("all", "my songs"), which is the category the list filters on.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "engine/Component.h"
#include "engine/Notification.h"

class Button;
class TabItem;
class Transform;

class TabController : public Component {
public:
    static Notification<const std::string&> onSelect;

    // Builds the bar "Tabs" under `parent` with the tabs "TabAll" ("all") and "TabMySongs" ("my songs").
    static TabController* Build(Transform& parent);

    void Start() override;                     // connects each tab's button, then selects tab 0
    void OnDestroy() override;
    void Select(int index);                    // out-of-range indices are ignored
    int GetSelected() const { return mSelected; }

    // Scene fields: each tab's object carries a Button and a TabItem.
    std::vector<TabItem*> TabItems;

private:
    std::vector<std::pair<Button*, int>> mClicks;     // the listeners Start added, removed on destroy
    std::string mLower;                               // the last title sent, kept to send without allocating
    int mSelected = -1;
};
