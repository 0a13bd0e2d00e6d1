// NotificationCenter — the stand-in for the phone's local notifications: channels, notifications scheduled for a
// time (seconds since 1970 UTC) under the id it hands out, and cancelling by id. Once a frame the app polls it;
// a notification that has fallen due goes to the presenter (on a desktop, the system's notification service)
// and leaves the schedule. Without a presenter (tests, the headless demo) a due notification is only logged.
//
// Nothing here outlives the process: a phone keeps its schedule, the stand-in does not.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class NotificationImportance : int32_t { NONE, LOW, DEFAULT, HIGH };

struct NotificationChannel {
    std::string Id;
    std::string Name;
    NotificationImportance Importance = NotificationImportance::DEFAULT;
    std::string Description;
};

// One notification as the game builds it.
struct PlatformNotification {
    std::string Title;
    std::string Text;
    std::string LargeIcon;          // an icon asset's name
    int64_t FireTime = 0;           // seconds since 1970 UTC
};

struct ScheduledNotification {
    int Id = 0;
    std::string ChannelId;
    PlatformNotification Notification;
};

class NotificationCenter {
public:
    // Shows a due notification; false when it could not be shown (the presenter says why, once).
    using Presenter = std::function<bool(const ScheduledNotification&)>;

    static void RegisterNotificationChannel(const NotificationChannel& channel);   // again: replaces it
    // The id of the scheduled notification. A channel that was never registered still schedules, with a warning,
    // as a phone would show it on its default channel.
    static int SendNotification(const PlatformNotification& notification, std::string_view channelId);
    static void CancelNotification(int id);      // an id that is not scheduled cancels nothing

    static std::vector<NotificationChannel> GetChannels();
    static std::vector<ScheduledNotification> GetScheduled();   // in the order they were scheduled

    // Hands every notification due at `nowSeconds` to the presenter, earliest first, and drops it.
    static void Poll(int64_t nowSeconds);
    static void Poll();                          // at the system clock's now
    static int64_t NowSeconds();

    static void SetPresenter(Presenter presenter);   // an empty one puts back the logging default
    static void Reset();                         // no channels, nothing scheduled, ids from 1 (tests)
};
