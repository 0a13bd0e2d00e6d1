// ScreenViews — how the session drives the real screens: each IGameViews call is forwarded to the view that
// owns it, popups go through the popup database, and game events through GameEventMgr.
#pragma once
#include "game/session/IGameViews.h"

struct MainScreens;

class ScreenViews : public IGameViews {
public:
    explicit ScreenViews(const MainScreens& screens) : mScreens(screens) {}

    void SendGameEvent(GameEventKey key) override;

    void LoadingSetProgressInfo(std::string_view info, float progress) override;
    void LoadingShowLoadingError() override;
    void LoadingHideLoadingError() override;

    void IngameSetScore(int score) override;
    void IngameSetCombo(int combo) override;
    void IngameInitLife(const BallSprite& ballSprite) override;
    void IngameSetLife(int count) override;
    void IngameSetProgress(float value) override;
    int IngameGetStars() const override;
    void IngameAddDiamond(glm::vec3 position, int currentDiamond) override;
    void IngameShowTutorial() override;
    void IngameHideTutorial() override;
    Canvas GetCanvas() const override;

    void YouWinSetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggest) override;
    void YouLoseSetInfo(const SongInfoPtr& songInfo, float percent, int score) override;
    void YouWinSetDiamondTarget(int target) override;

    void MainMenuTagSelected(int index) override;
    void MainMenuSetSongHightLight(int index, bool isHighlight) override;
    void MainMenuRefreshSongProgressInfo(int index) override;
    void MainMenuCreateSongList(const SongInfoListPtr& songs) override;
    void MainMenuDeleteSong() override;
    void MainMenuUnLockSong(int index, std::string_view location) override;
    void MainMenuSetImportSongFree(bool isFree) override;
    bool IsMainMenuActive() const override;
    void OpenGameSetting() override;

    void LuckyEventAddKeys() override;

    void ShowPopup(std::string_view name) override;
    void HidePopup(std::string_view name) override;
    void LoadingPopupShowError() override;
    bool IsAnyPopupVisible() const override;
    void HideLastPopupOnBack() override;

    void ShareResult() override;

private:
    const MainScreens& mScreens;
};
