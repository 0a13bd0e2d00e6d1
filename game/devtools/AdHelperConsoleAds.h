// AdHelperConsoleAds — the console's ad commands on the game's ad orchestration. AdHelper is looked up at each
// command, so the console works before the ads have started and after a scene change; with no AdHelper at all
// the commands answer as an orchestration without providers.
#pragma once
#include "game/devtools/IConsoleAds.h"

class AdHelperConsoleAds : public IConsoleAds {
public:
    void Initialize(std::string_view appKey) override;
    void ShowInterstitial(Callback success, Callback fail, ClickShowAdsType clickShowAdsType) override;
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) override;
    void ShowBannerAds(RewardType type, bool bottom, Callback onWatched, Callback onFailed) override;

private:
    NoConsoleAds mNone;
};
