// GameMgr's rewards and ads: the rewarded-video requests with their "Loading" wait, what a watched video grants,
// the interstitial pacing, the progress gift, the new-ball popup and the rating check.
//
// [SECTION] Rewarded-video requests
// [SECTION] Asking for the video
// [SECTION] Granting
// [SECTION] Interstitials
// [SECTION] Ball reward
// [SECTION] Rating check
#include "game/session/GameMgr.h"

#include <chrono>
#include <exception>
#include <memory>
#include "engine/Log.h"
#include "game/assets/StreamingAssetLoader.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/world/Character.h"

// [SECTION] Rewarded-video requests

void GameMgr::ShowRewardVideoForContinue() { RequestRewardVideo(RewardType::Continue); }

void GameMgr::ShowRewardVideoForUnlock(const SongInfoPtr& songInfo, std::string_view location)
{
    if (!songInfo) return;
    mCurrentRewardSongInfo = songInfo;
    SetSongLocation(location);
    RequestRewardVideo(RewardType::UnlockSong);
}

void GameMgr::ShowRewardVideoForUnlockBall(std::string_view id)
{
    mCurrentRewardBallId = id;
    RequestRewardVideo(RewardType::UnlockBall);
}

void GameMgr::ShowRewardVideoForDiamond() { RequestRewardVideo(RewardType::Diamond); }
void GameMgr::ShowRewardVideoForMultiplyDiamond() { RequestRewardVideo(RewardType::MutiplyDiamond); }
void GameMgr::ShowRewardVideoForImportSong() { RequestRewardVideo(RewardType::ImportSong); }
void GameMgr::ShowRewardVideoForKeys() { RequestRewardVideo(RewardType::AddKeys); }

void GameMgr::RequestRewardVideo(RewardType type)
{
    mCurrentRewardType = type;
    ++mRewardRequestId;
    mIsRewardPending = true;
    // The wait of an older request must not hide this request's popup.
    mAdsLoadingTimeout.reset();
    if (Config::IS_TEST_BUILD) {
        OnRewardVideoWatched();
        return;
    }
    ShowRewardVideo();
}

bool GameMgr::RewardVideoAvailable() const { return mAds && mAds->RewardVideoAvailable(); }

// [SECTION] Asking for the video
// Every answer carries the request it belongs to: one that comes for an older request, or a second time, is
// dropped, so no reward is ever paid twice.

void GameMgr::ShowRewardVideo()
{
    mViews->ShowPopup(POPUP_LOADING);
    const uint64_t requestId = mRewardRequestId;
    std::weak_ptr<bool> alive = mAlive;
    const auto isCurrent = [this, alive, requestId] {
        return !alive.expired() && requestId == mRewardRequestId && mIsRewardPending;
    };
    auto onChecked = [this, isCurrent](bool online) {
        if (!isCurrent()) return;
        try {
            if (online && RewardVideoAvailable()) {
                mAdsLoadingTimeout.emplace();
                mAdsLoadingTimeout->SetDuration(REWARD_VIDEO_WAIT_TIME);
                mAds->ShowRewardVideo(
                    mCurrentRewardType, [this, isCurrent] { if (isCurrent()) OnRewardVideoWatched(); },
                    [this, isCurrent] { if (isCurrent()) OnRewardVideoFailed(); });
                return;
            }
        } catch (const std::exception& e) {
            Log::Warning("GameMgr: asking for a rewarded video failed: ", e.what());
        }
        // Offline, no video, or the ads failed: the player gets a way out of the wait, and nothing else.
        mIsRewardPending = false;
        mAdsLoadingTimeout.reset();
        mViews->LoadingPopupShowError();
    };
    if (mCheckInternet) mCheckInternet(std::move(onChecked));
    else StreamingAssetLoader::Instance()->CheckInternet(std::move(onChecked));
}

void GameMgr::UpdateRewardVideoWait(float deltaTime)
{
    if (!mAdsLoadingTimeout) return;
    mAdsLoadingTimeout->Update(deltaTime);
    if (!mAdsLoadingTimeout->JustFinished()) return;
    // The video may still come and be watched: only the wait ends here.
    mAdsLoadingTimeout.reset();
    mViews->HidePopup(POPUP_LOADING);
}

