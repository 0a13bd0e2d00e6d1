/*
 * Runs the menu's notification component against a fake clock and a fixed text choice, then
 * inspects what NotificationCenter holds. The fixture gives the component a settings store, a time
 * source and a picker, and the tests call AddNotification as a menu start would. The id of the
 * pending invitation lives in the store under "NotifyID", which is how a later visit finds the one
 * to replace. NotificationCenter is shared by the whole process, so it is reset around each test
 * and between table cases.
 */
#include "game/services/LocalNotification.h"

#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "engine/SettingsStore.h"

namespace {

constexpr int64_t DAY = 24 * 60 * 60;
constexpr int64_t MONDAY = 1798761600;     // some moment, in seconds since 1970

// Owns the store and the clock that the component is pointed at. Make hands out a component that
// borrows both, so it must not be used once the fixture is gone.
class LocalNotificationTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        NotificationCenter::Reset();
        ASSERT_TRUE(mStore.Open(":memory:"));
        SceneManager::LoadScene("Main");
    }
    void TearDown() override
    {
        NotificationCenter::Reset();
        EngineFixture::TearDown();
    }
    // The main menu's component, as a run of the game makes it.
    LocalNotification* Make(size_t pick = 0)
    {
        LocalNotification* n = SceneManager::Active().CreateGameObject("MainMenu")->AddComponent<LocalNotification>();
        n->SetSettingsStore(&mStore);
        // Reads mNow when it is called, not when Make runs, so a test can move the clock after the
        // component exists.
        n->NowSeconds = [this] { return mNow; };
        // Holds its own copy of pick because the callback outlives this call. The argument it
        // receives is ignored, so the choice stays the same however many texts there are.
        n->PickText = [pick](size_t) { return pick; };
        return n;
    }

    SettingsStore mStore;
    int64_t mNow = MONDAY;
};

} // namespace

TEST_F(LocalNotificationTest, TheChosenTextNamesTheSongOnTheGameChannel)
{
    struct Case { const char* name; size_t pick; const char* song; const char* text; };
    // In the second row the song name itself contains "[SONG]". Replacing until no placeholder is
    // left would never finish, so the row pins a single substitution whose result is not scanned
    // again.
    const Case CASES[] = {
        {"song text", 0, "Meadow Jig", "[NEW] Meadow Jig is in da house. Play that LIT song now!"},
        {"a name holding the placeholder is put in once", 0, "[SONG] Remix", "[NEW] [SONG] Remix is in da house. Play that LIT song now!"},
        {"no song suggested", 0, "", "[NEW]  is in da house. Play that LIT song now!"},
        {"gift text ignores the song", 1, "Meadow Jig", "Ting! You got FREE GIFT! Get it NOW or I'll take it"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Clears the notification left by the previous case, so the size of 1 below counts this
        // case's alone. The store is not cleared, so the previous "NotifyID" is still there.
        NotificationCenter::Reset();
        Make(c.pick)->AddNotification(c.song);
        const std::vector<ScheduledNotification> scheduled = NotificationCenter::GetScheduled();
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_EQ(scheduled[0].ChannelId, "tumbleroo");
        EXPECT_EQ(scheduled[0].Notification.Title, "Music time!!!");
        EXPECT_EQ(scheduled[0].Notification.Text, c.text);
        EXPECT_EQ(scheduled[0].Notification.LargeIcon, "icon_notification");
        EXPECT_EQ(scheduled[0].Notification.FireTime, MONDAY + DAY);
    }
    const std::vector<NotificationChannel> channels = NotificationCenter::GetChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].Id, "tumbleroo");
    EXPECT_EQ(channels[0].Name, "Default Channel");
    EXPECT_EQ(channels[0].Importance, NotificationImportance::HIGH);
    EXPECT_EQ(channels[0].Description, "Generic notifications");
}

