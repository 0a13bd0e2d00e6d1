/*
 * Passes the session's calls on to whichever screens exist: a missing view makes a command do
 * nothing and a query answer false, zero or an empty value, so the session needs no checks of its
 * own. The set of screens is held by reference and read at each call, so it must outlive this
 * object. The one thing remembered between calls is the last song that could not be paid for,
 * which travels from the cell's notification into the "NoDiamond" popup. That works only because
 * the notification is raised before the popup is asked for.
 */
#include "game/screens/ScreenViews.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/View.h"
#include "game/import/FileBrowserControl.h"
#include "game/import/ImportPrompts.h"
#include "game/screens/Cheat.h"
#include "game/screens/GameEventMgr.h"
#include "game/screens/Loading.h"
#include "game/screens/LuckyEvent.h"
#include "game/screens/MainScreens.h"
#include "game/screens/Ingame.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PopupLoading.h"
#include "game/screens/PopupNewBall.h"
#include "game/screens/PopupNoDiamond.h"
#include "game/screens/Reward.h"
#include "game/screens/SelectSong.h"
#include "game/screens/Shop.h"
#include "game/screens/YouLose.h"
#include "game/screens/YouWin.h"
#include "game/services/SocialShare.h"
#include "platform/storage/RuntimePermissions.h"

ScreenViews::ScreenViews(const MainScreens& screens) : mScreens(screens)
{
    // The notification belongs to the class SelectSong, so one subscription hears whichever cell
    // raises it. The location arrives as a view of the sender's characters and is copied into a
    // string, because it is read later, when the popup opens; the song is held by its shared
    // pointer for the same reason.
    mNoDiamondToken = SelectSong::onNoDiamond.Subscribe([this](const SongInfoPtr& song, std::string_view location) {
        mNoDiamondSong = song;
        mNoDiamondLocation = location;
    });
}

// The callback captured `this`; left subscribed, the next unpaid price would write into a
// destroyed object.
ScreenViews::~ScreenViews() { SelectSong::onNoDiamond.Unsubscribe(mNoDiamondToken); }

void ScreenViews::SendGameEvent(GameEventKey key) { GameEventMgr::SendEvent(key); }

// [SECTION] Run loading
void ScreenViews::LoadingSetProgressInfo(std::string_view info, float progress)
{
    if (mScreens.Loading) mScreens.Loading->SetProgressInfo(info, progress);
}
void ScreenViews::LoadingShowLoadingError()
{
    if (mScreens.Loading) mScreens.Loading->ShowLoadingError();
}
void ScreenViews::LoadingHideLoadingError()
{
    if (mScreens.Loading) mScreens.Loading->HideLoadingError();
}

// [SECTION] HUD
void ScreenViews::IngameSetScore(int score)
{
    if (mScreens.Ingame) mScreens.Ingame->SetScore(score);
}
void ScreenViews::IngameSetCombo(int combo)
{
    if (mScreens.Ingame) mScreens.Ingame->SetCombo(combo);
}
void ScreenViews::IngameInitLife(const BallSprite& ballSprite)
{
    if (mScreens.Ingame) mScreens.Ingame->InitLife(ballSprite);
}
void ScreenViews::IngameSetLife(int count)
{
    if (mScreens.Ingame) mScreens.Ingame->SetLife(count);
}
void ScreenViews::IngameSetProgress(float value)
{
    if (mScreens.Ingame) mScreens.Ingame->SetProgress(value);
}
// Zero stars is also the answer when there is no HUD, so a caller cannot tell the two cases apart.
int ScreenViews::IngameGetStars() const { return mScreens.Ingame ? mScreens.Ingame->GetStars() : 0; }
void ScreenViews::IngameAddDiamond(glm::vec3 position, int currentDiamond)
{
    if (mScreens.Ingame) mScreens.Ingame->AddDiamond(position, currentDiamond);
}
void ScreenViews::IngameShowTutorial()
{
    if (mScreens.Ingame) mScreens.Ingame->ShowTutorial();
}
void ScreenViews::IngameHideTutorial()
{
    if (mScreens.Ingame) mScreens.Ingame->HideTutorial();
}
// The return type is written in full because it stands outside the class scope, where plain Canvas
// means the engine's class and not the small struct of the interface.
IGameViews::Canvas ScreenViews::GetCanvas() const
{
    // Without a canvas the struct's default values go back, so callers should be ready for a size
    // they did not get from a screen.
    if (!mScreens.MainCanvas) return {};
    return {mScreens.MainCanvas->GetScaleFactor(), mScreens.MainCanvas->GetCanvasSize()};
}

// [SECTION] Result and continue offer
void ScreenViews::YouWinSetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggest)
{
    if (mScreens.YouWin) mScreens.YouWin->SetInfo(title, score, star, diamond, suggest);
}
void ScreenViews::YouLoseSetInfo(const SongInfoPtr& songInfo, float percent, int score)
{
    if (mScreens.YouLose) mScreens.YouLose->SetInfo(songInfo, percent, score);
}
void ScreenViews::YouWinSetDiamondTarget(int target)
{
    if (mScreens.YouWin) mScreens.YouWin->SetDiamondTarget(target);
}

void ScreenViews::RewardIncreaseEnergy()
{
    if (mScreens.Reward) mScreens.Reward->IncreaseEnergy();
}
void ScreenViews::RewardOpenReward(std::string_view ballId)
{
    if (mScreens.Reward) mScreens.Reward->OpenReward(ballId);
}

