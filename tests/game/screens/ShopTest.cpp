/*
 * Drives the shop's honeycomb grid of balls on the real main-scene screens and checks it against
 * the profile, the settings store, the tweens and the tracking counts. A showing draws the cells
 * from the profile; a choice then changes the profile in memory, and hiding the shop writes it to
 * the store. Winning a ball takes three steps in order: unlock it in the profile, Sync the shop,
 * then call UnlockBall while the shop is shown. Animations are judged by whether a transform has a
 * tween, so frames are run to let one finish before its end position is checked.
 */
#include "game/screens/ShopFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/Badge.h"
#include "game/screens/Icons.h"
#include "game/screens/MainMenu.h"

namespace {

glm::vec2 Anchored(BallShop& cell) { return cell.GetComponent<RectTransform>()->GetAnchoredPosition(); }
// True for a tween of whatever kind on this transform, so a punch counts as well as a shake. A
// cell and the ball drawn inside it have separate transforms and are asked separately.
bool Shaking(const Transform& transform) { return Tweens::IsTweening(&transform); }

} // namespace

// Five cells fill each pair of rows, three and then two set in by half a step. Index 8 is 5 + 3,
// the first of the two in the second pair: x is -175 and y is 350 - 3 * 350 = -700.
TEST(ShopLayout, CellsFillAHoneycombOfThreeAndTwo)
{
    const glm::vec2 EXPECTED[] = {{-350, 350}, {0, 350},    {350, 350},   {-175, 0},   {175, 0},
                                  {-350, -350}, {0, -350},  {350, -350},  {-175, -700}, {175, -700},
                                  {-350, -1050}};
    for (int i = 0; i < static_cast<int>(std::size(EXPECTED)); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i + 1));
        EXPECT_EQ(Shop::CellPosition(i), EXPECTED[i]);
    }
}

TEST_F(ShopFixture, ShowingPlacesEveryCellAndDrawsEachBallAsTheProfileHasIt)
{
    mProfile->SetBallID("tennis");
    Show(TheShop());
    ASSERT_EQ(TheShop().GetCells().size(), static_cast<size_t>(BALLS));
    for (int i = 0; i < BALLS; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        BallShop& cell = Cell(i);
        EXPECT_EQ(Anchored(cell), Shop::CellPosition(i));
        // Holds because the fixture's catalogue lists the balls in style order, so a cell's index
        // is also its style.
        EXPECT_EQ(cell.ObjectBall->Sprite, ICON_BALL + i);                 // each ball in its own look
        EXPECT_EQ(cell.IsLocked(), i >= 2);
        EXPECT_EQ(cell.ObjectBall->GetColor(), i >= 2 ? BallShop::LOCKED_TINT : Color::White());
        EXPECT_EQ(cell.IsSelected(), i == TENNIS);
    }
    EXPECT_EQ(TheShop().GetBallSelected(), TENNIS);
    EXPECT_EQ(mTracking.Count("1st:shop"), 1u);
    // Five rows of 350 and a margin: taller than the grid's viewport, so it scrolls to the last row.
    Canvas::LayoutAll();
    // Eleven cells make rows of 3, 2, 3, 2 and 1, so the content is 5 * 350 + 80 = 1830 high.
    EXPECT_EQ(mScreens.Shop->ScrollContent->GetSize().y, 5 * 350.0f + 80.0f);
    EXPECT_GT(mScreens.Shop->ScrollView->GetMaxScroll(), 0.0f);
}

// The fallback also rewrites the profile's ID to the first ball's. An index of 0 from
// GetBallIndexById can therefore mean either the first ball or no match.
TEST_F(ShopFixture, AnUnknownBallInTheProfileSelectsTheFirstCell)
{
    mProfile->SetBallID("gone");
    Show(TheShop());
    EXPECT_EQ(TheShop().GetBallSelected(), NORMAL);
    EXPECT_EQ(mProfile->BallID(), "normal");
    EXPECT_EQ(TheShop().GetBallIndexById("gone"), 0);
}

