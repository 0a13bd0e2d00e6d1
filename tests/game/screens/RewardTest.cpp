/*
 * Drives the gift view that follows a won run, mostly from a win to the button that leaves it. A
 * win adds one step to the profile's progress, the bar fills towards the configured number of
 * steps, and a full bar turns into a completed gift that can be opened for a ball. The tests read
 * the result from the view's objects, the profile and the recorded tracking. The last two check
 * the events its buttons send and the graph's answers to such events.
 */
#include "game/screens/ShopFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/screens/Icons.h"

namespace {

// Null counts as inactive, so an expectation of false also passes for an object that does not
// exist. Only the object's own flag is read, not that of its parents.
bool Active(const GameObject* object) { return object && object->IsActiveSelf(); }

} // namespace

class RewardTest : public ShopFixture {
protected:
    void TearDown() override
    {
        // The remote configuration is shared by all tests, so a changed ProgressCount would
        // otherwise carry over into the next one.
        Config::Remote.Gift = ConfigGift{};
        ShopFixture::TearDown();
    }
    // A won run that reaches the gift view: filled, then shown.
    void Win()
    {
        mScreenViews->RewardIncreaseEnergy();
        Show(TheReward());
    }
    float Bar() { return TheReward().ProgressorReward->GetValue(); }
};

TEST_F(RewardTest, ThreeWinsFillAGiftOfThreeStepsAndStartTheNext)
{
    Config::Remote.Gift.ProgressCount = 3;
    struct Step {
        float midway;          // the bar half a second in
        int progress;          // the profile's steps after the fill
        int complete;
        bool completed;        // the completed gift replaces the filling one
    };
    // Each win moves the bar one step in about a second: 0 to 1, 1 to 2, then 2 to 3. The third
    // reaches ProgressCount, so the profile's steps return to 0 and one completed gift is counted.
    const Step STEPS[] = {{0.5f, 1, 0, false}, {1.5f, 2, 0, false}, {2.5f, 0, 1, true}};
    for (const Step& s : STEPS) {
        SCOPED_TRACE(s.progress);
        Win();
        EXPECT_TRUE(TheReward().IsFilling());
        EXPECT_FALSE(Active(TheReward().ButtonNext));
        EXPECT_TRUE(Active(TheReward().ItemTrophy));
        EXPECT_EQ(TheReward().ProgressorReward->MaxValue, 3.0f);
        Frames(29);
        // At this speed a frame moves the bar about 0.017 of a step, so the tolerance allows for
        // roughly one frame.
        EXPECT_NEAR(Bar(), s.midway, 0.02f);
        Frames(40);
        EXPECT_FALSE(TheReward().IsFilling());
        EXPECT_EQ(mProfile->RewardProgressCount(), s.progress);
        EXPECT_EQ(mProfile->RewardCompleteCount(), s.complete);
        EXPECT_EQ(Active(TheReward().ObjectRewardComplete), s.completed);
        EXPECT_EQ(Active(TheReward().ObjectRewardFill), !s.completed);
        EXPECT_TRUE(Active(TheReward().ButtonNext));
        Hide(TheReward());
    }
    // Completing the gift reports no unlocked ball; that report comes with opening it.
    EXPECT_EQ(mTracking.Count("1st:shop_unlock_ball"), 0u);
    // The text keeps the finished gift's count although the profile is already back at 0.
    EXPECT_EQ(TheReward().TextSteps->GetText(), "3 / 3");
}

TEST_F(RewardTest, LeavingMidFillStillCountsTheWinsStepOnce)
{
    Win();
    // Ten frames are far short of a full fill, so hiding the view has to store the step itself.
    Frames(10);
    Hide(TheReward());
    EXPECT_EQ(mProfile->RewardProgressCount(), 1);
    // Shown again without a new win, and for longer than a fill takes, so a step counted twice
    // would appear.
    Show(TheReward());
    Frames(90);
    EXPECT_EQ(mProfile->RewardProgressCount(), 1);
}

TEST_F(RewardTest, ABarAlreadyFullBecomesACompletedGift)
{
    Config::Remote.Gift.ProgressCount = 2;             // lowered while the profile held three steps
    mProfile->SetRewardProgressCount(3);
    Win();
    EXPECT_FALSE(TheReward().IsFilling());
    EXPECT_EQ(mProfile->RewardCompleteCount(), 1);
    // The surplus is dropped: three steps held against a limit of two leave 0, not 1.
    EXPECT_EQ(mProfile->RewardProgressCount(), 0);
    EXPECT_TRUE(Active(TheReward().ObjectRewardComplete));
    EXPECT_TRUE(Active(TheReward().ButtonNext));
}

