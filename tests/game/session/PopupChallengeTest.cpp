/*
 * Drives the challenge offer through the popup itself: one test accepts it, the other turns it
 * down by the close button and by the back key. SetUp gives the game a stopped ChallengeMgr, so
 * whatever challenge is active after a press was started by that press. The checks read the
 * popup's texts and visibility, then the manager, the events and the tracking behind it.
 */
#include "game/session/PopupChallenge.h"
#include <gtest/gtest.h>
#include "game/screens/ScreensFixture.h"
#include "game/session/ChallengeMgr.h"

class PopupChallengeTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        BuildScreens();
        PopupChallenge::Register(*mPopups);
        mChallenge = ChallengeMgr::Instance();
        mChallenge->StopChallenge();
        mGame->SetChallenges(mChallenge);
    }
    void TearDown() override
    {
        // The challenge is stopped and the game drops its pointer to the manager before the base
        // fixture's own teardown runs.
        mChallenge->StopChallenge();
        mGame->SetChallenges(nullptr);
        ScreensFixture::TearDown();
    }
    // Opens the popup, once its show has ended.
    PopupChallenge& Open()
    {
        mPopups->Show(PopupChallenge::NAME);
        Frames(20);
        return *PopupRoot(PopupChallenge::NAME).GetComponent<PopupChallenge>();
    }

    ChallengeMgr* mChallenge = nullptr;
};

TEST_F(PopupChallengeTest, ShowsTheOfferedKindAndAcceptStartsTheNextSongWithIt)
{
    mChallenge->SetType(ChallengeMgr::TYPE::BASKET);
    PopupChallenge& popup = Open();
    EXPECT_EQ(popup.TextTitle->GetText(), "TUMBLEROO IN WONDERLAND");
    EXPECT_EQ(popup.TextDescription->GetText(), "The basket has shrunk! Balls are harder to get through. Dare to play?");

    // A fatal check: had the press not landed, none of the results below would say anything about
    // accepting.
    ASSERT_TRUE(Press(PopupRoot(PopupChallenge::NAME), "Accept"));
    EXPECT_TRUE(mChallenge->IsActive());
    EXPECT_FALSE(mPopups->IsVisible(PopupChallenge::NAME));
    EXPECT_EQ(CountEvents("select_song"), 1u);
    EXPECT_EQ(mGame->GetSongLocation(), "Challenge");
    EXPECT_EQ(mTracking.Count("challenge_accept:Basket"), 1u);
}

TEST_F(PopupChallengeTest, CloseAndTheBackKeyHideTheOfferWithoutAcceptingIt)
{
    // Both passes run in one SetUp, so the second also shows that the popup can be opened again
    // after being closed.
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "close");
        Open();
        if (back) EXPECT_TRUE(mPopups->HideLastOnBack());   // what the menu's back key does with a popup up
        else ASSERT_TRUE(Press(PopupRoot(PopupChallenge::NAME), "Close"));
        EXPECT_FALSE(mPopups->IsVisible(PopupChallenge::NAME));
        EXPECT_FALSE(mChallenge->IsActive());
        EXPECT_EQ(CountEvents("select_song"), 0u);
    }
}
