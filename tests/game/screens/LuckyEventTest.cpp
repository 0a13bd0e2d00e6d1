// The lucky event built by its real builder over a real profile and ball shop: the boxes' rewards, the keys and the
// more-keys offer, a visit's fresh board, the win announced on leaving, and the draws against the box odds.
#include <cmath>
#include <map>
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/Init.h"
#include "game/screens/DataFixture.h"
#include "game/screens/LuckyEvent.h"
#include "game/screens/LuckyEventBox.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensFixture.h"
#include "game/screens/ScreensTestSupport.h"

class LuckyEventTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        mData.Make(*mScene, R"([{"ID":"normal","Style":0,"Locked":false},{"ID":"red","Style":1,"Locked":true},
                               {"ID":"blue","Style":2,"Locked":true}])");
        mGame->ProfileMgr = mData.profile;
        mGame->ShopMgr = mData.shop;
        mGame->SetViews(&mViews);
        mLucky = LuckyEvent::Build(Root());
        mLucky->ShopMgr = mData.shop;
        mLucky->ProfileMgr = mData.profile;
        mWinToken = LuckyEvent::onWin.Subscribe([this] { ++mWins; });
        Frames(1);                                   // the session starts and subscribes too
    }
    void TearDown() override
    {
        LuckyEvent::onWin.Unsubscribe(mWinToken);
        mGame->SetViews(nullptr);
        ScreensFixture::TearDown();
    }

    void Visit() { Show(*mLucky); }
    void Leave() { Hide(*mLucky); }
    LuckyEventBox& Box(int index) { return *mLucky->GetBox(index); }
    // Taps box `index`; answers the diamonds it gave (0 for the ball or a refused tap).
    int Open(int index)
    {
        const int before = mData.profile->GetDiamond();
        Box(index).ButtonOpen->Click();
        return mData.profile->GetDiamond() - before;
    }
    static bool Shown(const Component* component) { return component && component->GetGameObject().IsActiveSelf(); }
    static bool Shown(const GameObject* object) { return object && object->IsActiveSelf(); }
    bool OffersMoreKeys() const { return Shown(mLucky->ButtonMoreKeys) && Shown(mLucky->ButtonNoThanks); }
    static void AllBoxesGiveTheBall() { Config::Remote.LuckyEvent.DiamondPercent.assign(LuckyEvent::BOX_COUNT, -1); }
    static void AllBoxesGiveDiamonds() { Config::Remote.LuckyEvent.DiamondPercent.assign(LuckyEvent::BOX_COUNT, 100); }

    DataFixture mData;
    RecordingViews mViews;
    LuckyEvent* mLucky = nullptr;
    int mWinToken = 0;
    int mWins = 0;
};

TEST_F(LuckyEventTest, FirstBoxOfEveryVisitGivesOneToFiveDiamondsThatCountUpOnTheCounter)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        Visit();
        const int balance = mData.profile->GetDiamond();
        EXPECT_EQ(mLucky->GetDiamondDisplay(), balance);
        const int index = static_cast<int>(seed % LuckyEvent::BOX_COUNT);
        const int won = Open(index);
        ASSERT_GE(won, LuckyEvent::MIN_DIAMOND);
        ASSERT_LE(won, LuckyEvent::MAX_DIAMOND);
        EXPECT_FALSE(mLucky->IsWin());
        EXPECT_FALSE(Box(index).IsClose());
        EXPECT_TRUE(Shown(Box(index).BoxOpenDiamond));
        EXPECT_EQ(Box(index).TextDiamond->GetText(), "+" + std::to_string(won));
        // The counter climbs as the diamonds land, one at a time, to the new balance.
        int last = mLucky->GetDiamondDisplay();
        EXPECT_EQ(last, balance);
        for (int frame = 0; frame < 90; ++frame) {
            Frames(1);
            EXPECT_LE(mLucky->GetDiamondDisplay() - last, 1);
            last = mLucky->GetDiamondDisplay();
        }
        EXPECT_EQ(mLucky->GetDiamondDisplay(), balance + won);
        EXPECT_EQ(mLucky->DiamondText->GetText(), std::to_string(balance + won));
        Leave();
    }
    EXPECT_EQ(mWins, 0);
}