TEST_F(ShopFixture, ChoosingABallChangesBallIdAtOnceAndTheHideSavesIt)
{
    Show(TheShop());
    // Puts a known ID in the store first, so the later checks can tell the changed profile from
    // the saved one.
    mProfile->Save();
    ASSERT_EQ(StoredBallId(), "normal");
    ASSERT_TRUE(Press("Shop/Ball_tennis"));
    EXPECT_EQ(mProfile->BallID(), "tennis");
    EXPECT_EQ(StoredBallId(), "normal");                       // not yet written
    EXPECT_TRUE(Cell(TENNIS).IsSelected());
    EXPECT_FALSE(Cell(NORMAL).IsSelected());
    EXPECT_TRUE(Shaking(Cell(TENNIS).GetTransform()));          // the punch
    Frames(40);
    EXPECT_EQ(Cell(TENNIS).GetTransform().LocalScale(), glm::vec3(1.0f));
    ASSERT_TRUE(Press("Shop/Ball_tennis"));                    // already chosen: nothing
    // A fresh choice would still be punching here, as it was after the first press, so no tween
    // means the press was ignored.
    EXPECT_FALSE(Shaking(Cell(TENNIS).GetTransform()));
    Hide(TheShop());
    EXPECT_EQ(StoredBallId(), "tennis");
}

TEST_F(ShopFixture, ChoosingALockedBallOnlyShakesIt)
{
    Show(TheShop());
    for (int tap = 0; tap < 2; ++tap) {                        // a second tap mid-shake starts again from home
        SCOPED_TRACE(tap);
        // The second pass arrives ten frames into the first shake. If that shake's displaced
        // position were taken as home, the cell would come to rest away from its place in the
        // grid.
        TheShop().Select(SOCCER);
        Frames(10);
        EXPECT_TRUE(Shaking(Cell(SOCCER).GetTransform()));
    }
    EXPECT_TRUE(Cell(SOCCER).IsLocked());
    EXPECT_FALSE(Cell(SOCCER).IsSelected());
    EXPECT_TRUE(Cell(NORMAL).IsSelected());
    EXPECT_EQ(mProfile->BallID(), "normal");
    Frames(70);                                                 // the 1-second shake ends where it began
    EXPECT_FALSE(Shaking(Cell(SOCCER).GetTransform()));
    EXPECT_EQ(Anchored(Cell(SOCCER)), Shop::CellPosition(SOCCER));
}

TEST_F(ShopFixture, ABestBallShakesWhileLockedAndStopsOnceWon)
{
    Show(TheShop());
    EXPECT_TRUE(Shaking(Cell(SPIDER).ObjectBall->GetTransform()));
    EXPECT_TRUE(Shaking(Cell(WATERMELON).ObjectBall->GetTransform()));
    EXPECT_FALSE(Shaking(Cell(SOCCER).ObjectBall->GetTransform()));   // locked, not one of the best
    Frames(200);                                                        // past one 3-second round: it goes on
    EXPECT_TRUE(Shaking(Cell(SPIDER).ObjectBall->GetTransform()));

    // The profile holds the unlock, so it changes before Sync brings the cells up to date;
    // UnlockBall then selects the won ball.
    mProfile->UnlockShopBall(SPIDER);
    TheShop().Sync();
    TheShop().UnlockBall("spider");
    EXPECT_FALSE(Shaking(Cell(SPIDER).ObjectBall->GetTransform()));
    // Stopping the shake midway must also put the ball back at its cell's centre, not leave it at
    // the last offset.
    EXPECT_EQ(Cell(SPIDER).ObjectBall->GetComponent<RectTransform>()->GetAnchoredPosition(), glm::vec2(0.0f));
    EXPECT_FALSE(Cell(SPIDER).IsLocked());
    EXPECT_TRUE(Cell(SPIDER).IsSelected());
    EXPECT_FALSE(Cell(NORMAL).IsSelected());
    EXPECT_EQ(mProfile->BallID(), "spider");
    // This tween is on the cell itself, while the one that stopped was on the ball inside it.
    EXPECT_TRUE(Shaking(Cell(SPIDER).GetTransform()));                  // the won ball's ten seconds
    Hide(TheShop());
    Show(TheShop());                                                     // a new showing keeps it still
    EXPECT_FALSE(Shaking(Cell(SPIDER).ObjectBall->GetTransform()));
}

TEST_F(ShopFixture, UnlockBallWhileTheShopIsHiddenChangesNothing)
{
    Show(TheShop());
    Hide(TheShop());
    // The profile is not unlocked and Sync is not called, so the checks below concern UnlockBall
    // alone.
    TheShop().UnlockBall("soccer");
    EXPECT_TRUE(Cell(SOCCER).IsLocked());
    EXPECT_EQ(mProfile->BallID(), "normal");
}

