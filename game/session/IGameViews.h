// IGameViews — what the session asks of the screens: filling the views, popups by name, the back-key queries,
// and sending game events. The screens implement it; until they exist every call does nothing, every
// query answers "nothing shown" and game events go straight to the game-event bus, so a run plays headless.
#pragma once
#include <string>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/ui/GameEventBus.h"
#include "engine/ui/GameEventKey.h"
#include "game/data/BallShopInfo.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongInfo.h"

class IGameViews {
public:
    // The UI canvas the flying diamond is placed on: its scale factor and its size in canvas units.
    struct Canvas {
        float ScaleFactor = 1.0f;
        glm::vec2 Size{0.0f};
    };

    virtual ~IGameViews() = default;

    // Game events: the screen graph and the event listener react to them.
    virtual void SendGameEvent(GameEventKey key) { GameEventBus::Send(key); }   // one of GameEvents

    // Run-loading view.
    virtual void LoadingSetProgressInfo(std::string_view /*info*/, float /*progress*/) {}
    virtual void LoadingShowLoadingError() {}
    virtual void LoadingHideLoadingError() {}

    // In-game HUD.
    virtual void IngameSetScore(int /*score*/) {}
    virtual void IngameSetCombo(int /*combo*/) {}              // 0 clears the combo word
    virtual void IngameInitLife(const BallSprite& /*ballSprite*/) {}   // the life row, skinned with that sprite
    virtual void IngameSetLife(int /*count*/) {}
    virtual void IngameSetProgress(float /*value*/) {}         // 0 also clears the stars
    virtual int IngameGetStars() const { return 0; }
    virtual void IngameAddDiamond(glm::vec3 /*position*/, int /*currentDiamond*/) {}
    virtual void IngameShowTutorial() {}                       // the touch-to-play hint
    virtual void IngameHideTutorial() {}
    virtual Canvas GetCanvas() const { return {}; }

    // Result, continue offer and progress gift.
    virtual void YouWinSetInfo(std::string_view /*title*/, int /*score*/, int /*star*/, int /*diamond*/,
                               const SongInfoPtr& /*suggestSongInfo*/) {}
    virtual void YouLoseSetInfo(const SongInfoPtr& /*songInfo*/, float /*percent*/, int /*score*/) {}
    virtual void RewardIncreaseEnergy() {}

    // Main menu and shop.
    virtual void MainMenuTagSelected(int /*index*/) {}
    virtual void MainMenuSetSongHightLight(int /*index*/, bool /*isHighlight*/) {}
    virtual void MainMenuRefreshSongProgressInfo(int /*index*/) {}
    virtual void MainMenuCreateSongList(const SongInfoListPtr& /*songs*/) {}
    virtual void MainMenuDeleteSong() {}
    virtual void MainMenuUnLockSong(int /*index*/, std::string_view /*location*/) {}   // unlocks and starts it
    virtual void ShopCreateItems(const BallShopInfoListPtr& /*balls*/) {}   // the grid, one cell per ball
    virtual bool IsShopActive() const { return false; }
    virtual bool IsMainMenuActive() const { return false; }

    // Shop, progress gift, result counter and lucky event, as the rewards reach them.
    virtual void ShopSync() {}                                  // re-derives the cells from catalogue and profile
    virtual void ShopUnlockBall(std::string_view /*id*/) {}     // marks a won ball unlocked and selected
    virtual void RewardOpenReward(std::string_view /*ballId*/) {}   // the gift view shows the won ball
    virtual void YouWinSetDiamondTarget(int /*target*/) {}      // the result's diamond counter counts up to it
    virtual void LuckyEventAddKeys() {}                         // three more keys
    virtual void MainMenuSetImportSongFree(bool /*isFree*/) {}

    // Popups by name ("Tutorial", "Challenge", "NewBall"…).
    virtual void ShowPopup(std::string_view /*name*/) {}
    virtual void HidePopup(std::string_view /*name*/) {}
    // The shown "Loading" popup turns from waiting to its error (a message and a close button); none shown: nothing.
    virtual void LoadingPopupShowError() {}
    virtual bool IsAnyPopupVisible() const { return false; }
    // Hides the last shown popup when it is marked to hide on the back key.
    virtual void HideLastPopupOnBack() {}
    virtual void ShowNewBallPopup(const BallSprite& /*ballSprite*/) {}      // the won ball, now selected

    // Device services reached from the menus.
    virtual void OpenGameSetting() {}                         // the operating system's settings page of the app
    virtual void ShareResult() {}                             // shares the score the result view shows
};
