// ScreenViews — how the session drives the real screens: each IGameViews call is forwarded to the view that
// owns it, popups go through the popup database, and game events through GameEventMgr.
#pragma once
#include "game/session/IGameViews.h"

// A forward declaration is enough here, because only a reference is held; the screens' own headers
// stay out of this one.
struct MainScreens;

class ScreenViews : public IGameViews {
public:
    // Listens for the song cells' unpaid prices, so the popup "NoDiamond" knows its song.
    explicit ScreenViews(const MainScreens& screens);
    ~ScreenViews() override;
    ScreenViews(const ScreenViews&) = delete;
    ScreenViews& operator=(const ScreenViews&) = delete;

    void SendGameEvent(GameEventKey key) override;

    void LoadingSetProgressInfo(std::string_view info, float progress) override;
    void LoadingShowLoadingError() override;
    void LoadingHideLoadingError() override;

    void IngameSetScore(int score) override;
    void IngameSetCombo(int combo) override;
    void IngameInitLife(const BallSprite& ballSprite) override;
    void IngameSetLife(int count) override;
    void IngameSetProgress(float value) override;
    // Answers 0 when there is no HUD.
    int IngameGetStars() const override;
    void IngameAddDiamond(glm::vec3 position, int currentDiamond) override;
    void IngameShowTutorial() override;
    void IngameHideTutorial() override;
    // Returned by value, so it is a snapshot; ask again after the canvas changes size.
    Canvas GetCanvas() const override;

    void YouWinSetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggest) override;
    void YouLoseSetInfo(const SongInfoPtr& songInfo, float percent, int score) override;
    void YouWinSetDiamondTarget(int target) override;
    void RewardIncreaseEnergy() override;
    void RewardOpenReward(std::string_view ballId) override;

    void MainMenuTagSelected(int index) override;
    void MainMenuSetSongHightLight(int index, bool isHighlight) override;
    void MainMenuRefreshSongProgressInfo(int index) override;
    void MainMenuCreateSongList(const SongInfoListPtr& songs) override;
    void MainMenuDeleteSong() override;
    void MainMenuUnLockSong(int index, std::string_view location) override;
    void MainMenuSetImportSongFree(bool isFree) override;
    bool IsMainMenuActive() const override;
    void ShopCreateItems(const BallShopInfoListPtr& balls) override;
    bool IsShopActive() const override;
    void ShopSync() override;
    void ShopUnlockBall(std::string_view id) override;
    void OpenGameSetting() override;

    void LuckyEventAddKeys() override;

    void ShowPopup(std::string_view name) override;
    void HidePopup(std::string_view name) override;
    void LoadingPopupShowError() override;
    bool IsAnyPopupVisible() const override;
    void HideLastPopupOnBack() override;
    void ShowNewBallPopup(const BallSprite& ballSprite) override;

    void ShareResult() override;

private:
    const MainScreens& mScreens;
    // The song and the place of the last price a cell could not take: the next "NoDiamond" offers it.
    SongInfoPtr mNoDiamondSong;
    std::string mNoDiamondLocation;
    int mNoDiamondToken = -1;
};
