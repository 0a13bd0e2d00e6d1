// AdsRun — the advertising of one run of the app: the ad orchestration's object (AdHelper, kept across scene
// loads), the house ad the mediation stand-in presents its ads with, and the start of the ads when the start-up
// asks, a tenth of a second after the cloud. The attribution's start goes on to the services given.
#pragma once
#include <string_view>
#include "game/services/IStartupServices.h"

class AdHelper;
class HouseAd;
class IAdOrchestrator;
class Scene;
class SongMgr;

class AdsRun : public IStartupServices {
public:
    AdsRun() = default;
    ~AdsRun() override;
    AdsRun(const AdsRun&) = delete;
    AdsRun& operator=(const AdsRun&) = delete;

    // `rest`: the other start-up services (the attribution); not owned.
    void Start(Scene& scene, SongMgr* songs, IStartupServices* rest);
    void InitializeAds(std::string_view applicationKey) override;
    void InitAttribution(std::string_view devKey) override;
    // What the session shows its ads through (AdHelper); null before Start.
    IAdOrchestrator* Orchestrator() const;

private:
    IStartupServices* mRest = nullptr;
    AdHelper* mAds = nullptr;
    HouseAd* mHouseAd = nullptr;
};
