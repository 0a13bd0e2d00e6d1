/*
 * Keeps the stored counters and their analytics copies in step: a change reads the old value, adds
 * to it, sends the sum through SetProperty and writes it back. SetProperty lets through only keys
 * in keyMap, so Initialize has to run before anything can be sent. Two measures run beside the
 * counters: curTotalTime marks where uncounted time in the game begins, and playTimePassed gathers
 * seconds between a song's start and its end.
 */
#include "game/services/UserPropertiesTracker.h"

#include <charconv>
#include <exception>
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/core/Development.h"
#include "platform/analytics/AnalyticValue.h"
#include "platform/analytics/CloudAnalytics.h"

void UserPropertiesTracker::Awake()
{
    // Read before the base's Awake, while sInstance still tells whether another object came first.
    // A later one keeps an empty keyMap.
    const bool first = !sInstance;
    RecordedInstance<UserPropertiesTracker>::Awake();
    if (first) Initialize();
}

void UserPropertiesTracker::OnDestroy()
{
    // The scenes are unloaded after the game stopped running: that is the application quitting.
    if (sInstance == this && !Application::IsPlaying()) OnApplicationQuit();
    RecordedInstance<UserPropertiesTracker>::OnDestroy();
}

void UserPropertiesTracker::Initialize()
{
    for (const char* key : {"ab", "uid", "bannerads_click", "bannerads_show", "fullads_click", "fullads_finish",
                            "fullads_show", "videoads_click", "videoads_finish", "videoads_show", "lvl", "screen",
                            "session", "session_duration", "song_buy", "song_end", "song_start", "total_time", "play_time"})
        keyMap[key] = key;
    // Four extra keys are sent under another property's name: "ccol" goes out as "song_end".
    keyMap["ccol"] = "song_end";
    keyMap["cown"] = "song_start";
    keyMap["scol"] = "total_time";
    keyMap["sown"] = "play_time";
}

SettingsStore& UserPropertiesTracker::Store() const { return mStore ? *mStore : SettingsStore::Default(); }

// [SECTION] Application time

void UserPropertiesTracker::OnApplicationPause(bool paused)
{
    // A pause banks the time so far and the return restarts the measure, so time in the background
    // is left out: 40 seconds between a return and the next pause add 40, however long the pause
    // before was.
    if (paused) AddTotalTime();
    else curTotalTime = mNow();
}

void UserPropertiesTracker::OnApplicationQuit() { AddTotalTime(); }

void UserPropertiesTracker::AddTotalTime()
{
    const float total = Store().GetFloat("total_time", 0.0f) + static_cast<float>(GetDiffTotalDateTime());
    SetProperty("total_time", total);
    Store().SetFloat("total_time", total);
}

double UserPropertiesTracker::GetDiffTotalDateTime()
{
    const DateTime now = mNow();
    // The clock's epoch stands for a measure that has not begun.
    if (curTotalTime == DateTime{}) {
        curTotalTime = now;
        return 0.0;
    }
    const double seconds = std::chrono::duration<double>(now - curTotalTime).count();
    curTotalTime = now;
    return seconds;
}

// [SECTION] Counters

void UserPropertiesTracker::AddCount(std::string_view key)
{
    // The new count is stored even if the key is refused or the send fails, since SetProperty's
    // result is not used here.
    const int32_t count = Store().GetInt(key, 0) + 1;
    SetProperty(key, count);
    Store().SetInt(key, count);
}

void UserPropertiesTracker::AddSongStart()
{
    AddCount("song_start");
    curPlayTime = mNow();
    // Seconds left from a song that never reached its end are dropped here. AddSongEnd does not
    // clear them, so an end needs a start before it.
    playTimePassed = 0.0f;
}

void UserPropertiesTracker::AddSongEnd()
{
    AddCount("song_end");
    AddTimeSP(playTimePassed);
}

void UserPropertiesTracker::AddTimeSP(float seconds)
{
    const float total = Store().GetFloat("play_time", 0.0f) + seconds;
    SetProperty("play_time", total);
    Store().SetFloat("play_time", total);
}

void UserPropertiesTracker::AddSessionDuration(int seconds) { SetProperty("session_duration", seconds); }

void UserPropertiesTracker::AddScreen(std::string_view name) { SetProperty("screen", name); }

void UserPropertiesTracker::SetUID(std::string_view id) { SetProperty("uid", id); }

void UserPropertiesTracker::SetLevel(int level) { SetProperty("lvl", level); }

// [SECTION] Sending

bool UserPropertiesTracker::SetProperty(std::string_view key, float value)
{
    return SetProperty(key, AnalyticValues::ToText(AnalyticValue(value)));
}

bool UserPropertiesTracker::SetProperty(std::string_view key, std::string_view value)
{
    const auto found = keyMap.find(key);
    if (found == keyMap.end()) {
        Log::Error(GetGameObject().GetName(), " you are not init for this key, and it not be tracked!");
        return false;
    }
    Development::Log("UserPropertiesTracker [" + std::string(key) + "] : " + std::string(value));
    try {
        CloudAnalytics::SetUserProperty(found->second, value);
    } catch (const std::exception& e) {
        Log::Error("UserPropertiesTracker: the cloud analytics did not take the property ", found->second, ": ", e.what());
    }
    // True means that the key is tracked, not that the send succeeded; an exception above is only
    // logged.
    return true;
}
