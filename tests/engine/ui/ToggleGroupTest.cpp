#include "engine/ui/ToggleGroup.h"

#include <vector>
#include "common/UiFixture.h"

namespace {
class ToggleGroupTest : public UiFixture {};
}

TEST_F(ToggleGroupTest, TabsKeepExactlyOneOnAndTellTheListenersWhich)
{
    RectTransform* bar = Node("Tabs", Root(), {0, 0}, {1080, 200}, {540, 100});
    auto* group = bar->GetGameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<GameObject*> highlights;
    for (int i = 0; i < 3; ++i) {
        RectTransform* tab = Node("Tab", bar->GetTransform(), {0, 0}, {300, 160}, {200.0f + 340.0f * i, 100});
        tab->GetGameObject().AddComponent<Image>();
        auto* toggle = tab->GetGameObject().AddComponent<Toggle>();
        highlights.push_back(&Canvas::CreateNode("Highlight", tab->GetTransform())->GetGameObject());
        toggle->OnObject = highlights.back();
        toggle->SetGroup(group);
        tabs.push_back(toggle);
    }
    std::vector<int> heard;
    const int token = group->AddListener([&](int index) { heard.push_back(index); });
    int changes = 0;
    tabs[0]->AddListener([&](bool) { ++changes; });

    group->Select(0);
    Tap({540, 100});                          // the middle tab
    Tap({540, 100});                          // again: still on, heard again
    Tap({540, 500});                          // off the bar: nothing
    group->Select(7);                         // out of range: nothing
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(group->GetSelectedIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[i]->IsOn(), i == 1);
        EXPECT_EQ(highlights[i]->IsActiveSelf(), i == 1);
    }
    EXPECT_EQ(changes, 2);                    // the first tab went on, then off

    group->RemoveListener(token);
    tabs[2]->Interactable = false;
    Tap({880, 100});
    EXPECT_EQ(group->GetSelectedIndex(), 1);
    EXPECT_EQ(heard.size(), 3u);
}
