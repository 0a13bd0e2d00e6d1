/*
 * Schedules notifications through NotificationCenter and moves time forward by passing chosen
 * values to Poll, so nothing depends on the real clock. The presenter records what is shown, and
 * GetScheduled tells what still waits.
 */
#include "platform/notifications/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationCenter::Reset(); }
    void TearDown() override
    {
        // The presenter refers to local variables of the test body, which are gone by now, so it
        // must not stay installed.
        NotificationCenter::SetPresenter({});
        NotificationCenter::Reset();
    }
    static int Schedule(const char* text, int64_t at) { return NotificationCenter::SendNotification({"title", text, "", at}, "c"); }
};

} // namespace

TEST_F(NotificationCenterTest, DueNotificationsShowEarliestFirstAndLeaveTheSchedule)
{
    std::vector<std::string> shown;
    NotificationCenter::SetPresenter([&](const ScheduledNotification& n) {
        shown.push_back(n.Notification.Text);
        // A presenter may schedule (a follow-up reminder): the center is not held while it runs.
        if (n.Notification.Text == "b") Schedule("follow-up", 500);
        return true;
    });
    Schedule("late", 300);
    Schedule("b", 200);
    Schedule("a", 100);
    const int cancelled = Schedule("cancelled", 150);
    NotificationCenter::CancelNotification(cancelled);
    NotificationCenter::CancelNotification(cancelled);        // a second time: nothing left to cancel

    NotificationCenter::Poll(99);
    EXPECT_TRUE(shown.empty());
    // At 250 the entries for 100 and 200 are due, although they were added in the opposite order.
    // The follow-up added meanwhile is for 500 and has to wait.
    NotificationCenter::Poll(250);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> left;
    for (const ScheduledNotification& n : NotificationCenter::GetScheduled()) left.push_back(n.Notification.Text);
    EXPECT_EQ(left, (std::vector<std::string>{"late", "follow-up"}));
    NotificationCenter::Poll(1000);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "late", "follow-up"}));
    EXPECT_TRUE(NotificationCenter::GetScheduled().empty());
}
