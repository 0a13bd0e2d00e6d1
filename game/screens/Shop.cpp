/*
 * Builds the ball shop screen and keeps its cells in step with the player's profile. Build makes
 * the grid, header and footer and leaves the view hidden; CreateItems then fills the grid once
 * from a ball list. Each real show runs Sync, which redraws the cells from the list and the
 * profile, and then Select on the profile's ball. A tap on a cell also goes to Select, which
 * changes the ball in the profile at once, while the save waits for OnDisable. Cells and list
 * entries share one index throughout, so neither may be reordered alone.
 */
#include "game/screens/Shop.h"

#include <algorithm>
#include <string>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/screens/Badge.h"
#include "game/screens/BallShop.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/services/TrackingMgr.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

constexpr float HEADER_HEIGHT = 300.0f;     // the title bar over the grid
constexpr float FOOTER_HEIGHT = 380.0f;     // the gift button under it
constexpr float GRID_PAD = 40.0f;           // above the first row and below the last

GameMgr& Game() { return *GameMgr::Instance(); }

void Send(GameEventKey key) { Game().GetViews().SendGameEvent(key); }

bool IsBest(std::string_view id)
{
    return std::find(std::begin(Shop::BEST_BALLS), std::end(Shop::BEST_BALLS), id) != std::end(Shop::BEST_BALLS);
}

void BuildHeader(Shop& shop, Transform& root)
{
    // The x of 40 + 68 is a 40 margin plus half of the 136 button, as nodes are placed by their
    // centre.
    shop.ButtonBack = RoundButton(root, "Back", {0.0f, 1.0f}, 136, {40 + 68, -150}, Hex(0x8C6BFF), SKY_TOP);
    // A left-pointing play triangle: the way back to the menu.
    Image* arrow = Icon(shop.ButtonBack->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {62, 62}, {-4, 0}, Color::White());
    arrow->GetComponent<RectTransform>()->SetRotation(180.0f);
    shop.ButtonBack->AddClickListener([] { Send(GameEvents::SHOP_BACK); });

    RectTransform* title = Node(root, "Title", {0.5f, 1.0f}, {600, 120}, {0, -150});
    Text* text = Label(title->GetTransform(), "BALLS", 92, Color::White());
    text->ShadowColor = Hex(0x1E0B4A, 0.45f);
    text->ShadowOffset = {0, -6};
    RectTransform* sub = Node(root, "Subtitle", {0.5f, 1.0f}, {900, 60}, {0, -240});
    Label(sub->GetTransform(), "TAP A BALL TO ROLL WITH IT", 38, Hex(0xFFFFFF, 0.85f));
}

void BuildGrid(Shop& shop, Transform& root)
{
    RectTransform* viewport = Canvas::CreateNode("Grid", root);
    viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    viewport->SizeDelta = {0, -(HEADER_HEIGHT + FOOTER_HEIGHT)};
    // The viewport is 680 shorter than the screen and moves up by (380 - 300) / 2 = 40, so its
    // bottom edge rests on the footer and its top edge meets the header.
    viewport->SetAnchoredPosition({0, (FOOTER_HEIGHT - HEADER_HEIGHT) * 0.5f});
    viewport->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    viewport->GetGameObject().AddComponent<RectMask>();
    RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
    shop.ScrollView = viewport->GetGameObject().AddComponent<::ScrollView>();
    shop.ScrollView->Setup(*viewport, *content);
    shop.ScrollContent = content;
    // The container's origin is the middle cell of the second row: the first row sits a pitch above it.
    RectTransform* container = Node(content->GetTransform(), "Cells", {0.5f, 1.0f}, {0, 0},
                                    {0, -(GRID_PAD + 350.0f * 1.5f)});
    // With rows 350 tall the origin lies 565 under the content's top: the first row is centred at
    // 215 and its upper edge falls at 40, which is GRID_PAD.
    shop.ObjectContainer = container;
}

