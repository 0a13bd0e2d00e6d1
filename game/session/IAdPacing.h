// IAdPacing — what the session asks of the ad pacing and the rewarded videos around a run: whether a continue
// video can be offered, whether an interstitial is due, whether a ball can still be won. The ads implement it;
// until they exist no video is ever available, no interstitial shows and no ball is offered.
#pragma once
#include <string_view>
#include "game/data/SongInfo.h"

class IAdPacing {
public:
    virtual ~IAdPacing() = default;

    // Once, when the session is created: subscribe to the ad orchestrator and set the pacing's start values.
    virtual void Start(bool /*firstLaunch*/) {}
    // Once per frame with the scaled frame time: the wait for a requested rewarded video.
    virtual void Update(float /*deltaTime*/) {}

    virtual bool RewardVideoAvailable() const { return false; }
    virtual void ShowInterstitial() {}                 // only when the pacing allows it
    virtual bool IsBallAvailableForUnlock() const { return false; }
    virtual void IncreaseDeadCountAds() {}             // a lost run
    virtual void ShowRewardVideoForImportSong() {}
    // A watched video unlocks the song and starts it from `location`; until the ads exist there is no video.
    virtual void ShowRewardVideoForUnlock(const SongInfoPtr& /*song*/, std::string_view /*location*/) {}
};
