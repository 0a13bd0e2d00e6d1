// LocalNotification — the invitation back into the game: each time the main menu starts, the one pending
// notification is moved to a day later, with a text picked at random ("[SONG]" becomes the suggested song's name).
// The id of the scheduled notification is kept in the settings store under "NotifyID", so a later run moves the
// same one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Component.h"
#include "platform/notifications/NotificationCenter.h"

class SettingsStore;

class LocalNotification : public Component {
public:
    static constexpr std::string_view CHANNEL_ID = "tumbleroo";
    static constexpr std::string_view CHANNEL_NAME = "Default Channel";
    static constexpr std::string_view CHANNEL_DESCRIPTION = "Generic notifications";
    static constexpr std::string_view TITLE = "Music time!!!";
    static constexpr std::string_view LARGE_ICON = "icon_notification";
    static constexpr std::string_view KEY_NOTIFY_ID = "NotifyID";
    static constexpr std::string_view SONG_PLACEHOLDER = "[SONG]";
    static constexpr int64_t FIRE_DELAY_SECONDS = 24 * 60 * 60;

    // Schedules the invitation for a day from now in place of the pending one.
    void AddNotification(std::string_view songName);

    const PlatformNotification& GetNotification() const { return mNotification; }
    int GetNotifyID() const { return mNotifyID; }
    const std::vector<std::string>& GetNotificationInfo() const { return mNotificationInfo; }

    // Scene fields.
    std::function<int64_t()> NowSeconds;            // seconds since 1970 UTC; the system clock when empty
    std::function<size_t(size_t count)> PickText;   // an index below count; uniformly at random when empty
    void SetSettingsStore(SettingsStore* store) { mStore = store; }   // the default store when null

private:
    void Setup(std::string_view songName);
    SettingsStore& Store() const;

    PlatformNotification mNotification;
    std::vector<std::string> mNotificationInfo = {
        "[NEW] [SONG] is in da house. Play that LIT song now!",
        "Ting! You got FREE GIFT! Get it NOW or I'll take it",
    };
    bool mIsRegistered = false;
    int mNotifyID = -1;
    SettingsStore* mStore = nullptr;
};