void BuildFooter(Shop& shop, Transform& root)
{
    // Centred at 40 + 150, the 300 tall panel spans 40 to 340 from the bottom and so stays inside
    // FOOTER_HEIGHT.
    RectTransform* footer = Node(root, "Footer", {0.5f, 0.0f}, {1000, 300}, {0, 40 + 150});
    Panel(*footer, Hex(0x2B1A5E, 0.28f), Hex(0x2B1A5E, 0.38f), 60, false)->RaycastTarget = false;
    Transform& f = footer->GetTransform();

    shop.ButtonUnlock = Pill(f, "OpenGift", {0.5f, 0.5f}, {640, 170}, {0, 0}, GOLD_TOP, GOLD_BOTTOM, "");
    Icon(shop.ButtonUnlock->GetTransform(), ICON_GIFT, {0.0f, 0.5f}, {104, 104}, {100, 4}, Color::White());
    Text* label = Label(shop.ButtonUnlock->GetTransform(), "OPEN GIFT", 64, Color::White());
    label->GetComponent<RectTransform>()->SetAnchoredPosition({50, 0});
    label->ShadowColor = Hex(0x000000, 0.25f);
    label->ShadowOffset = {0, -4};
    shop.ButtonUnlockBadge = Badge::Build(shop.ButtonUnlock->GetTransform());
    shop.ButtonUnlockBadge->GetComponent<RectTransform>()->SetAnchoredPosition({-6, -6});
    shop.ButtonUnlock->AddClickListener([] { Send(GameEvents::OPEN_REWARD); });

    // The hint takes the same centre as the gift button, so the two must not be shown together;
    // SyncGift sees to that.
    RectTransform* hint = Node(f, "Hint", {0.5f, 0.5f}, {900, 200});
    Icon(hint->GetTransform(), ICON_GIFT, {0.0f, 0.5f}, {120, 120}, {110, 0}, Color::White());
    Text* text = Label(hint->GetTransform(), "Win songs to fill a gift: each gift holds a new ball!", 42,
                       Color::White(), Text::ALIGN::LEFT);
    text->Wrap = true;
    text->LineSpacing = 1.2f;
    // The text is 900 - 260 = 640 wide and moved right by 90, which leaves 50 between it and the
    // gift icon and 40 at the right end.
    text->GetComponent<RectTransform>()->SizeDelta = {-260, 0};
    text->GetComponent<RectTransform>()->SetAnchoredPosition({90, 0});
    shop.ObjectHint = &hint->GetGameObject();
}

} // namespace

// [SECTION] Building

Shop* Shop::Build(Transform& canvasRoot)
{
    GameObject& object = SkyView(std::string(NAME), canvasRoot);
    Shop* shop = object.AddComponent<Shop>();
    Transform& root = object.GetTransform();
    BuildGrid(*shop, root);
    BuildHeader(*shop, root);
    BuildFooter(*shop, root);
    shop->ButtonUnlock->GetGameObject().SetActive(false);
    shop->ObjectHint->SetActive(false);
    // The disable this causes finds mWasShown still false, so building the shop saves nothing.
    object.SetActive(false);
    return shop;
}

// Rows alternate between grid and grid - 1 cells, the shorter ones shifted half a pitch to sit in
// the gaps. With grid 3 a pair holds 5 cells: index 4 gives k = 4, row 1, column 1, so x is half a
// pitch and y is 0. Index 5 starts row 2 at x = -1 pitch, y = -1 pitch.
glm::vec2 Shop::CellPosition(int index, int grid, glm::vec2 pitch)
{
    // A pair of rows holds grid + (grid - 1) cells.
    const int pair = 2 * grid - 1;
    const int k = index % pair;
    const int row = 2 * (index / pair) + (k < grid ? 0 : 1);
    const int column = k < grid ? k : k - grid;
    const float half = static_cast<float>(grid - 1) * 0.5f;
    return {pitch.x * (static_cast<float>(column) - half) + (row % 2 == 1 ? pitch.x * 0.5f : 0.0f),
            pitch.y * (1.0f - static_cast<float>(row))};
}

// [SECTION] Life cycle

