#include "engine/ui/Text.h"

#include <vector>
#include "common/UiFixture.h"

namespace {
class TextTest : public UiFixture {};
}

// The built-in estimate gives every letter 0.55 of the size: at size 100 on the reference screen, 55 units.
TEST_F(TextTest, LinesBreakAtSpacesWithinTheWidthAndLineUpAsAligned)
{
    struct Case {
        const char* name;
        const char* text;
        float width;
        Text::ALIGN align;
        std::vector<std::string> lines;
        float firstX;          // the pen of the first line, canvas units from the node's left edge
    };
    const Case CASES[] = {
        {"fits on one line", "PLAY NOW", 1000, Text::ALIGN::LEFT, {"PLAY NOW"}, 0},
        {"two words a line", "AAAA BBBB CCCC DDDD", 550, Text::ALIGN::LEFT, {"AAAA BBBB", "CCCC DDDD"}, 0},
        {"a word longer than the line stands alone", "GO SUPERCALIFRAGILISTIC GO", 500, Text::ALIGN::LEFT,
         {"GO", "SUPERCALIFRAGILISTIC", "GO"}, 0},
        {"newlines break too", "ONE\nTWO THREE", 2000, Text::ALIGN::LEFT, {"ONE", "TWO THREE"}, 0},
        {"centred", "AB", 1000, Text::ALIGN::CENTER, {"AB"}, 500 - 55},
        {"to the right", "AB", 1000, Text::ALIGN::RIGHT, {"AB"}, 1000 - 110},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = Node("Label", Root(), {0, 0}, {c.width, 600}, {100 + c.width / 2, 960});
        Text* text = rect->GetGameObject().AddComponent<Text>();
        text->SetText(c.text);
        text->FontSize = 100;
        text->Wrap = true;
        text->Align = c.align;
        mCanvas->Layout();
        UiDrawList list;
        text->Emit(*rect, 1.0f, mCanvas->GetScaleFactor(), list);
        std::vector<std::string> lines;
        for (const UiDrawCommand& command : list.Commands()) lines.emplace_back(list.TextOf(command));
        EXPECT_EQ(lines, c.lines);
        ASSERT_FALSE(list.Commands().empty());
        EXPECT_NEAR(list.Commands()[0].center.x, 100 + c.firstX, 0.01f);
        // Lines run down the block, one line height apart, the block centred on the node.
        const float block = 100 + 110 * static_cast<float>(lines.size() - 1);
        EXPECT_NEAR(list.Commands()[0].center.y, 960 + block / 2 - 80, 0.01f);
        if (lines.size() > 1) EXPECT_NEAR(list.Commands()[0].center.y - list.Commands()[1].center.y, 110, 0.01f);
        rect->GetGameObject().SetActive(false);
    }
}
