// GameMgr's rewards and ads: the rewarded-video requests, what a watched video grants, the interstitial pacing,
// the progress gift and the rating check. (Declared now so the screens can call them; their bodies come with the
// ad orchestration.)
#include "game/session/GameMgr.h"

void GameMgr::ShowRewardVideoForContinue() {}
void GameMgr::ShowRewardVideoForUnlockBall(std::string_view) {}
void GameMgr::ShowRewardVideoForDiamond() {}
void GameMgr::ShowRewardVideoForMultiplyDiamond() {}
void GameMgr::ShowRewardVideoForImportSong() { mAds->ShowRewardVideoForImportSong(); }
void GameMgr::ShowRewardVideoForKeys() {}
bool GameMgr::IsBallAvailableForUnlock() const { return mAds->IsBallAvailableForUnlock(); }
int GameMgr::GetLockedBall() const { return ShopMgr ? ShopMgr->GetLockedBall() : 0; }
void GameMgr::OpenReward() {}
void GameMgr::UseReward() {}
void GameMgr::NextReward() {}
void GameMgr::UnlockBallById(std::string_view) {}
void GameMgr::ShowRateForUs() {}