void Shop::OnEnable()
{
    // The first enable belongs to the building of the view, before the grid and buttons exist, so
    // it only sets the flag.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    mWasShown = true;
    GameMgr& game = Game();
    game.GetTracking().AddScreen(NAME);
    Sync();
    ::ProfileMgr* profile = Profile();
    // Sync has already marked the profile's ball, so Select normally returns early here. An id
    // that is not in the list falls back to cell 0; if that one is unlocked, its id is written to
    // the profile.
    Select(profile && mBallInfo ? std::max(::ProfileMgr::FindBallShopIndex(*mBallInfo, profile->BallID()), 0) : 0);
    if (ScrollView) ScrollView->SetScrollOffset(0.0f);
    game.GetTracking().Track1st(TrackingMgr::SHOP);
}

void Shop::OnDisable()
{
    if (!mWasShown) return;
    mWasShown = false;
    // The ball choice is stored here, once, however many balls were tried on.
    if (::ProfileMgr* profile = Profile()) profile->Save();
}

// [SECTION] Operations

void Shop::CreateItems(const BallShopInfoListPtr& balls)
{
    // Once cells exist, later calls are ignored, even with another list. A null or empty list
    // leaves the shop unfilled, so a later call can still fill it.
    if (!mBallShop.empty() || !balls || !ObjectContainer) return;
    mBallInfo = balls;
    mBallShop.reserve(balls->size());
    for (size_t i = 0; i < balls->size(); ++i) {
        BallShop* cell = BallShop::Build(ObjectContainer->GetTransform());
        // A null entry still gets a cell, named "Ball_", because skipping it would shift the
        // indexes of all the cells after it.
        cell->GetGameObject().SetName("Ball_" + ((*balls)[i] ? (*balls)[i]->ID : std::string()));
        const int index = static_cast<int>(i);
        cell->ButtonCell->AddClickListener([this, index] { Select(index); });
        mBallShop.push_back(cell);
    }
    Layout();
}

void Shop::Sync()
{
    // Changes made while the shop is hidden need no call: OnEnable syncs again on the next show.
    if (!IsShown()) return;
    Layout();
    ::ShopMgr* balls = Balls();
    ::ProfileMgr* profile = Profile();
    const std::string_view ballId = profile ? std::string_view(profile->BallID()) : ::ShopMgr::DEFAULT_BALL_ID;
    for (size_t i = 0; i < mBallShop.size() && mBallInfo && i < mBallInfo->size(); ++i) {
        const BallShopInfoPtr& ball = (*mBallInfo)[i];
        BallShop& cell = *mBallShop[i];
        if (!ball) continue;
        cell.SetStyle(BallIcon(balls, balls ? balls->GetBallSprite(ball->ID) : std::string()));
        if (ball->Locked) cell.Lock();
        else cell.Unlock();
        if (ball->ID == ballId) cell.Select();
        else cell.UnSelect();
        if (IsBest(ball->ID)) cell.Best();
    }
    SyncGift();
}

void Shop::Select(int index)
{
    BallShop* cell = Cell(index);
    if (!cell) return;
    // A tap on a locked ball only shakes its cell; the selection and the profile stay as they
    // were.
    if (cell->IsLocked()) {
        cell->StopTweens();
        Tweens::ShakePosition(cell->GetTransform(), SELECT_SHAKE_TIME, BallShop::SHAKE_STRENGTH,
                              BallShop::SHAKE_VIBRATO, BallShop::SHAKE_RANDOMNESS, false, true)
            .SetTarget(&cell->GetTransform());
        return;
    }
    if (cell->IsSelected()) return;
    cell->Select();
    ::ProfileMgr* profile = Profile();
    if (profile) {
        // The previous cell is found through the profile's id, so this must come before SetBallID.
        // The check against cell matters because an unknown id resolves to index 0: tapping the
        // first cell would otherwise unselect it again.
        if (BallShop* previous = Cell(GetBallIndexById(profile->BallID())); previous && previous != cell)
            previous->UnSelect();
        if (mBallInfo && (*mBallInfo)[static_cast<size_t>(index)]) profile->SetBallID((*mBallInfo)[static_cast<size_t>(index)]->ID);
    }
    cell->StopTweens();
    Tweens::Punch(cell->GetTransform(), Tween::CHANNEL::SCALE, glm::vec3(PUNCH_SCALE), PUNCH_TIME, PUNCH_VIBRATO, 0.0f)
        .SetTarget(&cell->GetTransform());
}

