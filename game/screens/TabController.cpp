/*
 * Builds a two-tab bar and turns presses into a category sent to listeners. Build fills TabItems,
 * Start hooks each tab's button to Select, and Select updates the highlights before raising
 * onSelect. That notification is static, so its listeners are shared by every controller and need
 * no pointer to this one.
 */
#include "game/screens/TabController.h"

#include <cctype>
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/TabItem.h"

using namespace ScreenKit;

Notification<const std::string&> TabController::onSelect;

TabController* TabController::Build(Transform& parent)
{
    RectTransform* bar = Node(parent, "Tabs", {0.5f, 1.0f}, {780, 112}, {0, 0});
    Panel(*bar, DIM, DIM, 56, false)->RaycastTarget = false;
    TabController* controller = bar->GetGameObject().AddComponent<TabController>();
    const char* names[] = {"TabAll", "TabMySongs"};
    const char* titles[] = {"all", "my songs"};
    for (int i = 0; i < 2; ++i) {
        // The anchors 0.25 and 0.75 centre each tab in its half. On the 780 bar the 382-wide tabs
        // span 4 to 386 and 394 to 776, a gap of 8.
        RectTransform* tab = Node(bar->GetTransform(), names[i], {0.25f + 0.5f * i, 0.5f}, {382, 96});
        tab->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);     // the whole half takes the press
        tab->GetGameObject().AddComponent<Button>()->PressedScale = 0.97f;
        RectTransform* on = Canvas::CreateNode("Highlight", tab->GetTransform());
        on->Stretch();
        Panel(*on, PINK_TOP, PINK_BOTTOM, 48, true)->RaycastTarget = false;
        TabItem* item = tab->GetGameObject().AddComponent<TabItem>();
        item->Highlight = &on->GetGameObject();
        item->Title = Label(tab->GetTransform(), "", 42, Color::White());
        // Set after the Title field, because SetTitle writes to the label only if there is one.
        item->SetTitle(titles[i]);
        controller->TabItems.push_back(item);
    }
    return controller;
}

void TabController::Start()
{
    for (int i = 0; i < static_cast<int>(TabItems.size()); ++i) {
        if (!TabItems[i]) continue;
        if (Button* button = TabItems[i]->GetComponent<Button>())
            mClicks.emplace_back(button, button->AddClickListener([this, i] { Select(i); }));
    }
    Select(0);
}

void TabController::OnDestroy()
{
    // The listeners capture this controller, so they must not outlive it.
    for (auto& [button, token] : mClicks) button->RemoveClickListener(token);
    mClicks.clear();
}

void TabController::Select(int index)
{
    if (index < 0 || index >= static_cast<int>(TabItems.size()) || !TabItems[index]) return;
    mSelected = index;
    for (int i = 0; i < static_cast<int>(TabItems.size()); ++i)
        if (TabItems[i]) TabItems[i]->SetHighlight(i == index);
    // TabItem stores titles in upper case, so "MY SONGS" has to be lowered to "my songs" before it
    // is sent.
    mLower = TabItems[index]->GetTitle();
    for (char& ch : mLower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    onSelect.Raise(mLower);
}
