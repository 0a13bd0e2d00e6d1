/*
 * Keeps channels and a schedule in one state behind a mutex and gives out what is due when polled.
 * SendNotification appends an entry under a fresh id; Poll takes the due entries out under the
 * lock, sorts them by time and passes them to a copy of the presenter once the lock is released.
 * An entry leaves the schedule before it is presented, so a presenter that returns false does not
 * get it again.
 */
#include "platform/notifications/NotificationCenter.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include "engine/Log.h"

namespace {
struct State {
    std::mutex lock;              // scheduling is main-thread work, but a phone's package may be called from any
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    // Counts upward and does not reuse the id of a cancelled or shown notification; Reset sets it
    // back to 1.
    int nextId = 1;
    NotificationCenter::Presenter presenter;
};

State& Center()
{
    static State state;
    return state;
}
} // namespace

void NotificationCenter::RegisterNotificationChannel(const NotificationChannel& channel)
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    const auto found = std::find_if(s.channels.begin(), s.channels.end(),
                                    [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    // Overwriting in place keeps the channel's position in the list.
    if (found != s.channels.end()) *found = channel;
    else s.channels.push_back(channel);
}

int NotificationCenter::SendNotification(const PlatformNotification& notification, std::string_view channelId)
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                   [&](const NotificationChannel& c) { return c.Id == channelId; });
    if (!known) Log::Warning("NotificationCenter: no channel \"", channelId, "\" was registered; scheduling anyway");
    const int id = s.nextId++;
    s.scheduled.push_back({id, std::string(channelId), notification});
    Log::Info("NotificationCenter: scheduled #", id, " \"", notification.Title, "\" at ", notification.FireTime);
    return id;
}

void NotificationCenter::CancelNotification(int id)
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    const auto removed = std::remove_if(s.scheduled.begin(), s.scheduled.end(),
                                        [id](const ScheduledNotification& n) { return n.Id == id; });
    // Tested before the erase, which invalidates the iterator. When no id matches, removed is the
    // end, nothing is logged and the erase covers an empty range.
    if (removed != s.scheduled.end()) Log::Info("NotificationCenter: cancelled #", id);
    s.scheduled.erase(removed, s.scheduled.end());
}

std::vector<NotificationChannel> NotificationCenter::GetChannels()
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    return s.channels;
}

std::vector<ScheduledNotification> NotificationCenter::GetScheduled()
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    return s.scheduled;
}

void NotificationCenter::Poll(int64_t nowSeconds)
{
    State& s = Center();
    std::vector<ScheduledNotification> due;
    Presenter presenter;
    {
        std::lock_guard guard(s.lock);
        // The usual frame: nothing due, and nothing allocated to find that out.
        if (std::none_of(s.scheduled.begin(), s.scheduled.end(),
                         [nowSeconds](const ScheduledNotification& n) { return n.Notification.FireTime <= nowSeconds; }))
            return;
        // Stable, so the entries that stay keep their scheduling order for GetScheduled. At 100,
        // fire times 120, 90, 100, 80 split into 120, which stays, and 90, 100, 80, which are due;
        // a time equal to now is due.
        const auto keep = std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                                                [nowSeconds](const ScheduledNotification& n) { return n.Notification.FireTime > nowSeconds; });
        due.assign(keep, s.scheduled.end());
        s.scheduled.erase(keep, s.scheduled.end());
        // A copy, so a presenter that calls SetPresenter does not replace the function while it is
        // running.
        presenter = s.presenter;
    }
    // Puts 90, 100, 80 into the order 80, 90, 100; entries with equal times go out in the order
    // they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        return a.Notification.FireTime < b.Notification.FireTime;
    });
    // The presenter runs outside the lock: it may take a while, and it may schedule.
    for (const ScheduledNotification& n : due) {
        // Whatever the presenter schedules joins the schedule, not this batch, so even an entry
        // already due waits for the next Poll. Cancelling an id from this batch no longer has an
        // effect.
        if (presenter) presenter(n);
        else Log::Info("NotificationCenter: due #", n.Id, " \"", n.Notification.Title, "\": ", n.Notification.Text);
    }
}

void NotificationCenter::Poll() { Poll(NowSeconds()); }

int64_t NotificationCenter::NowSeconds()
{
    // Fire times are calendar times, so this reads the system clock and not a steady one; setting
    // the clock forward makes notifications due sooner.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void NotificationCenter::SetPresenter(Presenter presenter)
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    s.presenter = std::move(presenter);
}

// The presenter stays installed; passing an empty one to SetPresenter removes it.
void NotificationCenter::Reset()
{
    State& s = Center();
    std::lock_guard guard(s.lock);
    s.channels.clear();
    s.scheduled.clear();
    s.nextId = 1;
}
