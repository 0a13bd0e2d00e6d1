// AnalyticsRun — the analytics for one run of the app: the destinations' files under the data folder (and the
// collector, when an address is set), the scene object holding the user-property tracker and the attribution
// service, and the session's reports going to TrackingMgr. Ending it writes and hands over what is left.
#pragma once

class GameMgr;
class Scene;

class AnalyticsRun {
public:
    static constexpr const char* APP_ID = "org.tumbleroo.game";

    AnalyticsRun() = default;
    ~AnalyticsRun();
    AnalyticsRun(const AnalyticsRun&) = delete;
    AnalyticsRun& operator=(const AnalyticsRun&) = delete;

    void Start(Scene& scene, GameMgr& game);

private:
    GameMgr* mGame = nullptr;
    int mImpressionToken = 0;
};