void GameMgr::OnRewardVideoFailed()
{
    mIsRewardPending = false;
    mAdsLoadingTimeout.reset();
    mViews->HidePopup(POPUP_LOADING);
}

// [SECTION] Granting

void GameMgr::OnRewardVideoWatched()
{
    if (!mIsRewardPending) {
        Log::Info("GameMgr: the rewarded video of ", RewardTypeText(mCurrentRewardType), " was already answered");
        return;
    }
    mIsRewardPending = false;
    mAdsLoadingTimeout.reset();
    {
        // A reward that changes several profile fields lands in the store as one save, or not at all.
        ProfileMgr::SaveScope oneSave(ProfileMgr);
        GrantReward();
    }
    mIsWatchedRV = true;
    ResetAdsTimer();
    mViews->HidePopup(POPUP_LOADING);
}

void GameMgr::GrantReward()
{
    switch (mCurrentRewardType) {
    case RewardType::Continue:
        // Only the continue offer can be continued: a run that went on to its result stays over.
        if (mState == STATE::INGAME_LOSE) Continue();
        else Log::Warning("GameMgr: a continue video was watched with no lost run to continue");
        break;
    case RewardType::UnlockBall:
        mViews->RewardOpenReward(mCurrentRewardBallId);
        UnlockBallById(mCurrentRewardBallId);
        break;
    case RewardType::UnlockSong:
        if (mCurrentRewardSongInfo) UnlockSongAndPlay(*mCurrentRewardSongInfo, mSongLocation);
        break;
    case RewardType::Diamond:
        if (ProfileMgr) ProfileMgr->AddDiamond(Config::Remote.Diamond.VideoEarning);
        break;
    case RewardType::MutiplyDiamond:
        // The run's own diamonds were credited at the result: the video adds the rest of the multiple.
        if (ProfileMgr) ProfileMgr->AddDiamond(mDiamondReward * (Config::Remote.Diamond.Multiply - 1));
        mViews->YouWinSetDiamondTarget(mDiamondReward * Config::Remote.Diamond.Multiply);
        break;
    case RewardType::ImportSong:
        if (ProfileMgr) ProfileMgr->SetImportSongFree(true);
        mViews->MainMenuSetImportSongFree(true);
        mViews->SendGameEvent(GameEvents::SHOW_IMPORT_SONG);
        break;
    case RewardType::AddKeys: mViews->LuckyEventAddKeys(); break;
    case RewardType::Ruby:
    case RewardType::Energy:
    case RewardType::MultiplyRewards:
    case RewardType::Custom:
        break;
    }
}

void GameMgr::UnlockSongAndPlay(const SongInfo& songInfo, std::string_view location)
{
    if (!SongMgr || !SongMgr->GetSongs()) return;
    const int index = ::ProfileMgr::FindSongIndex(*SongMgr->GetSongs(), songInfo.ID);
    if (index < 0) {
        Log::Warning("GameMgr: the song ", songInfo.ID, " is no longer in the catalogue; nothing to unlock");
        return;
    }
    mViews->MainMenuUnLockSong(index, location);
    mTracking->AddSongBuy();
}

void GameMgr::UnlockBallById(std::string_view id)
{
    if (ProfileMgr && ShopMgr) ProfileMgr->UnlockShopBall(ShopMgr->GetBallIndexById(id));
    mViews->ShopSync();
    mViews->ShopUnlockBall(id);
}

// [SECTION] Interstitials