// [SECTION] Main menu
void ScreenViews::MainMenuTagSelected(int index)
{
    if (mScreens.MainMenu) mScreens.MainMenu->TagSelected(index);
}
void ScreenViews::MainMenuSetSongHightLight(int index, bool isHighlight)
{
    if (mScreens.MainMenu) mScreens.MainMenu->SetSongHightLight(index, isHighlight);
}
void ScreenViews::MainMenuRefreshSongProgressInfo(int index)
{
    if (mScreens.MainMenu) mScreens.MainMenu->RefreshSongProgressInfo(index);
}
void ScreenViews::MainMenuCreateSongList(const SongInfoListPtr& songs)
{
    if (mScreens.MainMenu) mScreens.MainMenu->CreateSongList(songs);
}
void ScreenViews::MainMenuDeleteSong()
{
    if (mScreens.MainMenu) mScreens.MainMenu->DeleteSong();
}
void ScreenViews::MainMenuUnLockSong(int index, std::string_view location)
{
    if (mScreens.MainMenu) mScreens.MainMenu->UnLockSong(index, location);
}
void ScreenViews::MainMenuSetImportSongFree(bool isFree)
{
    if (mScreens.MainMenu) mScreens.MainMenu->SetImportSongFree(isFree);
}
bool ScreenViews::IsMainMenuActive() const
{
    // The menu counts as active only when it is shown and none of the four covers below is. The
    // casts give the list one element type, since the pointers are of four classes, and a cover
    // that was never built is skipped. Popups are not looked at here; IsAnyPopupVisible answers
    // for them.
    if (!mScreens.MainMenu || !View::IsObjectShown(mScreens.MainMenu->GetGameObject())) return false;
    // Under the file browser, an import prompt or the testers' panel the menu is covered: those take the back
    // key themselves.
    for (const Component* cover : {static_cast<const Component*>(mScreens.FileBrowser),
                                   static_cast<const Component*>(mScreens.SettingPermission),
                                   static_cast<const Component*>(mScreens.DeleteSong),
                                   static_cast<const Component*>(mScreens.Cheat)})
        if (cover && View::IsObjectShown(cover->GetGameObject())) return false;
    return true;
}

// [SECTION] Ball shop
void ScreenViews::ShopCreateItems(const BallShopInfoListPtr& balls)
{
    if (mScreens.Shop) mScreens.Shop->CreateItems(balls);
}
// Unlike the menu's query, this one does not ask whether something else covers the shop.
bool ScreenViews::IsShopActive() const { return mScreens.Shop && mScreens.Shop->IsShown(); }
void ScreenViews::ShopSync()
{
    if (mScreens.Shop) mScreens.Shop->Sync();
}
void ScreenViews::ShopUnlockBall(std::string_view id)
{
    if (mScreens.Shop) mScreens.Shop->UnlockBall(id);
}

// Despite its name this opens the app's page in the system settings, where permissions are
// granted, and no screen of the game.
void ScreenViews::OpenGameSetting() { RuntimePermissions::OpenAppSettings(); }

// [SECTION] Lucky event
void ScreenViews::LuckyEventAddKeys()
{
    if (mScreens.LuckyEvent) mScreens.LuckyEvent->AddKeys();
}

// [SECTION] Popups
void ScreenViews::ShowPopup(std::string_view name)
{
    // The popup is shown first and filled afterwards, because its component is reached through the
    // popup that Show returns. For an unknown name or a missing database the pointer may be null,
    // and then nothing more happens.
    Popup* popup = mScreens.Popups ? mScreens.Popups->Show(name) : nullptr;
    // The remembered song is not cleared after use: opening the popup again without a new unpaid
    // price offers the same song, and before the first one the song is null.
    if (popup && name == PopupNoDiamond::NAME)
        if (auto* offer = popup->GetGameObject().GetComponent<PopupNoDiamond>()) offer->SetInfo(mNoDiamondSong, mNoDiamondLocation);
}
void ScreenViews::HidePopup(std::string_view name)
{
    if (mScreens.Popups) mScreens.Popups->Hide(name);
}
void ScreenViews::LoadingPopupShowError()
{
    if (!mScreens.Popups) return;
    // The list is walked from its end, so of two loading popups the one listed last gets the
    // error: in {loading A, other, loading B} it is B, and A stays as it is.
    const std::vector<Popup*>& shown = mScreens.Popups->GetShown();      // a hiding popup is no longer listed
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if ((*it)->GetName() != PopupLoading::NAME) continue;
        if (PopupLoading* loading = (*it)->GetComponent<PopupLoading>()) loading->ShowError();
        // The search ends at the first popup with the right name, even if it lacks the component.
        return;
    }
}
bool ScreenViews::IsAnyPopupVisible() const { return mScreens.Popups && mScreens.Popups->IsAnyVisible(); }
void ScreenViews::HideLastPopupOnBack()
{
    if (mScreens.Popups) mScreens.Popups->HideLastOnBack();
}
void ScreenViews::ShowNewBallPopup(const BallSprite& ballSprite)
{
    // Same order as in ShowPopup: the popup must exist before its ball can be set. Either step may
    // come back null, and then the ball is dropped without a word.
    Popup* popup = mScreens.Popups ? mScreens.Popups->Show(PopupNewBall::NAME) : nullptr;
    if (auto* newBall = popup ? popup->GetGameObject().GetComponent<PopupNewBall>() : nullptr) newBall->SetBall(ballSprite);
}

// [SECTION] Device services
void ScreenViews::ShareResult()
{
    // The shared score is read from the result view itself, so without that view there is nothing
    // to share and the call does nothing.
    if (mScreens.YouWin) SocialShare::Instance()->Share(mScreens.YouWin->GetScore());
}
