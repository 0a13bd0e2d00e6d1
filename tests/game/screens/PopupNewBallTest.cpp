/*
 * Opens the new-ball popup through the session, compares its picture with the profile's ball, then
 * confirms it and expects a single song start carrying the popup's location.
 */
#include "game/screens/ShopFixture.h"

#include "engine/ui/Image.h"
#include "game/screens/Icons.h"
#include "game/screens/PopupNewBall.h"

TEST_F(ShopFixture, NewBallShowsTheBallAndItsOkPlaysTheNextSongWithIt)
{
    mProfile->SetBallID("watermelon");
    mGame->ShowPlayWithNewBall();
    Popup* popup = Shown(PopupNewBall::NAME);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetGameObject().GetComponent<PopupNewBall>()->ImageBall->Sprite, ICON_BALL + WATERMELON);

    mGame->SetViews(&mViews);                       // the next song's start recorded, not run
    // Without a handler the event is just counted.
    mViews.onEvent = nullptr;
    ASSERT_TRUE(Press("NewBall/Ok"));
    Frames(20);
    EXPECT_EQ(Shown(PopupNewBall::NAME), nullptr);
    EXPECT_EQ(mGame->GetSongLocation(), PopupNewBall::LOCATION);
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
}
