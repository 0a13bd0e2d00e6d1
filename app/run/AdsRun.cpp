/*
 * Sets up the ad helper and the house ad, then routes the start-up calls: ads to the helper,
 * attribution to the services given to Start.
 */
#include "app/run/AdsRun.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/screens/HouseAd.h"
#include "game/services/AdHelper.h"
#include "game/services/UserPropertiesTracker.h"
#include "platform/ads/MediationSdk.h"

void AdsRun::Start(Scene& scene, SongMgr* songs, IStartupServices* rest)
{
    mRest = rest;
    GameObject* object = scene.CreateGameObject("AdHelper");
    mAds = object->AddComponent<AdHelper>();
    SceneManager::DontDestroyOnLoad(*object);
    mHouseAd = HouseAd::Build(scene, songs);
    MediationSdk::Shared().SetPresenter(mHouseAd);
}

void AdsRun::InitializeAds(std::string_view applicationKey)
{
    // Asks the singleton, not mAds; when it returns null, the key is dropped silently.
    if (AdHelper* ads = AdHelper::Instance()) ads->Initialize(applicationKey, UserPropertiesTracker::Instance());
}

IAdOrchestrator* AdsRun::Orchestrator() const { return mAds; }

void AdsRun::InitAttribution(std::string_view devKey)
{
    if (mRest) mRest->InitAttribution(devKey);
}

// Clears whatever presenter is set, even a later run's, so end one AdsRun before starting the
// next.
AdsRun::~AdsRun()
{
    // The shared agent outlives the scene: it presents nothing more.
    MediationSdk::Shared().SetPresenter(nullptr);
}
