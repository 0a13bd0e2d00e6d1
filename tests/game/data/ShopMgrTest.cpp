/*
 * Checks how ShopMgr loads its ball list, finds balls, pictures and templates by ID, and draws a
 * locked ball to unlock. The fixture sets up an assets folder before the shop, and tests call
 * LoadBall before they rely on looking balls up. Lookups share one fallback, the first ball in the
 * list. The last two tests leave the fixture out: one supplies its own ball texts, the other reads
 * the list in the source tree.
 */
#include "game/data/ShopMgr.h"

#include <set>
#include <gtest/gtest.h>
#include "common/TestCatalogue.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "game/data/BallShopData.h"

namespace {

class ShopMgrTest : public ::testing::Test {
protected:
    // A fixed seed makes the random draws below the same on each run.
    void SetUp() override { Random::InitState(11); }

    TestCatalogue::AssetsFolder mAssets;
    ShopMgr mShop;
};

} // namespace

TEST_F(ShopMgrTest, EachLoadMakesANewListAndLookupsFallBackToTheFirstBall)
{
    EXPECT_EQ(mShop.GetBalls(), nullptr);                 // no list before the first load
    EXPECT_EQ(mShop.GetBall("normal"), nullptr);
    const BallShopInfoListPtr first = mShop.LoadBall();
    ASSERT_EQ(first->size(), 3u);
    const BallShopInfoListPtr second = mShop.LoadBall();
    EXPECT_NE(first, second);
    // The records are new as well as the list, so a holder of the first list does not see lock
    // changes made in the second.
    EXPECT_NE((*first)[0], (*second)[0]);
    EXPECT_EQ(mShop.GetBalls(), second);

    EXPECT_EQ(mShop.GetBallIndexById("blue"), 2);
    EXPECT_EQ(mShop.GetBallIndexById("gold"), 0);
    EXPECT_EQ(mShop.GetBall("gold")->ID, "normal");
    mShop.SetBall(1, BallShopInfo{"ignored", 9, false});  // only the lock state is copied
    EXPECT_FALSE(mShop.GetBall("red")->Locked);
    EXPECT_EQ(mShop.GetBall("red")->Style, 1);
}

TEST_F(ShopMgrTest, PicturesByPositionAndTemplatesByStyle)
{
    mShop.LoadBall();
    mShop.BallSprites = {"ball_normal", "ball_red", "ball_blue"};
    int built = -1;
    mShop.BallTemplates = {[&](GameObject&) { built = 0; }, [&](GameObject&) { built = 1; }};
    EXPECT_EQ(mShop.GetBallSprite("blue"), "ball_blue");
    // An unknown ID resolves to index 0, hence the first picture.
    EXPECT_EQ(mShop.GetBallSprite("unknown"), "ball_normal");
    // Red and blue share Style 1, so they share one template.
    EXPECT_EQ(mShop.GetBallTemplate("red"), mShop.GetBallTemplate("blue"));
    EXPECT_NE(mShop.GetBallTemplate("red"), mShop.GetBallTemplate("normal"));
    // A style with no template (bad data) answers none instead of reading past the list.
    mShop.BallTemplates.resize(1);
    // Red has Style 1, but after the resize only index 0 is left.
    EXPECT_EQ(mShop.GetBallTemplate("red"), nullptr);
}

TEST_F(ShopMgrTest, LockedBallsAreCountedAndDrawn)
{
    mShop.LoadBall();
    EXPECT_EQ(mShop.GetLockedBall(), 2);
    std::set<std::string> drawn;
    // Comparing the whole set shows that both locked balls can come up and that the unlocked
    // "normal" never did.
    for (int i = 0; i < 200; ++i) drawn.insert(mShop.GetRandomUnlockBallId());
    EXPECT_EQ(drawn, (std::set<std::string>{"red", "blue"}));
    mShop.SetBall(1, BallShopInfo{"red", 1, false});
    mShop.SetBall(2, BallShopInfo{"blue", 1, false});
    EXPECT_EQ(mShop.GetLockedBall(), 0);
    EXPECT_EQ(mShop.GetRandomUnlockBallId(), "normal");   // none locked: the first ball
}

TEST(ShopMgrMissing, AnUnreadableBallListStillLeavesTheDefaultBall)
{
    // The cast gives the three entries one type; a bare nullptr would stop the list's type from
    // being deduced.
    for (const char* text : {static_cast<const char*>(nullptr), "{broken", R"({"Balls":[]})"}) {
        SCOPED_TRACE(text ? text : "missing");
        TestCatalogue::AssetsFolder assets(TestCatalogue::SONGS, text);
        ShopMgr shop;
        const BallShopInfoListPtr balls = shop.LoadBall();
        ASSERT_EQ(balls->size(), 1u);
        EXPECT_EQ((*balls)[0]->ID, "normal");
        EXPECT_FALSE((*balls)[0]->Locked);
    }
}

TEST(ShopMgrShipped, TheShippedBallListHasTwelveBallsWithNormalAmongThem)
{
    const std::optional<std::string> text = Files::ReadText(std::string(TUMBLEROO_SOURCE_DIR) + "/resources/BallShop.json");
    if (!text) GTEST_SKIP() << "resources/BallShop.json is not there yet";
    const std::optional<BallShopData> data = BallShopData::FromJson(*text);
    ASSERT_TRUE(data);
    EXPECT_GE(data->Balls.size(), 12u);
    std::set<std::string> ids;
    bool hasNormal = false;
    for (const BallShopInfoPtr& ball : data->Balls) {
        SCOPED_TRACE(ball->ID);
        EXPECT_TRUE(ids.insert(ball->ID).second) << "duplicate ID";
        // Style picks an entry of BallTemplates, so a negative one could match no template.
        EXPECT_GE(ball->Style, 0);
        if (ball->ID == "normal") {
            hasNormal = true;
            EXPECT_FALSE(ball->Locked) << "the default selection must be playable";
        }
    }
    EXPECT_TRUE(hasNormal);
}
