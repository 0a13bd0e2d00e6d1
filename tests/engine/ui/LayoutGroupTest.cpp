/*
 * Lays out small trees under vertical and grid groups and compares the resulting canvas rectangles
 * and fitted heights with numbers worked out by hand. Each tree hangs from the top of a 1080 x
 * 1920 canvas where y grows upwards, so expected edges are counted down from 1920. The canvas's
 * Layout call makes the groups place their children, so settings and children must be complete
 * before it and bounds are read after it.
 */
#include "engine/ui/LayoutGroup.h"

#include "common/UiFixture.h"

namespace {
class LayoutGroupTest : public UiFixture {};
}

TEST_F(LayoutGroupTest, AVerticalGroupStacksActiveChildrenFromTheTopAndFitsItsHeight)
{
    RectTransform* list = Node("List", Root(), {0.5f, 1.0f}, {800, 0}, {0, -100});
    list->Pivot = {0.5f, 1.0f};
    auto* layout = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The list spans x 140 to 940, so rows run from 160 to
    // 910.
    layout->Pad = {20, 30, 40, 50};
    layout->Spacing = 10;
    layout->FitHeight = true;
    // The 999 belongs to the row switched off below; if it still took up room, the last row would
    // land far too low.
    const float heights[] = {100, 150, 999, 80};
    RectTransform* rows[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] = Canvas::CreateNode("Row", list->GetTransform());
        // The width of 123 must be overridden by the group, while the height is kept.
        rows[i]->SizeDelta = {123, heights[i]};
        rows[i]->Pivot = {0.3f, 0.8f};        // any pivot: the group places the edges
    }
    rows[2]->GetGameObject().SetActive(false);
    mCanvas->Layout();
    // Row 1 starts 40 + 100 + 10 = 150 below this edge and row 3 starts 150 + 150 + 10 = 310 below
    // it, with no gap for the hidden row.
    const float top = 1920 - 100;
    struct Want { int row; float left, right, top, bottom; };
    const Want WANT[] = {
        {0, 160, 910, top - 40, top - 140},
        {1, 160, 910, top - 150, top - 300},
        {3, 160, 910, top - 310, top - 390},
    };
    for (const Want& w : WANT) {
        SCOPED_TRACE(w.row);
        const UiRect r = rows[w.row]->GetCanvasBounds();
        EXPECT_NEAR(r.min.x, w.left, 0.01f);
        EXPECT_NEAR(r.max.x, w.right, 0.01f);
        EXPECT_NEAR(r.max.y, w.top, 0.01f);
        EXPECT_NEAR(r.min.y, w.bottom, 0.01f);
    }
    EXPECT_NEAR(list->GetSize().y, 40 + 100 + 10 + 150 + 10 + 80 + 50, 0.01f);
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfCellsCentredAcrossTheWidth)
{
    struct Case { const char* name; int columns; int children; int wantColumns; float height; };
    // Zero columns lets the group count: 960 units inside the padding hold three cells with gaps
    // (880), while four would need 1180. An empty grid keeps just its padding, 40.
    const Case CASES[] = {
        {"as many as fit", 0, 7, 3, 20 + 3 * 300 + 2 * 20 + 20},
        {"fixed columns", 2, 5, 2, 20 + 3 * 300 + 2 * 20 + 20},
        {"empty", 0, 0, 3, 40},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        RectTransform* grid = Node("Grid", Root(), {0.5f, 1.0f}, {1000, 0});
        grid->Pivot = {0.5f, 1.0f};
        auto* layout = grid->GetGameObject().AddComponent<GridLayoutGroup>();
        layout->CellSize = {280, 300};
        layout->Spacing = {20, 20};
        layout->Pad = {20, 20, 20, 20};
        layout->Columns = c.columns;
        layout->FitHeight = true;
        for (int i = 0; i < c.children; ++i) Canvas::CreateNode("Cell", grid->GetTransform());
        mCanvas->Layout();
        EXPECT_EQ(layout->ColumnsFor(1000), c.wantColumns);
        EXPECT_NEAR(grid->GetSize().y, c.height, 0.01f);
        // Without a second row there is no child at index wantColumns to compare.
        if (c.children > c.wantColumns) {
            const float rowWidth = c.wantColumns * 280.0f + (c.wantColumns - 1) * 20.0f;
            const UiRect first = grid->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>()->GetCanvasBounds();
            const UiRect below = grid->GetTransform().GetChild(static_cast<size_t>(c.wantColumns))->GetGameObject()
                                     .GetComponent<RectTransform>()->GetCanvasBounds();
            // Three columns are 880 wide and start at x 100, not at 60 where the left padding
            // ends.
            EXPECT_NEAR(first.min.x, 540 - rowWidth / 2, 0.01f);
            EXPECT_NEAR(first.max.y, 1920 - 20, 0.01f);
            EXPECT_NEAR(below.min.x, first.min.x, 0.01f);
            EXPECT_NEAR(below.max.y, first.min.y - 20, 0.01f);
        }
        grid->GetGameObject().SetActive(false);
    }
}
