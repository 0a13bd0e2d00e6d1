/*
 * Checks how anchors, pivot, size, position, scale and rotation resolve to rectangles, and how the
 * canvas fits screens of different shapes. Nodes are set up under the fixture's root, laid out by
 * a call on the canvas and read back through their canvas bounds. Expected rectangles are in
 * canvas units with the origin at the bottom left, so they hold at different pixel sizes as long
 * as the screen keeps the reference's shape. The last test changes that shape and the scale mode
 * instead.
 */
#include "engine/ui/RectTransform.h"

#include "common/UiFixture.h"

namespace {

class RectTransformTest : public UiFixture {};

// Compares each side separately, so a failure tells which edge is off. The tolerance absorbs float
// rounding from anchors, scale and rotation.
void ExpectRect(const UiRect& got, const UiRect& want, float tolerance = 0.01f)
{
    EXPECT_NEAR(got.min.x, want.min.x, tolerance);
    EXPECT_NEAR(got.min.y, want.min.y, tolerance);
    EXPECT_NEAR(got.max.x, want.max.x, tolerance);
    EXPECT_NEAR(got.max.y, want.max.y, tolerance);
}

} // namespace

TEST_F(RectTransformTest, AnchorsPivotsAndStretchPlaceTheNodeOnTheCanvasAtEveryScreenSize)
{
    struct Case {
        const char* name;
        // The size is added to the span between the anchors. The bottom bar spans 1080 units and
        // adds -100, which leaves 980, from x 50 to 1030.
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        float scale, degrees;
        UiRect want;          // canvas units on the 1080 x 1920 reference
    };
    // For the top left corner, anchor and pivot meet at (0, 1920); the position moves that point
    // to (40, 1860), and 300 x 120 extends right and down from it. The quarter turn swaps the
    // sides, so 200 x 100 is bounded by 100 x 200 around the same centre.
    const Case CASES[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, 1, 0, {{440, 910}, {640, 1010}}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {300, 120}, {40, -60}, 1, 0, {{40, 1740}, {340, 1860}}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, 1, 0, {{20, 20}, {1060, 1900}}},
        {"bottom bar across", {0, 0}, {1, 0}, {0.5f, 0}, {-100, 150}, {0, 30}, 1, 0, {{50, 30}, {1030, 180}}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {200, 100}, {0, 0}, 1, 0, {{340, 960}, {540, 1060}}},
        {"scaled about its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, 2, 0, {{540, 960}, {740, 1160}}},
        {"turned a quarter", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, 1, 90, {{490, 860}, {590, 1060}}},
    };
    // The second screen has the same shape at half the size, so the scale halves while the
    // expected rectangles stay as they are.
    for (glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(540, 960)}) {
        Screen::SetSize(screen.x, screen.y);
        for (const Case& c : CASES) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            RectTransform* rect = Canvas::CreateNode(c.name, Root());
            rect->SetAnchors(c.anchorMin, c.anchorMax);
            rect->Pivot = c.pivot;
            rect->SizeDelta = c.sizeDelta;
            rect->SetAnchoredPosition(c.position);
            rect->GetTransform().SetLocalScale({c.scale, c.scale, 1.0f});
            rect->SetRotation(c.degrees);
            mCanvas->Layout();
            ExpectRect(rect->GetCanvasBounds(), c.want);
            // Pixels are canvas units times the screen's scale: the layout looks the same at both sizes.
            const float k = static_cast<float>(screen.x) / 1080.0f;
            EXPECT_FLOAT_EQ(mCanvas->GetScaleFactor(), k);
            rect->GetGameObject().SetActive(false);
        }
    }
}

TEST_F(RectTransformTest, ChildrenResolveInsideTheirParent)
{
    RectTransform* panel = Node("Panel", Root(), {0.5f, 0.5f}, {400, 400}, {100, 0});
    RectTransform* corner = Canvas::CreateNode("Corner", panel->GetTransform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->Pivot = {1, 1};
    corner->SizeDelta = {100, 50};
    RectTransform* fill = Canvas::CreateNode("Fill", panel->GetTransform());
    fill->SetAnchors({0, 0}, {0.25f, 1});
    fill->SizeDelta = {0, 0};
    // The panel spans 440 to 840 by 760 to 1160 and shrinks about its centre to 540 to 740 by 860
    // to 1060. The corner's 100 x 50 becomes 50 x 25 in the upper right, and the fill's quarter of
    // the width becomes 50.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});   // a punch on the panel moves what it holds
    mCanvas->Layout();
    ExpectRect(corner->GetCanvasBounds(), {{690, 1035}, {740, 1060}});
    ExpectRect(fill->GetCanvasBounds(), {{540, 860}, {590, 1060}});
    // The way back undoes the panel's scale too, so the result compares with the corner's own
    // unscaled rectangle.
    EXPECT_NEAR(corner->CanvasToLocal({740, 1060}).x, corner->GetRect().max.x, 1e-3f);
}

TEST_F(RectTransformTest, TheCanvasFitsTheReferenceIntoScreensOfOtherShapes)
{
    struct Case { const char* name; glm::ivec2 screen; Canvas::SCALE_MODE mode; float scale; glm::vec2 size; };
    // FIT takes the smaller of the width and height ratios and FILL the larger. At 1440 x 1920
    // these are 1.3333 and 1, so FIT keeps the full height and widens the canvas to 1440, while
    // FILL keeps the width and cuts the height to 1440.
    const Case CASES[] = {
        {"phone size", {540, 960}, Canvas::SCALE_MODE::FIT, 0.5f, {1080, 1920}},
        {"taller phone: more canvas below and above", {1080, 2400}, Canvas::SCALE_MODE::FIT, 1.0f, {1080, 2400}},
        {"tablet: wider canvas", {1440, 1920}, Canvas::SCALE_MODE::FIT, 1.0f, {1440, 1920}},
        {"landscape desktop", {1920, 1080}, Canvas::SCALE_MODE::FIT, 0.5625f, {3413.33f, 1920}},
        {"match height", {1080, 2400}, Canvas::SCALE_MODE::MATCH_HEIGHT, 1.25f, {864, 1920}},
        {"fill", {1440, 1920}, Canvas::SCALE_MODE::FILL, 1.3333f, {1080, 1440}},
    };
    // Made once and never touched again, so each case shows the anchors being resolved anew
    // against the changed canvas.
    RectTransform* topBar = Canvas::CreateNode("TopBar", Root());
    topBar->SetAnchors({0, 1}, {1, 1});
    topBar->Pivot = {0.5f, 1};
    topBar->SizeDelta = {0, 200};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.screen.x, c.screen.y);
        mCanvas->ScaleMode = c.mode;
        mCanvas->Layout();
        EXPECT_NEAR(mCanvas->GetScaleFactor(), c.scale, 1e-3f);
        EXPECT_NEAR(mCanvas->GetCanvasSize().x, c.size.x, 0.1f);
        EXPECT_NEAR(mCanvas->GetCanvasSize().y, c.size.y, 0.1f);
        // A bar anchored to the top spans the screen and touches its top edge whatever the shape.
        const UiRect bar = topBar->GetCanvasBounds();
        // Multiplying by the scale turns canvas units into pixels. Half a pixel of slack covers
        // the rounded scales in the table: 1440 x 1.3333 gives 1919.95, not 1920.
        EXPECT_NEAR(bar.max.y * c.scale, static_cast<float>(c.screen.y), 0.5f);
        EXPECT_NEAR((bar.max.x - bar.min.x) * c.scale, static_cast<float>(c.screen.x), 0.5f);
    }
}
