/*
 * Builds the reminder and hands it to the platform, with the id as the only state carried between
 * runs. AddNotification lets Setup go first: it replaces the whole notification, with a fire time
 * of 0, and loads the stored id. The fire time must therefore be set after it, and the cancel
 * needs the id it loaded.
 */
#include "game/services/LocalNotification.h"

#include <random>
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace {
// Its own draws: the text of a reminder must not move the game's random sequence.
size_t PickUniform(size_t count)
{
    static std::minstd_rand generator{std::random_device{}()};
    // Both bounds are inclusive, hence count - 1; a count of 0 would wrap round, so the list must
    // hold at least one text.
    return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a song name that contains the placeholder is
    // not expanded again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

void LocalNotification::AddNotification(std::string_view songName)
{
    Setup(songName);
    Log::Info("NotificationsMgr AddNewNotification");
    const int64_t now = NowSeconds ? NowSeconds() : NotificationCenter::NowSeconds();
    mNotification.FireTime = now + FIRE_DELAY_SECONDS;
    // At most one invitation waits: the last visit's moves to a day after this one.
    NotificationCenter::CancelNotification(mNotifyID);
    mNotifyID = NotificationCenter::SendNotification(mNotification, CHANNEL_ID);
    Store().SetInt(KEY_NOTIFY_ID, mNotifyID);
}

void LocalNotification::Setup(std::string_view songName)
{
    Log::Info("NotificationsMgr Setup");
    if (!mIsRegistered) {
        NotificationCenter::RegisterNotificationChannel({std::string(CHANNEL_ID), std::string(CHANNEL_NAME),
                                                         NotificationImportance::HIGH, std::string(CHANNEL_DESCRIPTION)});
        mIsRegistered = true;
    }
    const size_t count = mNotificationInfo.size();
    const size_t pick = PickText ? PickText(count) : PickUniform(count);
    std::string text = mNotificationInfo[pick < count ? pick : 0];
    if (text.find(SONG_PLACEHOLDER) != std::string::npos) text = ReplaceAll(std::move(text), SONG_PLACEHOLDER, songName);
    mNotification = PlatformNotification{std::string(TITLE), std::move(text), std::string(LARGE_ICON), 0};
    // With no stored id mNotifyID keeps its value, -1 in a fresh object, and the cancel receives
    // that.
    if (Store().HasKey(KEY_NOTIFY_ID)) mNotifyID = Store().GetInt(KEY_NOTIFY_ID, mNotifyID);
}

SettingsStore& LocalNotification::Store() const { return mStore ? *mStore : SettingsStore::Default(); }