TEST_F(LocalNotificationTest, EachVisitMovesTheOnePendingInvitationToADayLater)
{
    // `others` notifications of somebody else are scheduled first; "NotifyID" starts as `stored` (an index into
    // them, or an id of nobody's); then the menu starts at each of `visits`.
    struct Case {
        const char* name;
        int others;
        std::optional<int> storedOther;      // "NotifyID" names that one of the others
        std::optional<int> storedId;         // or this id
        std::vector<int64_t> visits;
        int othersLeft;
    };
    // In the fourth row storedOther 1 picks the second of two foreign notifications. The visit
    // cancels it as if it were its own earlier invitation, which leaves 1 of the 2.
    const Case CASES[] = {
        {"first visit ever", 0, {}, {}, {MONDAY}, 0},
        {"twice in one run", 0, {}, {}, {MONDAY, MONDAY + 3600}, 0},
        {"three times, others untouched", 2, {}, {}, {MONDAY, MONDAY + 60, MONDAY + 7200}, 2},
        {"an earlier run's invitation is replaced", 2, 1, {}, {MONDAY}, 1},
        {"a stored id nobody holds cancels nothing", 2, {}, 77, {MONDAY}, 2},
        {"-1 cancels nothing", 1, {}, -1, {MONDAY, MONDAY + 5}, 1},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        NotificationCenter::Reset();
        // Without this the id saved by the previous case would remain, and "first visit ever"
        // would not start from an empty store.
        mStore.DeleteAll();
        std::vector<int> otherIds;
        for (int i = 0; i < c.others; ++i)
            otherIds.push_back(NotificationCenter::SendNotification({"other", "text", "", MONDAY + 10 * DAY}, "tumbleroo"));
        // Ids are known only after sending, so the table holds an index that is turned into an id
        // here. It is written before Make, as if an earlier run had left it.
        if (c.storedOther) mStore.SetInt("NotifyID", otherIds[*c.storedOther]);
        if (c.storedId) mStore.SetInt("NotifyID", *c.storedId);

        // One component serves all visits of a case, so they count as visits within a single run.
        LocalNotification* n = Make();
        for (int64_t visit : c.visits) {
            mNow = visit;
            n->AddNotification("Meadow Jig");
        }

        const std::vector<ScheduledNotification> scheduled = NotificationCenter::GetScheduled();
        int ours = 0, others = 0;
        for (const ScheduledNotification& s : scheduled) {
            // Tells the invitation from the foreign ones by title; those were sent above with the
            // title "other".
            if (s.Notification.Title != "Music time!!!") {
                ++others;
                continue;
            }
            ++ours;
            EXPECT_EQ(s.Id, n->GetNotifyID());
            // Only the last visit counts: for visits at +0, +60 and +7200 seconds the invitation
            // must fire at MONDAY + 7200 + 86400.
            EXPECT_EQ(s.Notification.FireTime, c.visits.back() + DAY);
        }
        EXPECT_EQ(ours, 1);
        EXPECT_EQ(others, c.othersLeft);
        // The saved id must be that of the invitation now pending, or the next run could not
        // cancel it.
        EXPECT_EQ(mStore.GetInt("NotifyID", -1), n->GetNotifyID());
    }
}

TEST_F(LocalNotificationTest, AnInvitationDueWhileTheGameRunsIsShownOnce)
{
    std::vector<std::string> shown;
    NotificationCenter::SetPresenter([&](const ScheduledNotification& s) {
        shown.push_back(s.Notification.Text);
        return true;
    });
    Make(1)->AddNotification("Meadow Jig");
    // The fire time is inclusive: one second before it nothing appears, at the exact second the
    // text is shown, and a second later it is not shown again.
    NotificationCenter::Poll(MONDAY + DAY - 1);
    EXPECT_TRUE(shown.empty());
    NotificationCenter::Poll(MONDAY + DAY);
    NotificationCenter::Poll(MONDAY + DAY + 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ting! You got FREE GIFT! Get it NOW or I'll take it"}));
    EXPECT_TRUE(NotificationCenter::GetScheduled().empty());
    // The presenter refers to the local vector, so it is removed before that vector goes out of
    // scope.
    NotificationCenter::SetPresenter({});
}