TEST_F(LuckyEventTest, BallComesAtMostOnceAVisitAndEveryLaterBoxGivesDiamonds)
{
    AllBoxesGiveTheBall();
    Visit();
    const std::string offer = mLucky->GetBallId();
    EXPECT_TRUE(offer == "red" || offer == "blue");
    EXPECT_TRUE(Shown(mLucky->BestReward));
    EXPECT_FALSE(Shown(mLucky->BestRewardChecked));
    for (int round = 0; round < 3; ++round) {
        for (int k = round * 3; k < round * 3 + 3; ++k) {
            SCOPED_TRACE(k);
            const int diamonds = Open(k);
            EXPECT_EQ(Shown(Box(k).BoxOpenBall), k == 0);
            EXPECT_EQ(Shown(Box(k).BoxOpenDiamond), k > 0);
            EXPECT_GE(diamonds, k > 0 ? LuckyEvent::MIN_DIAMOND : 0);
        }
        mLucky->AddKeys();
    }
    EXPECT_TRUE(mLucky->IsWin());
    EXPECT_EQ(mData.profile->BallID(), offer);
    EXPECT_EQ(Box(0).ItemBall->Sprite, mLucky->BestRewardChecked->Sprite);
    EXPECT_FALSE(Shown(mLucky->BestReward));
    EXPECT_TRUE(Shown(mLucky->BestRewardChecked));
    EXPECT_TRUE(Shown(mLucky->ParticleWin));
}

TEST_F(LuckyEventTest, ThreeKeysOpenThreeBoxesThenMoreKeysAndNoThanksAppear)
{
    Visit();
    const Color off = ScreenKit::Hex(0x555555);
    for (int opened = 0; opened <= 3; ++opened) {
        SCOPED_TRACE(opened);
        if (opened > 0) Open(opened - 1);
        EXPECT_EQ(mLucky->GetKeys(), 3 - opened);
        for (int i = 0; i < LuckyEvent::KEY_COUNT; ++i)
            EXPECT_EQ(mLucky->KeyItems[static_cast<size_t>(i)]->GetColor(), i < 3 - opened ? Color::White() : off);
        EXPECT_EQ(Shown(mLucky->KeyContainer), opened < 3);
        EXPECT_EQ(OffersMoreKeys(), opened == 3);
        EXPECT_FALSE(Shown(mLucky->ButtonNext));
    }

    // Out of keys a closed box only shakes, and settles back in its place.
    const glm::vec3 place = Box(5).GetTransform().LocalPosition();
    EXPECT_EQ(Open(5), 0);
    EXPECT_TRUE(Box(5).IsClose());
    EXPECT_EQ(mLucky->GetOpened(), 3);
    Frames(10);
    EXPECT_NE(Box(5).GetTransform().LocalPosition(), place);
    Frames(60);
    EXPECT_EQ(Box(5).GetTransform().LocalPosition(), place);

    // An open box stays as it is.
    EXPECT_EQ(Open(0), 0);
    EXPECT_FALSE(Box(0).IsClose());
}

TEST_F(LuckyEventTest, TwoKeyVideosOpenAllNineBoxesAndTheNinthUsesNoKey)
{
    Visit();
    for (int k = 0; k < LuckyEvent::BOX_COUNT; ++k) {
        if (k > 0 && k % 3 == 0) {
            ASSERT_TRUE(OffersMoreKeys());
            mLucky->AddKeys();                       // the session, once a keys video was watched
            EXPECT_FALSE(OffersMoreKeys());
        }
        Open(k);
    }
    EXPECT_EQ(mLucky->GetOpened(), LuckyEvent::BOX_COUNT);
    EXPECT_EQ(mLucky->GetKeys(), 1);
    EXPECT_TRUE(Shown(mLucky->ButtonNext));
    EXPECT_FALSE(Shown(mLucky->KeyContainer));
    EXPECT_FALSE(OffersMoreKeys());
    // A video that comes in once the board is done changes nothing.
    mLucky->AddKeys();
    EXPECT_EQ(mLucky->GetKeys(), 1);
    EXPECT_TRUE(Shown(mLucky->ButtonNext));
}