double GameMgr::Now() const
{
    if (NowSeconds) return NowSeconds();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void GameMgr::StartAdsPacing()
{
    ResetAdsTimer();
    mIsWatchedRV = false;
    mFirstTimeDeadCount = ProfileMgr && ProfileMgr->FirstLaunch() ? 0 : FIRST_TIME_DEAD_COUNT_LATER;
}

void GameMgr::ResetAdsTimer()
{
    mAdsTime = Now();
    mAdsNumDead = 0;
}

void GameMgr::IncreaseDeadCountAds() { ++mAdsNumDead; }

bool GameMgr::CanShowInterstitial()
{
    const double elapsed = Now() - mAdsTime;
    Log::Info("Check CanShowInterstitial ", static_cast<float>(elapsed));
    const ConfigAds& ads = Config::Remote.Ads;
    if (Config::IS_TEST_BUILD) return false;
    if (elapsed >= ads.DelayBeforeFirstFS) return true;
    if (elapsed >= ads.DelayBetweenFS) return true;
    if (mAdsNumDead >= ads.MaxGamesBetweenFS) return true;
    if (!mIsWatchedRV) return false;
    if (elapsed >= ads.DelayBetweenRVAndFS) {
        mIsWatchedRV = false;
        return true;
    }
    return false;
}

void GameMgr::ShowInterstitial()
{
    if (!CanShowInterstitial()) return;
    if (mFirstTimeDeadCount < Config::Remote.Ads.MaxFailBetweenFS - 1) {
        Log::Info("ShowInterstitial MaxFailBetweenFS");
        ++mFirstTimeDeadCount;
        return;
    }
    Log::Info("ShowInterstitial");
    if (!mAds) return;
    std::weak_ptr<bool> alive = mAlive;
    mAds->ShowInterstitial([this, alive] { if (!alive.expired()) OnIntertitialWatched(); },
                           [this, alive] { if (!alive.expired()) OnIntertitialFailed(); },
                           ClickShowAdsType::IntertitialAds);
}

void GameMgr::OnIntertitialWatched() { ResetAdsTimer(); }

void GameMgr::OnIntertitialFailed()
{
    if (Config::IS_TEST_BUILD || !mAds) return;
    if (mState == STATE::INGAME_RESULT || mState == STATE::INGAME_REWARD) mAds->ShowInterstitialWithNextProvider();
}

// [SECTION] Ball reward

bool GameMgr::IsBallAvailableForUnlock() const
{
    const int gifts = ProfileMgr ? ProfileMgr->RewardCompleteCount() : 0;
    return GetLockedBall() - gifts > 0;
}

int GameMgr::GetLockedBall() const { return ShopMgr ? ShopMgr->GetLockedBall() : 0; }

void GameMgr::OpenReward()
{
    mIsRewardOpen = true;
    ShowRewardVideoForUnlockBall(ShopMgr ? ShopMgr->GetRandomUnlockBallId() : std::string());
}

void GameMgr::UseReward()
{
    // Only a ball the video has won can be worn; a gift not yet opened leaves the choice as it was.
    const BallShopInfoPtr ball = ShopMgr && !mCurrentRewardBallId.empty() ? ShopMgr->GetBall(mCurrentRewardBallId) : nullptr;
    if (ball && ball->ID == mCurrentRewardBallId && !ball->Locked && ProfileMgr) {
        ProfileMgr->SetBallID(mCurrentRewardBallId);
        ProfileMgr->Save();                // the player's choice outlives a crash on the result screen
        mViews->ShopUnlockBall(mCurrentRewardBallId);
    }
    NextReward();
    mTracking->TrackingButtonClick("Use Reward");
}

void GameMgr::NextReward()
{
    // The result as a won run enters it; the run was booked when the gift view came, so it is not booked again.
    SetState(STATE::INGAME_RESULT);
    if (MainCharacter) MainCharacter->Victory();
    if (Config::Remote.Ads.FreeFSWhenUnlockBall && !mIsRewardOpen) ShowInterstitial();
}

// [SECTION] Rating check

void GameMgr::ShowRateForUs()
{
    if (!SongMgr || !ProfileMgr) return;
    const int count = ProfileMgr->RateForUsSongCount();
    if (SongMgr->GetCompleteSongCount() != count || count > RATE_FOR_US_LAST_COUNT) return;
    ProfileMgr->SetRateForUsSongCount(count + 2);
    if (!ProfileMgr->IsAlreadyRate()) mViews->ShowPopup("Rate");
}