// Shows a newly won ball as unlocked and makes it the chosen one. Only the cell and the profile's
// ball id change here: the list's Locked flag is not touched, and the next Sync locks the cell
// again if that flag is still set.
void Shop::UnlockBall(std::string_view id)
{
    if (!IsShown()) return;
    if (BallShop* selected = Cell(GetBallSelected())) selected->UnSelect();
    BallShop* cell = Cell(GetBallIndexById(id));
    if (!cell) return;
    cell->Unlock();
    cell->Select();
    if (::ProfileMgr* profile = Profile()) profile->SetBallID(std::string(id));
    cell->StopTweens();
    Tweens::ShakePosition(cell->GetTransform(), UNLOCK_SHAKE_TIME, BallShop::SHAKE_STRENGTH, BallShop::SHAKE_VIBRATO,
                          BallShop::SHAKE_RANDOMNESS, false, false)
        .SetTarget(&cell->GetTransform());
}

// An unknown id and a missing list both give 0, so the result cannot tell "not found" from the
// first ball.
int Shop::GetBallIndexById(std::string_view id) const
{
    if (!mBallInfo) return 0;
    return std::max(::ProfileMgr::FindBallShopIndex(*mBallInfo, id), 0);
}

// Reads the cells' own marks, not the profile. The -1 for no selection can go straight to Cell,
// which answers null for it.
int Shop::GetBallSelected() const
{
    for (size_t i = 0; i < mBallShop.size(); ++i)
        if (mBallShop[i]->IsSelected()) return static_cast<int>(i);
    return -1;
}

bool Shop::IsShown() const { return View::IsObjectShown(GetGameObject()); }

// [SECTION] Helpers

// Without creating a session controller: a hide may come while the scene is going away.
::ProfileMgr* Shop::Profile() const
{
    // A manager set on the shop itself wins over the session's. The result is null when there is
    // neither, so callers check it.
    return ProfileMgr ? ProfileMgr : GameMgr::HasInstance() ? Game().ProfileMgr : nullptr;
}
::ShopMgr* Shop::Balls() const { return ShopMgr ? ShopMgr : GameMgr::HasInstance() ? Game().ShopMgr : nullptr; }

BallShop* Shop::Cell(int index) const
{
    return index >= 0 && index < static_cast<int>(mBallShop.size()) ? mBallShop[static_cast<size_t>(index)] : nullptr;
}

void Shop::Layout()
{
    const glm::vec2 pitch{static_cast<float>(mGridSizeX), static_cast<float>(mGridSizeY)};
    for (size_t i = 0; i < mBallShop.size(); ++i)
        mBallShop[i]->SetHome(CellPosition(static_cast<int>(i), mGrid, pitch));
    if (!ScrollContent || mBallShop.empty()) return;
    // Rows down to the last cell's, each a pitch tall: the list scrolls when they outgrow the screen.
    const float lowest = CellPosition(static_cast<int>(mBallShop.size()) - 1, mGrid, pitch).y;
    // The last cell is always in the lowest row. With 7 cells and grid 3 it is in row 2 at y = -1
    // pitch, giving (1 + 1) + 1 = 3 rows; at a pitch of 350 the content is 80 + 1050 = 1130 tall.
    const int rows = static_cast<int>((pitch.y - lowest) / pitch.y) + 1;
    ScrollContent->SizeDelta.y = GRID_PAD * 2.0f + pitch.y * static_cast<float>(rows);
}

void Shop::SyncGift()
{
    ::ProfileMgr* profile = Profile();
    const int complete = profile ? profile->RewardCompleteCount() : 0;
    const bool gift = complete > 0;
    if (ButtonUnlock) ButtonUnlock->GetGameObject().SetActive(gift);
    if (ButtonUnlockBadge) {
        ButtonUnlockBadge->GetGameObject().SetActive(gift);
        if (gift) ButtonUnlockBadge->SetBadge(complete);
    }
    // With no gift ready and no ball left to win, both the button and the hint stay hidden.
    if (ObjectHint) ObjectHint->SetActive(!gift && Game().GetLockedBall() > 0);
}
