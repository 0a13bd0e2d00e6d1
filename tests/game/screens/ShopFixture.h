// ShopFixture — the real main-scene screens (MainScreensFixture) with a ball catalogue of eleven: two open balls,
// then nine locked ones, three of them the shop's best; five rows, taller than the grid's viewport. The start-up view is put away, so the grid
// is the fixture's own; the shop, the gift view and the popups are driven directly.
#pragma once
#include <string>
#include <nlohmann/json.hpp>
#include "engine/tween/Tweens.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "game/config/Init.h"
#include "game/screens/BallShop.h"
#include "game/screens/Reward.h"
#include "game/screens/Shop.h"
#include "game/screens/ScreensTestSupport.h"

class ShopFixture : public MainScreensFixture {
protected:
    static constexpr int NORMAL = 0, TENNIS = 1, SOCCER = 3, WATERMELON = 5, SPIDER = 7, BALLS = 11;

    void SetUp() override
    {
        MainScreensFixture::SetUp();
        mScreens.Init->GetGameObject().SetActive(false);
        ASSERT_TRUE(Files::WriteText(mAssets.File("BallShop.json"), R"({"Balls":[
            {"ID":"normal","Style":0},{"ID":"tennis","Style":1},
            {"ID":"basketball","Style":2,"Locked":true},{"ID":"soccer","Style":3,"Locked":true},
            {"ID":"beach","Style":4,"Locked":true},{"ID":"watermelon","Style":5,"Locked":true},
            {"ID":"frozen","Style":6,"Locked":true},{"ID":"spider","Style":7,"Locked":true},
            {"ID":"lava","Style":8,"Locked":true},{"ID":"planet","Style":9,"Locked":true},
            {"ID":"moon","Style":10,"Locked":true}]})"));
        mProfile->Load();
        mShop->BallSprites.clear();
        for (const BallShopInfoPtr& ball : *mShop->GetBalls()) mShop->BallSprites.push_back("ball_" + ball->ID);
        mScreens.Shop->CreateItems(mShop->GetBalls());
    }

    Shop& TheShop() { return *mScreens.Shop; }
    Reward& TheReward() { return *mScreens.Reward; }
    BallShop& Cell(int index) { return *TheShop().GetCells()[static_cast<size_t>(index)]; }
    void Show(Component& view)
    {
        View::ShowObject(view.GetGameObject());
        Frames(1);
    }
    void Hide(Component& view)
    {
        View::HideObject(view.GetGameObject());
        Frames(20);
    }
    // The ball in use as the settings store holds it.
    std::string StoredBallId() const
    {
        return nlohmann::json::parse(mStore.GetString(ProfileMgr::KEY_PROFILES, "{}")).value("BallID", "");
    }
    Popup* Shown(std::string_view popup) const
    {
        for (Popup* shown : mScreens.Popups->GetShown())
            if (shown->GetName() == popup && !shown->IsHiding()) return shown;
        return nullptr;
    }
};