TEST_F(RewardTest, OpeningTheGiftShowsTheWonBallTurningInPlaceOfTheGift)
{
    // One step short, so that a single win completes the gift.
    mProfile->SetRewardProgressCount(Config::Remote.Gift.ProgressCount - 1);
    Win();
    Frames(70);
    ASSERT_TRUE(Active(TheReward().ObjectRewardComplete));
    ASSERT_EQ(mProfile->RewardCompleteCount(), 1);

    mScreenViews->RewardOpenReward("watermelon");
    GameObject* ball = TheReward().GetBallUnlock();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<Image>()->Sprite, ICON_BALL + WATERMELON);
    EXPECT_EQ(ball->GetTransform().LocalScale(), glm::vec3(Reward::BALL_SCALE));
    EXPECT_FALSE(Active(TheReward().ItemTrophy));
    EXPECT_FALSE(Active(TheReward().ObjectRewardComplete));   // an opened gift offers no second video
    EXPECT_TRUE(Active(TheReward().ItemBall));
    EXPECT_TRUE(Active(TheReward().ItemBall3D));
    // Opening uses up the completed gift that the win had just added.
    EXPECT_EQ(mProfile->RewardCompleteCount(), 0);
    EXPECT_EQ(mTracking.Count("click:Open Reward at Reward Screen"), 1u);
    EXPECT_EQ(mTracking.Count("1st:shop_unlock_ball"), 1u);

    const float before = ball->GetComponent<RectTransform>()->GetRotation();
    Frames(10);
    // The turn is a fixed angle per frame, and the absolute value accepts either direction.
    EXPECT_NEAR(std::abs(ball->GetComponent<RectTransform>()->GetRotation() - before), 10.0f * Reward::BALL_TURN_DEGREES, 1e-3f);

    mScreenViews->RewardOpenReward("spider");                 // a second ball replaces the first
    Frames(1);
    EXPECT_TRUE(ball->IsDestroyed() || TheReward().ItemBall3D->GetTransform().GetChildren().size() == 1);
    EXPECT_EQ(TheReward().ItemBall3D->GetTransform().GetChildren().size(), 1u);
    EXPECT_EQ(mProfile->RewardCompleteCount(), 0);            // never below none
    Hide(TheReward());
    EXPECT_FALSE(Active(TheReward().ItemBall3D));
}

TEST_F(RewardTest, TheViewsButtonsSendTheirEvents)
{
    mGame->SetViews(&mViews);                                  // recorded, so the graph stays where it is
    mProfile->SetRewardProgressCount(Config::Remote.Gift.ProgressCount - 1);
    mScreens.Reward->IncreaseEnergy();
    Show(TheReward());
    Frames(70);
    ASSERT_TRUE(Press("Reward/Open"));
    ASSERT_TRUE(Press("Reward/Next"));
    ASSERT_TRUE(Press("Reward/Close"));
    // The presses above only record their events here, so the gift is opened directly before its
    // Use button is pressed.
    TheReward().OpenReward("soccer");
    ASSERT_TRUE(Press("Reward/Use"));
    EXPECT_EQ(mViews.events, (std::vector<GameEventKey>{GameEvents::OPEN_REWARD, GameEvents::NEXT_REWARD,
                                                        GameEvents::NO_THANKS, GameEvents::USE_REWARD}));
}

TEST_F(RewardTest, TheGraphLeadsFromTheWinThroughTheGiftToTheResult)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        GameEventKey event;
        std::vector<std::string> after;
    };
    const Case CASES[] = {
        {"a win with a ball to win", {"Ingame"}, GameEvents::CHECK_REWARD, {"Reward"}},
        {"the won ball used", {"Reward"}, GameEvents::USE_REWARD, {"YouWin"}},
        {"going on", {"Reward"}, GameEvents::NEXT_REWARD, {"YouWin"}},
        {"declined: the result over it, then it goes", {"YouWin", "Reward"}, GameEvents::NO_THANK_RESULT, {"YouWin"}},
        {"the shop from the menu", {"MainMenu"}, GameEvents::OPEN_SHOP, {"Shop"}},
        {"back from the shop", {"Shop"}, GameEvents::SHOP_BACK, {"MainMenu"}},
        {"the shop's button is the menu's only", {"YouWin"}, GameEvents::OPEN_SHOP, {"YouWin"}},
    };
    // Without the session's views only the graph can change what is shown.
    mGame->SetViews(nullptr);
    GameEventBus::Clear();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Every view is set on or off, so nothing left by the previous row affects this one.
        for (const std::string& name : MainScreens::ViewNames())
            mScreens.Graph->FindView(name)->SetActive(std::find(c.before.begin(), c.before.end(), name) != c.before.end());
        mScreens.Graph->OnGameEvent(c.event.Name());
        Frames(20);
        EXPECT_EQ(ShownViews(), c.after);
    }
}
