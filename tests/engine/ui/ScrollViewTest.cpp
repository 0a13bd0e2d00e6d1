/*
 * Scrolls a list of buttons with simulated drags, flicks and taps, and checks the offset, speed
 * and clicks that follow. The offset is 0 at the top of the list and grows as the content moves
 * up. Drag leaves the finger down at its target, so a test decides what comes next: holding still
 * before Release stops the content, while releasing at once lets it glide.
 */
#include "engine/ui/ScrollView.h"

#include "common/UiFixture.h"

namespace {

constexpr int CELLS = 20;
constexpr float CELL = 200.0f;
constexpr float VIEW = 1000.0f;
// 20 cells of 200 make 4000 units, less the 1000 in view: 3000.
constexpr float MAX_SCROLL = CELLS * CELL - VIEW;

// A list of 20 song-like cells in a 1000-unit viewport at the middle of the canvas.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        RectTransform* viewport = Node("Viewport", Root(), {0.5f, 0.5f}, {900, VIEW});
        viewport->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);   // an invisible place to drag
        viewport->GetGameObject().AddComponent<RectMask>();
        RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
        auto* layout = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
        // The group fits the content to the sum of its cells, and the scroll range follows from
        // that height.
        layout->FitHeight = true;
        for (int i = 0; i < CELLS; ++i) {
            RectTransform* cell = Canvas::CreateNode("Cell" + std::to_string(i), content->GetTransform());
            cell->SizeDelta = {0, CELL};
            cell->GetGameObject().AddComponent<Image>();
            // The cells share one counter, so any drag wrongly taken for a click shows up
            // whichever cell it began on.
            cell->GetGameObject().AddComponent<Button>()->AddClickListener([this] { ++mClicks; });
        }
        mScroll = viewport->GetGameObject().AddComponent<ScrollView>();
        mScroll->Setup(*viewport, *content);
        Frames(1);
    }

    ScrollView* mScroll = nullptr;
    int mClicks = 0;
};

} // namespace

TEST_F(ScrollViewTest, ASlowDragMovesTheContentWithTheFingerAndStopsWhereLetGo)
{
    EXPECT_NEAR(mScroll->GetMaxScroll(), MAX_SCROLL, 0.01f);
    // Upwards by 400 units over a second, then held still before letting go: no glide.
    Drag({540, 800}, {540, 1200}, 60);
    Hold({540, 1200}, 20);
    const float held = mScroll->GetScrollOffset();
    EXPECT_NEAR(held, 400.0f - EventSystem::DRAG_THRESHOLD, 8.0f);   // the drag starts past the threshold
    Release();
    Frames(60);
    EXPECT_NEAR(mScroll->GetScrollOffset(), held, 1.0f);
    EXPECT_EQ(mClicks, 0);                    // the press on a cell became a drag: no song started
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsToAStop)
{
    Drag({540, 700}, {540, 1000}, 6);         // 300 units in a tenth of a second
    Release();
    const float released = mScroll->GetScrollOffset();
    const float speed = mScroll->GetVelocity();
    // The finger moved at about 3000 units a second, so 1000 is a loose floor.
    EXPECT_GT(speed, 1000.0f);
    Frames(10);
    EXPECT_GT(mScroll->GetScrollOffset(), released + 100.0f);
    EXPECT_LT(mScroll->GetVelocity(), speed);
    Frames(300);
    // Exactly zero, not merely small: the offset is compared without tolerance after 30 more
    // frames, and a remaining crawl would change it.
    EXPECT_EQ(mScroll->GetVelocity(), 0.0f);
    const float rest = mScroll->GetScrollOffset();
    Frames(30);
    EXPECT_EQ(mScroll->GetScrollOffset(), rest);
    EXPECT_LE(rest, MAX_SCROLL);
}

TEST_F(ScrollViewTest, PulledPastAnEndItStretchesLessThanTheFingerAndSpringsBack)
{
    struct Case { const char* name; float start; glm::vec2 from, to; float end; };
    // Pulling the finger down at offset 0 drags past the top; pushing it up at the largest offset
    // drags past the bottom.
    const Case CASES[] = {
        {"past the top", 0.0f, {540, 1100}, {540, 700}, 0.0f},
        {"past the bottom", MAX_SCROLL, {540, 700}, {540, 1100}, MAX_SCROLL},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mScroll->SetScrollOffset(c.start);
        Frames(1);
        Drag(c.from, c.to, 40);
        Hold(c.to, 10);
        const float stretch = std::abs(mScroll->GetScrollOffset() - c.start);
        EXPECT_GT(stretch, 50.0f);
        // Content that followed the finger one to one would move 400 less the threshold. Staying
        // at least 50 short of that proves the resistance, and the bound above proves that the end
        // gives way at all.
        EXPECT_LT(stretch, 400.0f - EventSystem::DRAG_THRESHOLD - 50.0f);
        Release();
        Frames(60);                           // a second: long since back
        EXPECT_NEAR(mScroll->GetScrollOffset(), c.end, 0.5f);
    }
}

TEST_F(ScrollViewTest, AHardFlickEndsAtTheBottomAndATapStillPlaysACell)
{
    // The fingers cover 3 x 700 = 2100 units of the 3000, so gliding has to supply the rest and
    // still settle at the end.
    for (int i = 0; i < 3; ++i) {
        Drag({540, 600}, {540, 1300}, 4);
        Release();
    }
    Frames(240);
    EXPECT_NEAR(mScroll->GetScrollOffset(), MAX_SCROLL, 0.5f);
    // The viewport's top is at y 1460, so this point lies 3000 + 500 = 3500 units down the
    // content, in the middle of Cell17. One click in total also means that the flicks pressed
    // nothing.
    Tap({540, 960});
    EXPECT_EQ(mClicks, 1);
}
