/*
 * Tests the Layout scopes, objects that open something in ImGui when built and close it on Dispose
 * or on destruction, whichever comes first. Whether a scope is open is read from ImGui's internal
 * stacks and item flags, and its effect from item positions and the scroll offset. All of this
 * happens between Frame and EndFrame, and the scopes must be closed before EndFrame, which is why
 * several tests put them in an inner block.
 */
#include "game/devtools/Layout.h"

#include <functional>
#include <memory>
#include <imgui_internal.h>
#include "common/GuiFixture.h"

class LayoutTest : public GuiFixture {};

// What a scope opens shows on one of the GUI's stacks; a close too many would unbalance it (or assert).
TEST_F(LayoutTest, EachScopeDisposedTwiceClosesOnce)
{
    // Declared outside the cases because the ScrollView case captures it by reference, so it has
    // to outlive every scope opened on it.
    ImVec2 scroll(0.0f, 0.0f);
    struct Case {
        const char* name;
        // A function rather than a ready scope, so that the scope is built inside the frame and
        // after the depth has been measured.
        std::function<std::unique_ptr<Layout::Scope>()> open;
        std::function<int()> depth;
    };
    // These read the current context anew on each call, which lets the same function give the
    // depth before, during and after a scope.
    auto groups = [] { return GImGui->GroupStack.Size; };
    auto windows = [] { return GImGui->CurrentWindowStack.Size; };
    auto colors = [] { return GImGui->ColorStack.Size; };
    auto disabled = [] { return GImGui->DisabledStackSize; };
    const Case CASES[] = {
        {"Horizontal", [] { return std::make_unique<Layout::Horizontal>(); }, groups},
        {"Horizontal with style", [] { return std::make_unique<Layout::Horizontal>(Layout::Style{ImVec4(1, 0, 0, 1), {}}, Layout::Options{100, 0}); }, groups},
        {"Vertical", [] { return std::make_unique<Layout::Vertical>(Layout::Options{80, 0}); }, groups},
        {"Area", [] { return std::make_unique<Layout::Area>(ImVec2(10, 10), ImVec2(100, 50)); }, windows},
        {"ScrollView", [&] { return std::make_unique<Layout::Scroll::ScrollView>(scroll); }, windows},
        {"AlignToCenter", [] { return std::make_unique<Layout::AlignToCenter>(); }, groups},
        {"SetColor", [] { return std::make_unique<Layout::SetColor>(ImVec4(0, 1, 0, 1)); }, colors},
        {"GUIEnabled", [] { return std::make_unique<Layout::GUIEnabled>(false); }, disabled},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Frame();
        const int before = c.depth();
        std::unique_ptr<Layout::Scope> scope = c.open();
        // Exactly one more entry: a scope that opened two on the same stack would fail here.
        EXPECT_EQ(c.depth(), before + 1);
        scope->Dispose();
        EXPECT_EQ(c.depth(), before);
        scope->Dispose();
        EXPECT_TRUE(scope->IsDisposed());
        scope.reset();                          // and the destructor after a dispose closes nothing either
        EXPECT_EQ(c.depth(), before);
        EndFrame();
    }
}

TEST_F(LayoutTest, ScopesRestoreWhatTheyChanged)
{
    Frame();
    const ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    {
        Layout::SetColor red(ImVec4(1, 0, 0, 1));
        EXPECT_EQ(ImGui::GetStyleColorVec4(ImGuiCol_Text).y, 0.0f);
        // Declared after the color, so it is closed first when the block ends. Both are undone
        // before the checks below.
        Layout::GUIEnabled off(false);
        EXPECT_TRUE(GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled);
    }
    EXPECT_EQ(ImGui::GetStyleColorVec4(ImGuiCol_Text).y, text.y);
    EXPECT_FALSE(GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled);
    EndFrame();
}

// Items of a horizontal group share a line; a vertical group stacks them.
TEST_F(LayoutTest, HorizontalKeepsItemsOnOneLine)
{
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        Frame();
        float y[2];
        {
            // Holds either kind of group through the base class, and the enclosing block closes it
            // before the frame ends.
            std::unique_ptr<Layout::Scope> group;
            if (horizontal) group = std::make_unique<Layout::Horizontal>();
            else group = std::make_unique<Layout::Vertical>();
            for (float& at : y) {
                // Runs before the first button as well, when there is no earlier item to share a
                // line with.
                Layout::Next();
                ImGui::Button("b");
                // ImGui reports the rectangle of the last item submitted, so it has to be read
                // right after the button.
                at = ImGui::GetItemRectMin().y;
            }
        }
        EXPECT_EQ(y[0] == y[1], horizontal);
        EndFrame();
    }
}

TEST_F(LayoutTest, ScrollViewWritesItsPositionBack)
{
    ImVec2 scroll(0.0f, 40.0f);
    // ImGui limits scrolling by the content size measured in an earlier frame, so a single frame
    // would not show whether the position lasts.
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        {
            Layout::Scroll::ScrollView view(scroll, {false, false, {}, {}, {200.0f, 100.0f}});
            // Fifty lines are far taller than the view's 100, so an offset of 40 is within reach
            // and is not clamped.
            for (int i = 0; i < 50; ++i) ImGui::TextUnformatted("line");
        }
        EndFrame();
    }
    EXPECT_FLOAT_EQ(scroll.y, 40.0f);          // the caller's position was taken, and is what it reads back
}