TEST_F(LuckyEventTest, WinIsAnnouncedOnceWhenTheVisitEndsAndOnlyAfterAWin)
{
    struct Case { const char* name; bool ballFirst; int wins; };
    const Case CASES[] = {{"no win", false, 0}, {"win", true, 1}, {"no win after a win", false, 0}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mWins = 0;
        mViews.newBallSprite.clear();
        if (c.ballFirst) AllBoxesGiveTheBall();
        else AllBoxesGiveDiamonds();                  // the usual odds give the ball on the second box one time in 20
        Visit();
        Open(0);
        Open(1);
        EXPECT_EQ(mLucky->IsWin(), c.ballFirst);
        EXPECT_EQ(mWins, 0);                          // not while the view shows
        Leave();
        EXPECT_EQ(mWins, c.wins);
        // The session heard it too and offers the won ball, now the one in use.
        EXPECT_EQ(mViews.newBallSprite, c.wins ? "ball_" + mData.profile->BallID() : "");
    }
}

TEST_F(LuckyEventTest, EachVisitStartsFromNineClosedBoxesInTheirPlacesAndResetsTheReachedCounters)
{
    struct Case { int imports, starts; int importsAfter, startsAfter; };
    const Case CASES[] = {{0, 0, 0, 0}, {2, 3, 0, 3}, {1, 4, 1, 0}, {5, 9, 0, 0}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.imports) + " imports, " + std::to_string(c.starts) + " starts");
        mData.profile->SetLuckyEventImportSongCount(c.imports);
        mData.profile->SetLuckyEventStartSongCount(c.starts);
        Visit();
        EXPECT_EQ(mData.profile->LuckyEventImportSongCount(), c.importsAfter);
        EXPECT_EQ(mData.profile->LuckyEventStartSongCount(), c.startsAfter);
        EXPECT_EQ(mLucky->GetState(), LuckyEvent::STATE::SELECT);
        EXPECT_EQ(mLucky->GetKeys(), LuckyEvent::KEY_COUNT);
        EXPECT_EQ(mLucky->GetOpened(), 0);
        EXPECT_EQ(mLucky->BoxContainer->GetChildren().size(), static_cast<size_t>(LuckyEvent::BOX_COUNT));
        for (int k = 0; k < LuckyEvent::BOX_COUNT; ++k) {
            EXPECT_TRUE(Box(k).IsClose());
            EXPECT_EQ(Box(k).GetGameObject().GetName(), std::to_string(k));
            const glm::vec3 at = Box(k).GetTransform().LocalPosition();
            EXPECT_EQ(glm::vec2(at), glm::vec2(300.0f * (k % 3 - 1), 300.0f * (1 - k / 3)));
        }
        Open(0);
        Open(4);
        Open(6);
        Open(7);                                      // out of keys: a shake that the next visit must undo
        Frames(5);
        Leave();
    }
}

