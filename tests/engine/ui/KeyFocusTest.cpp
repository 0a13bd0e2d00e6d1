/*
 * Drives keyboard focus over on-screen controls with simulated keys and taps, and reads the
 * outcome as the name of the focused control's object. The fixture builds four buttons whose
 * listeners append their names to one list, which lets a test tell a focus move from an actual
 * press. KeyFocus is reached through static calls, so its state could leak from one test into the
 * next; the fixture resets it both before the buttons are made and before the base class tears
 * down. Input is followed by frames before anything is read.
 */
#include "engine/ui/KeyFocus.h"

#include <string>
#include <vector>
#include "common/UiFixture.h"
#include "engine/ui/Slider.h"

namespace {

// A row of three buttons with one below the middle, as a result screen lays out its ways on.
class KeyFocusTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        KeyFocus::Reset();
        for (const auto& [name, at] : std::vector<std::pair<std::string, glm::vec2>>{
                 {"Left", {200, 1500}}, {"Middle", {540, 1500}}, {"Right", {880, 1500}}, {"Below", {540, 1100}}}) {
            Button* button = MakeButton(name, Root(), at);
            // The name is copied into the listener because the loop's binding is gone by the time
            // a click arrives.
            button->AddClickListener([this, name = name] { mClicked.push_back(name); });
            mButtons.push_back(button);
        }
        // Middle is the start although Left was made first; the walks below count on the first key
        // landing here.
        mButtons[1]->KeyFocusFirst = true;
        Frames(1);
    }
    void TearDown() override
    {
        KeyFocus::Reset();
        UiFixture::TearDown();
    }
    void Keys(const std::vector<KEY>& keys)
    {
        for (KEY key : keys) {
            mInput.PressKey(key);
            // Two frames for each key: the confirm test below sees a press still reported after
            // one frame and over after the second.
            Frames(2);
        }
    }
    static std::string Focused()
    {
        KeyFocusTarget* focus = KeyFocus::GetFocused();
        // No focus reads as a text no button carries, so a failed comparison prints it instead of
        // following a null pointer.
        return focus ? focus->FocusComponent().GetGameObject().GetName() : std::string("(none)");
    }

    std::vector<Button*> mButtons;
    std::vector<std::string> mClicked;
};

} // namespace

