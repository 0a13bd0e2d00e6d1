/*
 * Brings up the run's reporting and takes it down again. Start opens the pipe, then creates the
 * service objects and hooks up the game and the song impressions; InitAttribution does nothing
 * until an attribution service exists. The destructor unsubscribes before stopping the pipe, so no
 * impression comes in after the stop.
 */
#include "app/run/AnalyticsRun.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "game/screens/SelectSong.h"
#include "game/services/AnalyticService.h"
#include "game/services/AttributionService.h"
#include "game/services/TrackingMgr.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/session/GameMgr.h"
#include "platform/analytics/AnalyticsPipe.h"
#include "platform/analytics/CollectorAddress.h"

void AnalyticsRun::Start(Scene& scene, GameMgr& game)
{
    AnalyticsPipeOptions options;
    options.folder = Paths::Join(Paths::PersistentDataFolder(), "analytics");
    const CollectorAddress::Choice collector = CollectorAddress::FromBuildAndEnvironment();
    options.collectorUrl = collector.url;
    Log::Info("Analytics: ", collector.why);
    AnalyticsPipe::Shared().Start(options);

    AnalyticService::Instance();
    GameObject* startUp = scene.CreateGameObject(AttributionService::CONVERSION_DATA_OBJECT);
    startUp->AddComponent<UserPropertiesTracker>();
    startUp->AddComponent<AttributionService>();
    // Keeps the object through scene changes, so its two services last beyond the scene that
    // created them.
    SceneManager::DontDestroyOnLoad(*startUp);

    mGame = &game;
    game.SetTracking(&TrackingMgr::Shared());
    // The destructor needs this token to unsubscribe; zero means Start never subscribed.
    mImpressionToken = SelectSong::onImpression.Subscribe([](const SongInfo& song) {
        TrackingMgr::Shared().TrackingSongImpression(song);
    });
}

void AnalyticsRun::InitAttribution(std::string_view devKey)
{
    // The build's settings carry no attribution key on a desktop: the stand-in starts without one.
    if (AttributionService* attribution = AttributionService::Instance()) attribution->Init(devKey, APP_ID);
}

AnalyticsRun::~AnalyticsRun()
{
    if (mImpressionToken) SelectSong::onImpression.Unsubscribe(mImpressionToken);
    AnalyticsPipe::Shared().Stop();
}