// Many visits with fixed seeds: each box, among the visits that reached it without the ball, gives diamonds with
// the table's odds (a draw 0-99 at or below the entry: an entry of 0 still gives diamonds on a draw of 0), and the
// diamonds are spread evenly over 1 to 5.
TEST_F(LuckyEventTest, DrawsFollowTheBoxOddsOverManySeeds)
{
    struct Case { const char* name; std::vector<int32_t> table; int visits; bool everyBox; };
    const Case CASES[] = {
        {"built-in odds", ConfigLuckyEvent{}.DiamondPercent, 6000, true},
        {"the ball at once", std::vector<int32_t>(LuckyEvent::BOX_COUNT, 0), 20000, false},
    };
    constexpr int ENOUGH = 500;                       // visits that reached a box, for its odds to be checked
    Visit();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Config::Remote.LuckyEvent.DiamondPercent = c.table;
        std::vector<int> reached(LuckyEvent::BOX_COUNT), diamonds(LuckyEvent::BOX_COUNT);
        std::map<int, int> amounts;
        int draws = 0;
        for (int visit = 0; visit < c.visits; ++visit) {
            Random::InitState(static_cast<uint32_t>(1000 + visit));
            mLucky->Init();
            bool won = false;
            for (int k = 0; k < LuckyEvent::BOX_COUNT; ++k) {
                const int reward = mLucky->GetReward();
                if (reward != LuckyEvent::REWARD_BALL) {
                    ++amounts[reward];
                    ++draws;
                }
                if (won) {
                    EXPECT_NE(reward, LuckyEvent::REWARD_BALL);
                    continue;
                }
                ++reached[static_cast<size_t>(k)];
                if (reward == LuckyEvent::REWARD_BALL) won = true;
                else ++diamonds[static_cast<size_t>(k)];
            }
        }
        for (int k = 0; k < LuckyEvent::BOX_COUNT; ++k) {
            SCOPED_TRACE(k);
            const size_t i = static_cast<size_t>(k);
            if (c.everyBox) {
                ASSERT_GE(reached[i], ENOUGH);
            }
            if (reached[i] < ENOUGH) continue;
            const double p = std::min(c.table[i] + 1, 100) / 100.0;
            const double seen = static_cast<double>(diamonds[i]) / reached[i];
            EXPECT_NEAR(seen, p, 5.0 * std::sqrt(p * (1.0 - p) / reached[i]) + 0.002);
        }
        ASSERT_EQ(amounts.size(), 5u);
        EXPECT_EQ(amounts.begin()->first, LuckyEvent::MIN_DIAMOND);
        EXPECT_EQ(amounts.rbegin()->first, LuckyEvent::MAX_DIAMOND);
        for (const auto& [amount, count] : amounts)
            EXPECT_NEAR(static_cast<double>(count) / draws, 0.2, 5.0 * std::sqrt(0.16 / draws) + 0.002) << amount;
    }
}

// The view in the main scene: reached from the menu by its event, boxes opened by a finger through the UI events,
// the session's keys reaching it through ScreenViews, and no thanks leading back to the menu.
using Views = std::vector<std::string>;
class LuckyEventFlowTest : public MainScreensFixture {};

TEST_F(LuckyEventFlowTest, FromTheMenuThroughTheBoxesAndBack)
{
    mProfile->SetFirstLaunch(false);
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    GameEventBus::Send(GameEvents::SHOW_LUCKY_EVENT);
    ASSERT_TRUE(RunUntilShown("LuckyEvent"));
    Frames(20);
    EXPECT_EQ(ShownViews(), Views{"LuckyEvent"});
    LuckyEvent& lucky = *mScreens.LuckyEvent;
    for (int k : {0, 4, 8}) ASSERT_TRUE(Press("LuckyEvent/Boxes/" + std::to_string(k))) << k;
    EXPECT_EQ(lucky.GetOpened(), 3);
    EXPECT_FALSE(lucky.GetBox(4)->IsClose());
    EXPECT_EQ(lucky.GetKeys(), 0);

    mScreenViews->LuckyEventAddKeys();                // what the session does after a watched keys video
    EXPECT_EQ(lucky.GetKeys(), LuckyEvent::KEY_COUNT);
    for (int k : {1, 2, 3}) ASSERT_TRUE(Press("LuckyEvent/Boxes/" + std::to_string(k))) << k;
    ASSERT_TRUE(Press("LuckyEvent/NoThanks"));
    ASSERT_TRUE(RunUntilShown("MainMenu"));
    Frames(20);
    EXPECT_EQ(ShownViews(), Views{"MainMenu"});
}