TEST_F(ShopFixture, TheGiftButtonShowsWaitingGiftsElseTheHintWhileABallCanBeWon)
{
    struct Case {
        const char* name;
        int complete;
        bool allUnlocked;
        bool button;
        bool hint;
    };
    // The cases share one profile and unlocks are not undone, so the last case also runs with all
    // the balls won. The order matters: the case with balls still to win must come first.
    const Case CASES[] = {
        {"no gift, balls to win", 0, false, false, true},
        {"no gift, every ball won", 0, true, false, false},
        {"two gifts", 2, false, true, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mProfile->SetRewardCompleteCount(c.complete);
        if (c.allUnlocked)
            for (int i = 0; i < BALLS; ++i) mProfile->UnlockShopBall(i);
        Show(TheShop());
        EXPECT_EQ(TheShop().ButtonUnlock->GetGameObject().IsActiveSelf(), c.button);
        EXPECT_EQ(TheShop().ButtonUnlockBadge->GetGameObject().IsActiveSelf(), c.button);
        EXPECT_EQ(TheShop().ObjectHint->IsActiveSelf(), c.hint);
        if (c.button) EXPECT_EQ(TheShop().ButtonUnlockBadge->BadgeNum->GetText(), std::to_string(c.complete));
        Hide(TheShop());
    }
}

TEST_F(ShopFixture, OpeningAGiftFromTheShopLowersTheShopsAndTheMenusBadges)
{
    mProfile->SetRewardCompleteCount(2);
    mProfile->SetFirstLaunch(false);
    // The fixture has put the start-up view away, so the test builds the menu's song list itself.
    mScreens.MainMenu->CreateSongList(mSongs->GetSongs());
    Show(*mScreens.MainMenu);
    Frames(2);
    EXPECT_EQ(mScreens.MainMenu->ButtonShopBadge->BadgeNum->GetText(), "2");
    Hide(*mScreens.MainMenu);
    Show(TheShop());
    EXPECT_EQ(TheShop().ButtonUnlockBadge->BadgeNum->GetText(), "2");

    // The gift's video watched from the shop: the gift view is not shown, so it only counts the gift opened.
    TheReward().OpenReward("soccer");
    // Opening the gift is kept apart from unlocking its ball, which the test does here with the
    // same three steps as for a best ball.
    mProfile->UnlockShopBall(SOCCER);
    TheShop().Sync();
    TheShop().UnlockBall("soccer");
    EXPECT_EQ(mProfile->RewardCompleteCount(), 1);
    // The shop's badge must drop from 2 to 1 while the shop stays on screen; the menu's is read
    // after its next showing.
    EXPECT_EQ(TheShop().ButtonUnlockBadge->BadgeNum->GetText(), "1");
    EXPECT_EQ(mTracking.Count("click:Open Reward at Shop"), 1u);
    EXPECT_EQ(mTracking.Count("1st:shop_unlock_ball"), 1u);
    EXPECT_EQ(mProfile->BallID(), "soccer");
    Hide(TheShop());
    Show(*mScreens.MainMenu);
    Frames(2);
    EXPECT_EQ(mScreens.MainMenu->ButtonShopBadge->BadgeNum->GetText(), "1");
}

TEST_F(ShopFixture, TheShopsButtonsSendTheirEvents)
{
    // Without a waiting gift the button is inactive, and Press finds active nodes only, so the
    // press below would fail.
    mProfile->SetRewardCompleteCount(1);
    mGame->SetViews(&mViews);                  // recorded, so the graph stays where it is
    Show(TheShop());
    ASSERT_TRUE(Press("Shop/OpenGift"));
    ASSERT_TRUE(Press("Shop/Back"));
    EXPECT_EQ(mViews.events, (std::vector<GameEventKey>{GameEvents::OPEN_REWARD, GameEvents::SHOP_BACK}));
}

TEST_F(MainScreensFixture, TheShopIsReachedFromTheMenuAndTheBackKeyReturns)
{
    mScreens.Init->GetGameObject().SetActive(false);
    mProfile->SetFirstLaunch(false);
    View::ShowObject(mScreens.MainMenu->GetGameObject());
    Frames(20);
    ASSERT_TRUE(Press("MainMenu/Shop"));
    Frames(20);
    // Compares the whole list of shown views, so the menu must also have gone, not just the shop
    // appeared.
    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"Shop"}));
    EXPECT_TRUE(mScreenViews->IsShopActive());
    // The last field is the back key, pushed with no press of the pointer.
    mInput.Push({false, glm::vec2(0.0f), true});
    Frames(20);
    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_EQ(mTracking.Count("back:Shop"), 1u);
}
