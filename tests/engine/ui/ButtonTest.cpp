/*
 * Drives buttons with scripted pointer input and checks who gets the press, who is clicked and
 * whether the UI claims the pointer. Each test builds nodes under the canvas root, holds the
 * pointer at points for some frames, releases it and compares click counts or the event system's
 * answers. A click needs two things, a press the button took and a release over it, while the
 * press itself belongs to the UI or to the game from its start until after the release.
 */
#include "engine/ui/Button.h"

#include "common/UiFixture.h"

namespace {

class ButtonTest : public UiFixture {};

constexpr glm::vec2 CENTER{540.0f, 960.0f};
constexpr glm::vec2 OUTSIDE{540.0f, 400.0f};

} // namespace

TEST_F(ButtonTest, ClicksOnlyOnAReleaseOverTheButtonThatTookThePress)
{
    // The press and release points of one gesture; the loop adds a stay outside between them.
    struct Case {
        const char* name;
        glm::vec2 press, release;
        int clicks;
    };
    const Case CASES[] = {
        {"press and release inside", CENTER, CENTER + glm::vec2(60, 30), 1},
        {"release outside", CENTER, OUTSIDE, 0},
        {"press outside, release inside", OUTSIDE, CENTER, 0},
        {"slide out and back in", CENTER, CENTER, 1},
    };
    Button* button = MakeButton("Play", Root(), CENTER);
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Hold(c.press, 2);
        // The pointer leaves while still held, so a case with a click also shows that leaving does
        // not cancel the press for good.
        Hold(OUTSIDE);
        Hold(c.release, 2);
        Release();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, APressGoesToTheTopMostElementThatTheGroupsLetThrough)
{
    // setup changes one thing in a freshly built group, button and cover. clicks and overUi are
    // separate because a blocked button still swallows the press: with Interactable off there is
    // no click, yet the pointer is over the UI. Without BlocksRaycasts the press falls through and
    // both are off.
    struct Case {
        const char* name;
        void (*setup)(Button& button, GameObject& group, GameObject& cover);
        int clicks;
        bool overUi;
    };
    const Case CASES[] = {
        {"plain", [](Button&, GameObject&, GameObject&) {}, 1, true},
        {"not interactable", [](Button& b, GameObject&, GameObject&) { b.Interactable = false; }, 0, true},
        {"group not interactable", [](Button&, GameObject& g, GameObject&) { g.GetComponent<CanvasGroup>()->Interactable = false; }, 0, true},
        {"group lets presses through", [](Button&, GameObject& g, GameObject&) { g.GetComponent<CanvasGroup>()->BlocksRaycasts = false; }, 0, false},
        {"covered by a later sibling", [](Button&, GameObject&, GameObject& cover) { cover.SetActive(true); }, 0, true},
        {"cover that is no raycast target", [](Button&, GameObject&, GameObject& cover) {
             cover.SetActive(true);
             cover.GetComponent<Image>()->RaycastTarget = false;
         }, 1, true},
        {"hidden", [](Button& b, GameObject&, GameObject&) { b.GetGameObject().SetActive(false); }, 0, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        RectTransform* group = Canvas::CreateNode("Group", Root());
        // The group fills the root, so CENTER means the same point inside it.
        group->Stretch();
        group->GetGameObject().AddComponent<CanvasGroup>();
        Button* button = MakeButton("Button", group->GetTransform(), CENTER);
        // Made after the group, the cover is the later sibling and lies on top of the button. It
        // stays inactive unless a case switches it on.
        RectTransform* cover = Node("Cover", Root(), {0.5f, 0.5f}, {600, 600});
        cover->GetGameObject().AddComponent<Image>();
        cover->GetGameObject().SetActive(false);
        int clicks = 0;
        button->AddClickListener([&] { ++clicks; });
        c.setup(*button, group->GetGameObject(), cover->GetGameObject());
        Hold(CENTER);
        EXPECT_EQ(EventSystem::IsPointerOverUi(), c.overUi);
        EXPECT_EQ(EventSystem::IsPressTakenByUi(), c.overUi);
        Release();
        EXPECT_EQ(clicks, c.clicks);
        mScene->Destroy(&group->GetGameObject());
        mScene->Destroy(&cover->GetGameObject());
        // Destroyed objects go at the end of a frame. Without this one the old nodes would still
        // be around for the next case.
        Frames(1);
    }
}

TEST_F(ButtonTest, OverlappingButtonsTheLaterSiblingWinsAndListenersComeAndGoByToken)
{
    Button* back = MakeButton("Back", Root(), CENTER);
    Button* front = MakeButton("Front", Root(), CENTER + glm::vec2(80, 0));
    int backClicks = 0, first = 0, second = 0;
    back->AddClickListener([&] { ++backClicks; });
    const int token = front->AddClickListener([&] { ++first; });
    front->AddClickListener([&] { ++second; });
    // 40 from the centre of each button, as front sits 80 to the right of back.
    Tap(CENTER + glm::vec2(40, 0));          // where both lie
    EXPECT_EQ(backClicks, 0);
    EXPECT_EQ(first, 1);
    front->RemoveClickListener(token);
    Tap(CENTER + glm::vec2(40, 0));
    EXPECT_EQ(first, 1);
    // The second listener heard both taps; removing the first by its token left it in place.
    EXPECT_EQ(second, 2);
    // This point is 170 from the centre of front, beyond its edge, but 90 from that of back.
    Tap(CENTER - glm::vec2(90, 0));          // only the back one
    EXPECT_EQ(backClicks, 1);
}

TEST_F(ButtonTest, APressOffTheUiIsLeftToTheGameAndAPressedButtonLooksPressed)
{
    Button* button = MakeButton("Pause", Root(), {980, 1820}, {140, 140});
    button->PressedScale = 0.9f;
    Hold({540, 600}, 3);
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
    EXPECT_FALSE(EventSystem::IsPressTakenByUi());
    Release();
    // Ten frames give the scale time to settle at PressedScale before it is compared.
    Hold({980, 1820}, 10);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NEAR(button->GetComponent<RectTransform>()->GetFeedbackScale(), 0.9f, 1e-4f);
    EXPECT_LT(button->GetComponent<Image>()->Tint.r, 1.0f);
    // Sliding off the pause button keeps the press the UI's: the runner must not start steering mid-press.
    Hold({540, 600}, 10);
    EXPECT_TRUE(EventSystem::IsPressTakenByUi());
    // Being pressed follows the pointer, while the ownership of the press checked above does not.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_NEAR(button->GetComponent<RectTransform>()->GetFeedbackScale(), 1.0f, 1e-4f);
    Release();
    EXPECT_TRUE(EventSystem::IsPressTakenByUi());   // the release frame still belongs to the UI
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPressTakenByUi());
}

TEST_F(ButtonTest, AButtonClippedOutOfItsMaskCannotBePressed)
{
    RectTransform* viewport = Node("Viewport", Root(), {0.5f, 0.5f}, {400, 400});
    viewport->GetGameObject().AddComponent<RectMask>();
    Button* inside = MakeButton("Inside", viewport->GetTransform(), {200, 200});
    // Positions count from the viewport's corner, with 200, 200 as its middle. The viewport spans
    // 760 to 1160 in y on the canvas, so 700 inside it lands at 760 + 700 = 1460, well outside the
    // mask.
    Button* clipped = MakeButton("Clipped", viewport->GetTransform(), {200, 700});
    int clicks = 0;
    inside->AddClickListener([&] { ++clicks; });
    // The 10 keeps the two apart in one counter: 1 is the inside button alone, 11 would be both.
    clipped->AddClickListener([&] { clicks += 10; });
    Tap({540, 960});                          // the inside one, at the viewport's centre
    Tap({540, 1460});                         // where the clipped one would be
    EXPECT_EQ(clicks, 1);
    // Asked after the second tap: the clipped button does not even catch the pointer.
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
}
