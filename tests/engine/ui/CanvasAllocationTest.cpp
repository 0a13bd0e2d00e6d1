// Counts heap allocations while a song list scrolls under the finger and is drawn, frame after frame.
#include "common/AllocationCounter.h"
#include "common/UiFixture.h"

namespace {
class CanvasAllocationTest : public UiFixture {};
}

// Warms the UI up first, so that buffers reach their size, and then counts allocations over frames
// that scroll, lay out and draw.
TEST_F(CanvasAllocationTest, ScrollingAndDrawingASongListAllocatesNothingOnceWarm)
{
    RectTransform* viewport = Node("Viewport", Root(), {0.5f, 0.5f}, {1000, 1200});
    viewport->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    viewport->GetGameObject().AddComponent<RectMask>();
    RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
    auto* layout = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout->Spacing = 20;
    layout->FitHeight = true;
    // 20 cells of 180 with 19 gaps of 20 make 3980, far more than the 1200 of the viewport, so
    // there is something to scroll and cells to clip.
    for (int i = 0; i < 20; ++i) {
        RectTransform* cell = Canvas::CreateNode("Cell", content->GetTransform());
        cell->SizeDelta = {0, 180};
        Image* back = cell->GetGameObject().AddComponent<Image>();
        back->Shape = Image::SHAPE::ROUNDED_RECT;
        back->CornerRadius = 40;
        back->DropShadow.color = {0, 0, 0, 0.3f};
        cell->GetGameObject().AddComponent<Button>();
        RectTransform* title = Canvas::CreateNode("Title", cell->GetTransform());
        title->Stretch(20);
        Text* text = title->GetGameObject().AddComponent<Text>();
        text->SetText("A SONG WITH A LONG NAME THAT WRAPS ONTO TWO LINES");
        text->Wrap = true;
        text->ShadowColor = {0, 0, 0, 0.4f};
    }
    auto* scroll = viewport->GetGameObject().AddComponent<ScrollView>();
    scroll->Setup(*viewport, *content);
    RectTransform* bar = Node("Bar", Root(), {0.5f, 1.0f}, {800, 60}, {0, -100});
    auto* progress = bar->GetGameObject().AddComponent<ProgressBar>();
    RectTransform* fill = Canvas::CreateNode("Fill", bar->GetTransform());
    fill->Stretch();
    progress->Fill = fill->GetGameObject().AddComponent<Image>();

    UiDrawList list;
    // The list is reused from frame to frame; a new one each time would allocate and spoil the
    // count.
    mDriver.SetDrawHook([&] {
        list.Clear();
        Canvas::BuildAll(list);
    });
    // Up and down the list without end: drags, flicks, glides, the elastic ends.
    int frame = 0;
    mInput.SetDriver([&](const InputFrame&) {
        // One cycle takes 90 frames. Frames 0 to 29 drag from y 500 to 1370, 30 to 44 let go, 45
        // to 59 drag back from 1400 to 840, and the rest let the list glide. The counter is not
        // reset after the warm-up, so the cycle carries on into the measured frames.
        const int phase = frame++ % 90;
        const float y = phase < 30 ? 500.0f + phase * 30.0f : 1400.0f;
        return ScriptedInput::Step{phase < 30 || (phase >= 45 && phase < 60), Px({540.0f, phase < 45 ? y : 1400.0f - (phase - 45) * 40.0f}), false};
    });
    // 400 frames are more than four cycles, so both drags and both glides have been seen before
    // counting starts.
    Frames(400);                              // the draw list and the hit list have grown to what the screen needs
    const size_t capacity = list.Capacity();

    AllocationCounter::Start();
    for (int i = 0; i < 600; ++i) {
        // A new value each frame keeps the bar's fill changing, so its update is measured too.
        progress->SetValue(static_cast<float>(i % 100) / 100.0f);
        mDriver.RunFrame(FRAME);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0);
    // The list did not grow, so the warm-up had reached the full size.
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_GT(list.Size(), 20u);              // it really drew the visible cells
    // The input driver refers to the local frame counter and is taken out before that goes.
    mInput.SetDriver({});
}
