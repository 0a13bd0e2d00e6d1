/*
 * Changes a slider by call, by pointer and by arrow key, and checks that its value, fill, knob and
 * listener agree. The fixture wires an image as the fill, a node as the knob and a listener that
 * records the values it hears. Over the default range a pointer at x stands for (x - 140) / 800,
 * so x = 340 gives 0.25.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <limits>
#include "common/UiFixture.h"

namespace {

// An 800-unit track across the middle of the canvas, from x = 140 to 940.
class SliderTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        RectTransform* track = Node("Volume", Root(), {0.5f, 0.5f}, {800, 120});
        track->GetGameObject().AddComponent<Image>();
        RectTransform* fill = Canvas::CreateNode("Fill", track->GetTransform());
        mFill = fill->GetGameObject().AddComponent<Image>();
        // The slider moves the knob through its anchor, so the anchor's x can be compared directly
        // with the filled fraction.
        mKnob = Node("Knob", track->GetTransform(), {0.0f, 0.5f}, {60, 60});
        mSlider = track->GetGameObject().AddComponent<Slider>();
        mSlider->Fill = mFill;
        mSlider->Handle = mKnob;
        mSlider->AddListener([this](float v) { mHeard.push_back(v); });
        Frames(1);
    }
    Slider* mSlider = nullptr;
    Image* mFill = nullptr;
    RectTransform* mKnob = nullptr;
    std::vector<float> mHeard;
};

} // namespace

TEST_F(SliderTest, ValuesAreClampedAndSnappedToWholeSteps)
{
    struct Case { const char* name; float min, max, step, set, value; };
    // For the range from -300, 12.4 lies 312.4 above the minimum, or 62.48 steps of 5; that rounds
    // to 62 steps and gives 10. Not a number ends at the minimum.
    const Case CASES[] = {
        {"on a step", 0.0f, 1.0f, 0.05f, 0.35f, 0.35f},
        {"between steps, to the nearer", 0.0f, 1.0f, 0.05f, 0.337f, 0.35f},
        {"below the minimum", 0.0f, 1.0f, 0.05f, -2.0f, 0.0f},
        {"above the maximum", 0.0f, 1.0f, 0.05f, 7.0f, 1.0f},
        {"steps counted from the minimum", -300.0f, 300.0f, 5.0f, 12.4f, 10.0f},
        {"no step: any value", 0.0f, 1.0f, 0.0f, 0.123f, 0.123f},
        {"not a number", 0.0f, 1.0f, 0.05f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Range and step are set first, because SetValue clamps and snaps with them.
        mSlider->MinValue = c.min;
        mSlider->MaxValue = c.max;
        mSlider->Step = c.step;
        mSlider->SetValue(c.set);
        EXPECT_NEAR(mSlider->GetValue(), c.value, 1e-4f);
        // The fill is a share of the range, not the value itself: 10 between -300 and 300 fills
        // 310 / 600, about 0.517.
        EXPECT_NEAR(mFill->FillAmount, (c.value - c.min) / (c.max - c.min), 1e-4f);
        EXPECT_NEAR(mKnob->AnchorMin.x, mFill->FillAmount, 1e-4f);
    }
}

TEST_F(SliderTest, APressSetsTheValueWhereItLandsAndAHeldDragFollowsPastTheEnds)
{
    Hold({340, 960});                     // a quarter along
    EXPECT_NEAR(mSlider->GetValue(), 0.25f, 1e-4f);
    // Held for two frames on the same spot, so a slider that reported every frame would be heard
    // twice here.
    Hold({540, 960}, 2);
    EXPECT_NEAR(mSlider->GetValue(), 0.5f, 1e-4f);
    // The x alone would give 2.325, which is clamped to 1. The point is also above the track, so
    // the press keeps its hold wherever the finger goes.
    Hold({2000, 1300});                   // far off the track, still held
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 1.0f);
    Release();
    EXPECT_EQ(mHeard, (std::vector<float>{0.25f, 0.5f, 1.0f}));   // each change once, not each frame

    mSlider->Interactable = false;
    // The track's left end would set 0, as far as possible from the 1 that has to stay.
    Tap({140, 960});
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 1.0f);
    EXPECT_TRUE(mSlider->OnFocusKey(KEY::LEFT));       // a disabled slider still keeps the focus's arrows
    EXPECT_FLOAT_EQ(mSlider->GetValue(), 1.0f);
    mSlider->Interactable = true;
    EXPECT_TRUE(mSlider->OnFocusKey(KEY::LEFT));
    // One default step of 0.05 down from 1.
    EXPECT_NEAR(mSlider->GetValue(), 0.95f, 1e-4f);
    EXPECT_FALSE(mSlider->OnFocusKey(KEY::UP));        // up and down move the focus on
}
