// Shop — the ball shop: every ball of the catalogue in a honeycomb that scrolls, the locked ones dark under a
// lock, the one in use marked; a tap on an open ball puts it on (saved when the shop closes), a tap on a locked
// one only shakes it. Below the grid, the open-the-gift button with the number of gifts waiting, or a hint when
// none waits and a ball can still be won.
//
// Nodes (a script names them "Shop/<Node>"): "Back" (sends "shop_back"), "OpenGift" (sends "open_reward"),
// "Hint", the cells "Ball_<ID>".
#pragma once
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "game/data/BallShopInfo.h"

class Badge;
class BallShop;
class Button;
class GameObject;
class ProfileMgr;
class RectTransform;
class ScrollView;
class ShopMgr;
class Transform;

class Shop : public Component {
public:
    static constexpr std::string_view NAME = "Shop";
    static constexpr float SELECT_SHAKE_TIME = 1.0f;      // a locked ball tapped
    static constexpr float UNLOCK_SHAKE_TIME = 10.0f;     // a ball just won
    static constexpr float PUNCH_TIME = 0.5f;
    static constexpr float PUNCH_SCALE = 0.2f;
    static constexpr int PUNCH_VIBRATO = 2;
    // The balls the shop shows off: while locked they keep shaking.
    static constexpr std::string_view BEST_BALLS[] = {"spider", "frozen", "watermelon"};

    // Builds the view "Shop" (inactive) under the canvas root; the grid is empty until CreateItems.
    static Shop* Build(Transform& canvasRoot);
    // Where the cell of ball `index` sits in the container: even rows hold `grid` cells, odd rows one fewer,
    // shifted by half a pitch; the first row at y = pitch, each next one a pitch lower.
    static glm::vec2 CellPosition(int index, int grid = 3, glm::vec2 pitch = {350.0f, 350.0f});

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;

    // [SECTION] Operations
    void CreateItems(const BallShopInfoListPtr& balls);     // once; later calls do nothing while cells exist
    void Sync();                                            // only while the view is shown
    void Select(int index);
    void UnlockBall(std::string_view id);                   // only while the view is shown
    int GetBallIndexById(std::string_view id) const;        // 0 when not found
    int GetBallSelected() const;                            // -1 when none
    const std::vector<BallShop*>& GetCells() const { return mBallShop; }
    bool IsShown() const;

    // [SECTION] Scene fields
    ::ShopMgr* ShopMgr = nullptr;                           // both: else the session controller's
    ::ProfileMgr* ProfileMgr = nullptr;
    RectTransform* ObjectContainer = nullptr;
    RectTransform* ScrollContent = nullptr;                 // its height follows the rows
    ::ScrollView* ScrollView = nullptr;
    Button* ButtonBack = nullptr;
    Button* ButtonUnlock = nullptr;
    Badge* ButtonUnlockBadge = nullptr;
    GameObject* ObjectHint = nullptr;

private:
    ::ProfileMgr* Profile() const;
    ::ShopMgr* Balls() const;
    BallShop* Cell(int index) const;
    void Layout();
    void SyncGift();

    std::vector<BallShop*> mBallShop;
    BallShopInfoListPtr mBallInfo;
    int mGrid = 3;
    int mGridSizeX = 350;
    int mGridSizeY = 350;
    bool mIsStarted = false;
    bool mWasShown = false;                                 // shown since the last save: the hide saves
};
