// UserPropertiesTracker — the player's running counters (ads seen and clicked, sessions, songs started, ended and
// bought, time played and time in the game), kept in the settings store under their own keys so they survive
// restarts, and mirrored to the cloud analytics as user properties after each change. Also the current screen
// and the advertising identifier, sent and not stored.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include "game/core/Singleton.h"

class SettingsStore;

class UserPropertiesTracker : public RecordedInstance<UserPropertiesTracker> {
public:
    // The accessor's line when none is placed in a scene; the text dashboards' alerts were built on.
    static constexpr std::string_view NO_INSTANCE_LOG = "InterstitialManager instance is null, is this an error?";
    using DateTime = std::chrono::system_clock::time_point;

    void Awake() override;
    void OnDestroy() override;                 // at the app's end: the time in the game is counted
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit();

    // [SECTION] Counters (stored)
    void AddInterstitialClickCount() { AddCount("fullads_click"); }
    void AddInterstitialShowCount() { AddCount("fullads_show"); }
    void AddInterstitialFinishCount() { AddCount("fullads_finish"); }
    void AddRewardVideoClickCount() { AddCount("videoads_click"); }
    void AddRewardVideoShowCount() { AddCount("videoads_show"); }
    void AddRewardVideoFinishCount() { AddCount("videoads_finish"); }
    void AddBannerAdsClickCount() { AddCount("bannerads_click"); }
    void AddBannerAdsShowCount() { AddCount("bannerads_show"); }
    void AddSessionCount() { AddCount("session"); }
    void AddSongStart();
    void AddSongEnd();
    void AddSongBuy() { AddCount("song_buy"); }
    void AddTimeSP(float seconds);
    void AddPlayTimePass(float seconds) { playTimePassed += seconds; }

    // [SECTION] Sent, not stored
    void AddSessionDuration(int seconds);
    void AddScreen(std::string_view name);
    void SetUID(std::string_view id);
    void SetLevel(int level);

    // False, with an error line, for a key that is not tracked; otherwise sends the value as text.
    bool SetProperty(std::string_view key, std::string_view value);
    bool SetProperty(std::string_view key, int value) { return SetProperty(key, std::to_string(value)); }
    bool SetProperty(std::string_view key, float value);

    // The seconds since the last call (0 on the first, which starts the measure).
    double GetDiffTotalDateTime();

    // Tests: another store than the game's, and a clock they move.
    void UseStore(SettingsStore* store) { mStore = store; }
    SettingsStore& Store() const;                  // the game's settings store unless a test gave another
    void SetClock(DateTime (*now)()) { mNow = now; }
    const std::map<std::string, std::string, std::less<>>& GetKeyMap() const { return keyMap; }
    float GetPlayTimePassed() const { return playTimePassed; }

private:
    void Initialize();
    void AddCount(std::string_view key);
    void AddTotalTime();

    std::map<std::string, std::string, std::less<>> keyMap;
    DateTime curTotalTime{};
    DateTime curPlayTime{};
    float playTimePassed = 0.0f;
    SettingsStore* mStore = nullptr;
    DateTime (*mNow)() = [] { return std::chrono::system_clock::now(); };
};
