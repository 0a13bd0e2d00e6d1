// The pause popup and the tutorial popup built by their real builders, over a real run of the session: the HUD's
// pause button shows "GiveUp", whose buttons end the run or resume it; the tutorial's OK ends the tutorial.
#include "engine/ui/Canvas.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "game/screens/Ingame.h"
#include "game/screens/PopupGiveUp.h"
#include "game/screens/PopupTutorial.h"
#include "game/session/SessionFixture.h"

class PopupGiveUpTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Canvas* canvas = Canvas::Create(*mScene, "Canvas");
        mHud = Ingame::Build(canvas->GetTransform());
        RectTransform* layer = Canvas::CreateNode("Popups", canvas->GetTransform());
        layer->Stretch();
        mPopups = layer->GetGameObject().AddComponent<PopupDatabase>();
        PopupGiveUp::Register(*mPopups);
        PopupTutorial::Register(*mPopups);
        // The HUD gets the same database that PressInPopup searches, so this must be set before
        // the first click on the pause button.
        mHud->Popups = mPopups;
        View::ShowObject(mHud->GetGameObject());
    }

    // Presses the shown popup's button of that name.
    bool PressInPopup(std::string_view popup, std::string_view button)
    {
        // Searches the shown popups by name, then their child buttons by object name, and calls
        // Click directly, without going through the input. It returns right after the click, so
        // the loop does not go on over a list that the click may have changed. False means that
        // the popup is not shown or has no button of that name.
        for (Popup* shown : mPopups->GetShown()) {
            if (shown->GetName() != popup) continue;
            std::vector<Button*> buttons;
            shown->GetGameObject().GetComponentsInChildren(buttons);
            for (Button* b : buttons)
                if (b->GetGameObject().GetName() == button) {
                    b->Click();
                    return true;
                }
        }
        return false;
    }

    Ingame* mHud = nullptr;
    PopupDatabase* mPopups = nullptr;
};

TEST_F(PopupGiveUpTest, GiveUpEndsTheRunWithoutAContinueOfferAndBackResumesIt)
{
    struct Case { const char* button; bool givesUp; const char* report; };
    // Resume must come first: it leaves the run playing, so the second pass can pause it again,
    // while GiveUp ends the run.
    const Case CASES[] = {{"Resume", false, "click:No at GiveUp"}, {"GiveUp", true, "click:Yes at GiveUp"}};
    mAds.videoAvailable = true;                      // a give-up skips the continue offer even so
    StartPlaying();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.button);
        mHud->ButtonGiveUp->Click();
        ASSERT_TRUE(mPopups->IsVisible(PopupGiveUp::NAME));
        EXPECT_TRUE(mGame->IsGamePause());
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        Frames(15);                                  // popups show on unscaled time
        ASSERT_TRUE(PressInPopup(PopupGiveUp::NAME, c.button));
        Frames(15);
        EXPECT_FALSE(mPopups->IsVisible(PopupGiveUp::NAME));
        EXPECT_FALSE(mGame->IsGamePause());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_EQ(mTracking.Count(c.report), 1u);
        EXPECT_EQ(mGame->GetState(), c.givesUp ? STATE::INGAME_RESULT : STATE::INGAME_PLAYING);
        // The counts add up over both passes, as nothing clears mViews between them: no YOU_WIN
        // after Resume, one after GiveUp.
        EXPECT_EQ(mViews.Count(GameEvents::YOU_WIN), c.givesUp ? 1u : 0u);
        EXPECT_EQ(mViews.Count(GameEvents::YOU_LOSE), 0u);
    }
    // One stop for the two passes together.
    EXPECT_EQ(mChallenges.stops, 1);
}

TEST_F(PopupGiveUpTest, TutorialOkEndsTheTutorialAndTheNextTouchPlays)
{
    mProfile->SetIsTutorial(true);
    Select(SONG);
    ASSERT_TRUE(RunUntilState(STATE::INGAME_TOUCH_TO_PLAY));
    mPopups->Show(PopupTutorial::NAME);
    Frames(15);
    ASSERT_TRUE(PressInPopup(PopupTutorial::NAME, "Ok"));
    Frames(15);
    EXPECT_FALSE(mPopups->IsVisible(PopupTutorial::NAME));
    EXPECT_FALSE(mProfile->IsTutorial());
    EXPECT_TRUE(mViews.touchHint);
    // The driver holds a pointer down from here on, so the touch comes only after OK has closed
    // the popup; the small limit of 10 checks that the run then starts promptly.
    mInput.SetDriver([](const InputFrame&) { return ScriptedInput::Step{true, {540.0f, 600.0f}, false}; });
    EXPECT_TRUE(RunUntilState(STATE::INGAME_PLAYING, 10));
}