TEST_F(KeyFocusTest, ArrowsWalkToTheNearestControlInTheirDirection)
{
    using K = KEY;
    struct Case { const char* name; std::vector<KEY> keys; const char* focused; };
    const Case CASES[] = {
        {"the first key only shows where the focus starts", {K::RIGHT}, "Middle"},
        {"along the row", {K::DOWN, K::RIGHT}, "Right"},
        {"no further than the row's end", {K::DOWN, K::RIGHT, K::RIGHT}, "Right"},
        {"down below the row", {K::DOWN, K::DOWN}, "Below"},
        {"from the row's end down to the nearest below", {K::UP, K::LEFT, K::DOWN}, "Below"},
        {"back up to the nearest above", {K::DOWN, K::DOWN, K::UP}, "Middle"},
        {"the confirm key shows it too", {K::CONFIRM}, "Middle"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Without a focus, the first key of each case is spent on showing the start. DOWN, RIGHT
        // therefore moves only once, from Middle at x 540 to Right at x 880.
        KeyFocus::Reset();
        Keys(c.keys);
        EXPECT_EQ(Focused(), c.focused);
    }
    // One case above uses the confirm key, so this also proves that a confirm which merely reveals
    // the focus presses nothing.
    EXPECT_TRUE(mClicked.empty());
}

TEST_F(KeyFocusTest, TheConfirmKeyPressesTheFocusOnceAndThePointerHidesIt)
{
    int pressed = 0;
    const int token = Button::onPressed.Subscribe([&](Button&) { ++pressed; });
    Keys({KEY::DOWN, KEY::LEFT});
    mInput.PressKey(KEY::CONFIRM);
    // A single frame, not the two that Keys runs, because the taken flag is already down after the
    // second.
    Frames(1);
    EXPECT_TRUE(KeyFocus::IsConfirmTaken());       // the frame of the press: the runner must not start too
    Frames(1);
    EXPECT_FALSE(KeyFocus::IsConfirmTaken());
    EXPECT_EQ(mClicked, std::vector<std::string>{"Left"});
    EXPECT_EQ(pressed, 1);
    // The listener refers to a local counter, so it has to be gone before the test returns; the
    // event is static and lives on.
    Button::onPressed.Unsubscribe(token);

    UiDrawList ring;
    KeyFocus::AppendRing(ring);
    EXPECT_GT(ring.Size(), 0u);
    Tap({540, 300});                               // the pointer leads again: no ring
    EXPECT_EQ(KeyFocus::GetFocused(), nullptr);
    // Emptied first, so that the count below shows only what the second call adds.
    ring.Clear();
    KeyFocus::AppendRing(ring);
    EXPECT_EQ(ring.Size(), 0u);
}

TEST_F(KeyFocusTest, OnlyWhatAFingerCouldPressIsReachable)
{
    // Two separate ways to drop out of reach, one for each end of the row. Middle and Below
    // remain.
    mButtons[0]->Interactable = false;
    mButtons[2]->KeyFocusable = false;
    Frames(1);
    std::vector<KeyFocusTarget*> reachable;
    KeyFocus::GetReachable(reachable);
    ASSERT_EQ(reachable.size(), 2u);
    Keys({KEY::DOWN, KEY::LEFT});
    EXPECT_EQ(Focused(), "Middle");                // nothing to its left can take it

    // A popup over the screen: its button is all there is, and the focus moves there by itself.
    RectTransform* cover = Node("Cover", Root(), {0.5f, 0.5f}, {1080, 1920});
    // A full-canvas image in front of the earlier siblings is enough to put their buttons out of
    // reach.
    cover->GetGameObject().AddComponent<Image>();
    MakeButton("Ok", cover->GetTransform(), {540, 700});
    Frames(2);
    // The vector still holds the two entries from before, so a size of one also shows that the
    // call replaces the contents.
    KeyFocus::GetReachable(reachable);
    ASSERT_EQ(reachable.size(), 1u);
    EXPECT_EQ(Focused(), "Ok");
    cover->GetGameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(Focused(), "Middle");                // gone again: the screen's start
}

TEST_F(KeyFocusTest, AListScrollsToShowTheFocusAndASliderTakesLeftAndRight)
{
    for (Button* button : mButtons) button->GetGameObject().SetActive(false);
    // Centred 200 below the canvas middle, the viewport spans y 460 to 1060. The slider at y 1560
    // is therefore the top-most control.
    RectTransform* viewport = Node("Viewport", Root(), {0.5f, 0.5f}, {900, 600}, {0, -200});
    viewport->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    viewport->GetGameObject().AddComponent<RectMask>();
    RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
    content->GetGameObject().AddComponent<VerticalLayoutGroup>()->FitHeight = true;
    for (int i = 0; i < 8; ++i) {
        RectTransform* cell = Canvas::CreateNode("Cell" + std::to_string(i), content->GetTransform());
        cell->SizeDelta = {0, 200};
        cell->GetGameObject().AddComponent<Image>();
        cell->GetGameObject().AddComponent<Button>();
    }
    auto* scroll = viewport->GetGameObject().AddComponent<ScrollView>();
    scroll->Setup(*viewport, *content);
    RectTransform* bar = Node("Volume", Root(), {0.5f, 0.5f}, {700, 120}, {0, 600});
    bar->GetGameObject().AddComponent<Image>();
    Slider* slider = bar->GetGameObject().AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    slider->Step = 0.1f;
    Frames(2);

    Keys({KEY::DOWN});                             // the top-most first: the slider
    EXPECT_EQ(Focused(), "Volume");
    // The slider uses up LEFT instead of letting the focus move: two steps of 0.1 take 0.5 down to
    // 0.3.
    Keys({KEY::LEFT, KEY::LEFT});
    EXPECT_NEAR(slider->GetValue(), 0.3f, 1e-5f);
    // The first DOWN leaves the slider for Cell0 and the other seven reach Cell7, with the list
    // scrolling along.
    for (int i = 0; i < 8; ++i) Keys({KEY::DOWN});
    EXPECT_EQ(Focused(), "Cell7");                 // out of the viewport at first
    EXPECT_NEAR(scroll->GetScrollOffset(), scroll->GetMaxScroll(), 1.0f);
    Keys({KEY::UP, KEY::UP, KEY::UP, KEY::UP, KEY::UP, KEY::UP, KEY::UP});
    EXPECT_EQ(Focused(), "Cell0");
    EXPECT_NEAR(scroll->GetScrollOffset(), 0.0f, 1.0f);
}
