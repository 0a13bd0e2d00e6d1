// AnalyticsRun — the analytics for one run of the app: the destinations' files under the data folder (and the
// collector, when an address is set), the scene object holding the user-property tracker and the attribution
// service, and the session's reports going to TrackingMgr. Ending it writes and hands over what is left. The
// start-up starts the attribution through it, a tenth of a second after the cloud.
#pragma once
#include <string_view>
#include "game/services/IStartupServices.h"

class GameMgr;
class Scene;

class AnalyticsRun : public IStartupServices {
public:
    static constexpr const char* APP_ID = "org.tumbleroo.game";

    AnalyticsRun() = default;
    ~AnalyticsRun() override;
    AnalyticsRun(const AnalyticsRun&) = delete;
    AnalyticsRun& operator=(const AnalyticsRun&) = delete;

    void Start(Scene& scene, GameMgr& game);
    void InitAttribution(std::string_view devKey) override;

private:
    GameMgr* mGame = nullptr;
    int mImpressionToken = 0;
};
