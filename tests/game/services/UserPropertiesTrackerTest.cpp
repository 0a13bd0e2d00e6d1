/*
 * Checks the counters and times that are kept in the settings store and sent as user properties. A
 * test makes a tracker, feeds it game events or pause signals, then compares the store with the
 * list of properties sent. Restart unloads the scene and reopens the same file, so what carries
 * over has passed through the store. Time comes from a clock the tests move by hand, which makes
 * measured spans exact.
 */
#include "game/services/UserPropertiesTracker.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/services/AnalyticsFixture.h"

namespace {

// Shared by the tests in this file and not reset between them, so expectations must rest on
// differences and not on the absolute moment.
UserPropertiesTracker::DateTime sNow{std::chrono::hours(24 * 365 * 50)};
UserPropertiesTracker::DateTime Now() { return sNow; }

} // namespace

class UserPropertiesTrackerTest : public AnalyticsFixture {
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        ASSERT_TRUE(mStore.Open(mDir.File("settings.db")));
    }
    void TearDown() override
    {
        SceneManager::UnloadAll();                 // the tracker's last words go to the store first
        mStore.Close();
        AnalyticsFixture::TearDown();
    }
    // A tracker as the app places it; the first one made is the one recorded.
    UserPropertiesTracker& MakeTracker()
    {
        UserPropertiesTracker* tracker = SceneManager::Active().CreateGameObject("StartUp")->AddComponent<UserPropertiesTracker>();
        // Store and clock are set right after creation, before a test calls anything that counts
        // or measures.
        tracker->UseStore(&mStore);
        tracker->SetClock(&Now);
        return *tracker;
    }
    void Restart()
    {
        // Unloading comes first, while the store is still open, so that a tracker's final writes
        // land in the file that is reopened below.
        SceneManager::UnloadAll();
        mStore.Close();
        ASSERT_TRUE(mStore.Open(mDir.File("settings.db")));
        SceneManager::LoadScene("Analytics");
    }

    SettingsStore mStore;
};

TEST_F(UserPropertiesTrackerTest, CountersAndPlayTimeCarryOnAcrossARestart)
{
    {
        UserPropertiesTracker& tracker = MakeTracker();
        tracker.AddSongStart();
        tracker.AddSongStart();
        tracker.AddPlayTimePass(10.0f);
        tracker.AddPlayTimePass(2.5f);
        tracker.AddSongEnd();
        tracker.AddInterstitialShowCount();
    }
    Restart();
    UserPropertiesTracker& tracker = MakeTracker();
    // The time played in this run begins at zero even though the store already holds 12.5 seconds.
    EXPECT_EQ(tracker.GetPlayTimePassed(), 0.0f);
    tracker.AddSongStart();                                       // the played time starts again
    tracker.AddPlayTimePass(1.5f);
    tracker.AddSongEnd();
    tracker.AddInterstitialShowCount();

    EXPECT_EQ(mStore.GetInt("song_start"), 3);
    EXPECT_EQ(mStore.GetInt("song_end"), 2);
    EXPECT_EQ(mStore.GetInt("fullads_show"), 2);
    // 10 + 2.5 from the first run and 1.5 from the second: the stored total grows while the run's
    // own figure restarts.
    EXPECT_FLOAT_EQ(mStore.GetFloat("play_time"), 14.0f);
    const std::vector<std::string> properties = Properties();
    // Properties of both runs are in the list, so the last four are taken. No entry stands between
    // song_start and song_end, so adding play time sends nothing by itself; play_time follows the
    // song's end.
    const std::vector<std::string> lastRun(properties.end() - 4, properties.end());
    EXPECT_EQ(lastRun, (std::vector<std::string>{"song_start=3", "song_end=2", "play_time=14", "fullads_show=2"}));
}

TEST_F(UserPropertiesTrackerTest, AliasesSendUnderTheirPropertyAndUnknownKeysAreRefused)
{
    UserPropertiesTracker& tracker = MakeTracker();
    struct Case { const char* key; bool tracked; const char* sent; };
    const Case CASES[] = {
        {"ccol", true, "song_end=5"}, {"cown", true, "song_start=5"}, {"scol", true, "total_time=5"},
        {"sown", true, "play_time=5"}, {"ab", true, "ab=5"}, {"coins", false, ""}, {"", false, ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> errors;
        // The sink writes into this iteration's vector and is removed right after the call, before
        // that vector is destroyed.
        const int sink = Log::AddSink([&](LogSeverity s, std::string_view line) { if (s == LogSeverity::ERROR) errors.emplace_back(line); });
        // The list grows from case to case, so a send is recognised by the growth of one and a
        // refusal by no growth.
        const size_t before = Properties().size();
        EXPECT_EQ(tracker.SetProperty(c.key, 5), c.tracked);
        Log::RemoveSink(sink);
        const std::vector<std::string> properties = Properties();
        if (c.tracked) {
            ASSERT_EQ(properties.size(), before + 1);
            EXPECT_EQ(properties.back(), c.sent);
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(properties.size(), before);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "StartUp you are not init for this key, and it not be tracked!");
        }
    }
    EXPECT_FALSE(mStore.HasKey("ccol"));                          // a property set by hand is not a counter
}

TEST_F(UserPropertiesTrackerTest, TheFirstPauseStartsMeasuringAndLaterPausesAddTheTimeAway)
{
    // Stored before the tracker exists, as the total of earlier runs.
    mStore.SetFloat("total_time", 100.0f);
    UserPropertiesTracker& tracker = MakeTracker();
    tracker.OnApplicationPause(true);                             // nothing measured yet
    sNow += std::chrono::seconds(30);
    // A second pause with no resume between them adds the 30 seconds since the first: 100 becomes
    // 130.
    tracker.OnApplicationPause(true);
    sNow += std::chrono::seconds(600);                            // in the background: not counted
    // Coming back moves the start of measuring to now, which is what keeps the 600 seconds out of
    // the total.
    tracker.OnApplicationPause(false);
    sNow += std::chrono::seconds(12);
    // Quitting closes the open span like a pause does: 130 + 12 = 142, both sent and stored.
    tracker.OnApplicationQuit();
    EXPECT_EQ(Properties(), (std::vector<std::string>{"total_time=100", "total_time=130", "total_time=142"}));
    EXPECT_FLOAT_EQ(mStore.GetFloat("total_time"), 142.0f);
}

TEST_F(UserPropertiesTrackerTest, ASecondTrackerDestroysItselfAndTheAccessorSaysWhenNoneIsPlaced)
{
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogSeverity s, std::string_view line) { if (s == LogSeverity::ERROR) errors.emplace_back(line); });
    // Asked before a tracker is placed, the accessor returns null and logs one error, so callers
    // must be ready for null.
    EXPECT_EQ(UserPropertiesTracker::Instance(), nullptr);
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, std::vector<std::string>{"InterstitialManager instance is null, is this an error?"});

    UserPropertiesTracker& first = MakeTracker();
    // The returned reference is not kept, because the second tracker does not stay; the accessor
    // must go on naming the first.
    MakeTracker();
    EXPECT_EQ(UserPropertiesTracker::Instance(), &first);
}
