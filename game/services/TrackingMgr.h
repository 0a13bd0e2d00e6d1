// TrackingMgr — what the session and the screens report, turned into analytics events: the song events with their
// parameters, the button clicks and back-key presses, the play time, and the first-session funnel (each step
// "first_session_<step>_<n>", numbered 1 to 9, sent only in the very first run after installation). It reads the
// run's figures from the session controller and the catalogue at the moment of the report.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include "game/session/ISessionTracking.h"
#include "platform/analytics/AnalyticValue.h"

class GameMgr;

class TrackingMgr : public ISessionTracking {
public:
    // The funnel's steps.
    static constexpr const char* LOGO = "logo";
    static constexpr const char* HEADPHONE = "headphone";
    static constexpr const char* START_GAME = "start_game";
    static constexpr const char* LOADING_COMPLETE = "loading_complete";
    static constexpr const char* LOADING_FAIL = "loading_fail";
    static constexpr const char* LOADING_RELOAD = "loading_reload";
    static constexpr const char* HOME_LOADING = "home_loading";
    static constexpr const char* DEAD = "dead";
    static constexpr const char* RETRY = "retry";
    static constexpr const char* CONTINUE = "continue";
    static constexpr const char* HOME_RESULT = "home_result";
    static constexpr const char* FINISH = "finish";
    static constexpr const char* HOME_FINISH = "home_finish";
    static constexpr const char* SUGGEST_SONG = "suggest_song";
    static constexpr const char* SUGGEST_SONG_ADS = "suggest_song_ads";
    static constexpr const char* NEW_SONG = "new_song";
    static constexpr const char* NEW_SONG_ADS = "new_song_ads";
    static constexpr const char* SHOP = "shop";
    static constexpr const char* SHOP_UNLOCK_BALL = "shop_unlock_ball";
    static constexpr int MAX_STEP_REPORTS = 9;

    // The one the game reports to (its funnel state lives as long as the program).
    static TrackingMgr& Shared();

    // [SECTION] The seam
    void TrackingSongStart(const SongInfoPtr& song) override;
    void TrackingSongActionPhase(const SongInfoPtr& song) override;
    void TrackingSongEnd(const SongInfoPtr& song) override;
    void TrackingSongResult(const SongInfoPtr& song, int process, int score) override;
    void TrackingSongFail(const SongInfoPtr& song, int process, int score) override;
    void TrackingSongRevival(const SongInfoPtr& song, int process, int score) override;
    void TrackingButtonClick(std::string_view name) override;
    void TrackingButtonBack(std::string_view screen) override;
    void AddPlayTimePass(float seconds) override;
    void Track1st(std::string_view eventName) override;
    void AddScreen(std::string_view screen) override;
    void TrackingSongSuggestShow(const SongInfoPtr& song, std::string_view screen) override;
    void TrackingSongSuggestClick(const SongInfoPtr& song, std::string_view screen) override;
    void TrackingContinueImpression(const SongInfoPtr& song, std::string_view screen) override;
    void TrackingSongImpression(const SongInfo& song) override;
    void AddSongBuy() override;
    void TrackingEventClick() override;
    void TrackingEventBoxOpen(int index, int count, bool isWin) override;
    void TrackingChallengeAccept(std::string_view type) override;

    // [SECTION] Reports with no caller in this build yet
    void TrackingSongImport(const SongInfoPtr& song);

    // "MySong" (not a catalogue song), "Diamond", "Ad" (locked, by price) or "Default" (unlocked).
    std::string TrackingGetSongUnlock(std::string_view id) const;
    bool IsFirstSession() const { return mIs1stSession; }
    int GetStepCount(std::string_view name) const;

    // Tests: where the run's figures come from (else the session controller's instance, when there is one).
    void SetGame(GameMgr* game) { mGame = game; }

private:
    GameMgr* Game() const;
    AnalyticParams SongParams(const SongInfoPtr& song) const;
    AnalyticParams RunParams(const SongInfoPtr& song, int process, int score, bool withNote) const;
    void Send(std::string_view name, const AnalyticParams& params);
    void SessionDurationStep();

    bool mIsInit = false;
    bool mIs1stSession = false;
    std::map<std::string, int, std::less<>> mEventCount;
    std::chrono::steady_clock::time_point mLoadingStart{};
    GameMgr* mGame = nullptr;
};
