#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

namespace {

constexpr glm::vec2 SCREEN{540.0f, 960.0f};

UiDrawCommand& Backdrop(UiDrawList& list)
{
    UiDrawCommand& c = list.Add(UiDrawCommand::TYPE::SHAPE);
    c.center = SCREEN * 0.5f;
    c.halfSize = SCREEN * 0.5f;
    c.color = Color(0.3f, 0.2f, 0.8f, 1.0f);
    c.colorBottom = Color(1.0f, 0.5f, 0.7f, 1.0f);
    return c;
}

} // namespace

// The app skips the world and the UI below the last full cover: a wrong "yes" leaves a hole in the frame.
TEST(UiDrawListTest, TheLastFullCoverIsAnOpaqueUprightSquareShapeOverTheWholeScreenOutsideAnyClip)
{
    struct Case {
        const char* name;
        void (*change)(UiDrawCommand&);
        bool covers;
    };
    const Case CASES[] = {
        {"an opaque gradient edge to edge", [](UiDrawCommand&) {}, true},
        {"past the edges", [](UiDrawCommand& c) { c.halfSize += glm::vec2(30.0f); }, true},
        {"faded by its canvas group", [](UiDrawCommand& c) { c.color.a = 0.9f; }, false},
        {"translucent at the bottom", [](UiDrawCommand& c) { c.colorBottom.a = 0.5f; }, false},
        {"rounded corners", [](UiDrawCommand& c) { c.radius = 40.0f; }, false},
        {"turned", [](UiDrawCommand& c) { c.axis = glm::normalize(glm::vec2(1.0f, 0.1f)); }, false},
        {"a pixel short at the top", [](UiDrawCommand& c) { c.center.y -= 1.0f; }, false},
        {"partly filled", [](UiDrawCommand& c) { c.fill = UiDrawCommand::FILL::VERTICAL; c.fillAmount = 0.5f; }, false},
        {"a shadow, not a shape", [](UiDrawCommand& c) { c.type = UiDrawCommand::TYPE::SHADOW; }, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        list.Add(UiDrawCommand::TYPE::TEXT);
        c.change(Backdrop(list));
        list.Add(UiDrawCommand::TYPE::TEXT);
        EXPECT_EQ(list.LastFullCover(SCREEN), c.covers ? std::optional<size_t>(1) : std::nullopt);
    }

    UiDrawList nested;
    Backdrop(nested);
    nested.Add(UiDrawCommand::TYPE::PUSH_CLIP);
    Backdrop(nested);                                  // clipped: it may cover only the clip
    nested.Add(UiDrawCommand::TYPE::POP_CLIP);
    Backdrop(nested).color.a = 0.5f;                   // a popup's dim over the view
    EXPECT_EQ(nested.LastFullCover(SCREEN), std::optional<size_t>(0));
    Backdrop(nested);
    EXPECT_EQ(nested.LastFullCover(SCREEN), std::optional<size_t>(5));
}
