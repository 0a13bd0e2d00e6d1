/*
 * Hands each console ad command to the current AdHelper or, when Instance() gives null, to the
 * member mNone. Where a command carries callbacks, they are moved into whichever of the two takes
 * it, so they never reach both.
 */
#include "game/devtools/AdHelperConsoleAds.h"

#include "game/services/AdHelper.h"
#include "game/services/UserPropertiesTracker.h"

void AdHelperConsoleAds::Initialize(std::string_view appKey)
{
    if (AdHelper* ads = AdHelper::Instance()) ads->Initialize(appKey, UserPropertiesTracker::Instance());
    else mNone.Initialize(appKey);
}

void AdHelperConsoleAds::ShowInterstitial(Callback success, Callback fail, ClickShowAdsType clickShowAdsType)
{
    if (AdHelper* ads = AdHelper::Instance()) ads->ShowInterstitial(std::move(success), std::move(fail), clickShowAdsType);
    else mNone.ShowInterstitial(std::move(success), std::move(fail), clickShowAdsType);
}

void AdHelperConsoleAds::ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed)
{
    if (AdHelper* ads = AdHelper::Instance()) ads->ShowRewardVideo(type, std::move(onWatched), std::move(onFailed));
    else mNone.ShowRewardVideo(type, std::move(onWatched), std::move(onFailed));
}

void AdHelperConsoleAds::ShowBannerAds(RewardType type, bool bottom, Callback onWatched, Callback onFailed)
{
    AdHelper* ads = AdHelper::Instance();
    if (!ads) return mNone.ShowBannerAds(type, bottom, std::move(onWatched), std::move(onFailed));
    // AdHelper takes the type as an int and the edge as an enum, so both are converted here, while
    // mNone takes the console's own arguments: a true `bottom` becomes AdsBannerPosition::BOTTOM.
    ads->ShowBannerAds(static_cast<int>(type), bottom ? AdsBannerPosition::BOTTOM : AdsBannerPosition::TOP,
                       std::move(onWatched), std::move(onFailed));
}
