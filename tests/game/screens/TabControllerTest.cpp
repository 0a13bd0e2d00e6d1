/*
 * Builds the two tabs, presses them by their buttons or by index, and checks which one is lit and
 * what title is sent to the listeners. The listener is added before the first frame, because
 * starting the controller already chooses tab 0 and sends its title.
 */
#include "game/screens/TabController.h"

#include <string>
#include <vector>
#include "common/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Utils.h"
#include "game/screens/TabItem.h"

class TabControllerTest : public UiFixture {};

TEST_F(TabControllerTest, SelectLightsOneTabAndSendsItsTitleInLowerCase)
{
    TabController* tabs = TabController::Build(Root());
    std::vector<std::string> sent;
    const int token = TabController::onSelect.Subscribe([&](const std::string& tab) { sent.push_back(tab); });
    Frames(1);                                        // started: tab 0 is chosen
    struct Case { int press; int selected; const char* sent; };
    const Case CASES[] = {
        {-1, 0, "all"},
        {1, 1, "my songs"},
        {0, 0, "all"},
        {7, 0, "all"},                                // out of range: nothing changes, nothing is sent
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.press);
        // The row with -1 presses nothing and reads the state after the start. Index 7 has no
        // button to click, so it goes straight to Select.
        if (c.press >= 0 && c.press < 2) tabs->TabItems[static_cast<size_t>(c.press)]->GetComponent<Button>()->Click();
        else if (c.press >= 0) tabs->Select(c.press);
        EXPECT_EQ(tabs->GetSelected(), c.selected);
        EXPECT_EQ(sent.back(), c.sent);
        for (int i = 0; i < 2; ++i) {
            const TabItem& item = *tabs->TabItems[static_cast<size_t>(i)];
            EXPECT_EQ(item.Highlight->IsActiveSelf(), i == c.selected);
            EXPECT_EQ(item.Title->GetColor(), Utils::HexToColor(i == c.selected ? "#ffffff" : "#888888"));
        }
    }
    // The refused index leaves "all" as the last title, so only the count proves that nothing more
    // was sent: start, tab 1, tab 0.
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(tabs->TabItems[1]->GetTitle(), "MY SONGS");
    TabController::onSelect.Unsubscribe(token);
}
