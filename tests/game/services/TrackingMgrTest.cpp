/*
 * Follows tracking calls through to the events they produce. The first fixture calls the tracker
 * directly and reads event names per output; the second plays a real session and parses the JSON
 * lines the pipe wrote. Both place a UserPropertiesTracker on a store, which keeps counters such
 * as "session" and "song_start" between runs. A last test asks for a song's unlock kind using a
 * small catalogue of its own.
 */
#include "game/services/TrackingMgr.h"

#include "game/data/SongMgr.h"
#include "game/services/AnalyticsFixture.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/session/GameMgr.h"
#include "game/session/SessionFixture.h"

class TrackingMgrTest : public AnalyticsFixture {
protected:
    void SetUp() override
    {
        AnalyticsFixture::SetUp();
        ASSERT_TRUE(mStore.Open(mDir.File("settings.db")));
        PlaceTracker();
    }
    void TearDown() override
    {
        // The placed tracker works on mStore through a pointer, so the scene goes before the store
        // is closed.
        SceneManager::UnloadAll();
        mStore.Close();
        AnalyticsFixture::TearDown();
    }
    void PlaceTracker()
    {
        SceneManager::Active().CreateGameObject("StartUp")->AddComponent<UserPropertiesTracker>()->UseStore(&mStore);
    }
    // The next run of the app: the store kept, the funnel's state new.
    void Restart()
    {
        SceneManager::UnloadAll();
        SceneManager::LoadScene("Analytics");
        PlaceTracker();
    }
    std::vector<std::string> Funnel() const
    {
        std::vector<std::string> names = Names("engine");
        // rfind with position 0 matches at the start of the name alone, so this drops names that
        // merely contain the prefix further on.
        std::erase_if(names, [](const std::string& name) { return name.rfind("first_session_", 0) != 0; });
        return names;
    }

    SettingsStore mStore;
};

TEST_F(TrackingMgrTest, TheFunnelCountsEachStepToNineInTheFirstSessionOnly)
{
    {
        TrackingMgr tracking;
        // Ten calls here and one after START_GAME make 11 counted deaths, yet events stop at
        // first_session_dead_9. Counting goes on past the limit; reporting does not.
        for (int i = 0; i < 10; ++i) tracking.Track1st(TrackingMgr::DEAD);
        tracking.Track1st(TrackingMgr::START_GAME);
        tracking.Track1st(TrackingMgr::DEAD);
        EXPECT_TRUE(tracking.IsFirstSession());
        EXPECT_EQ(tracking.GetStepCount(TrackingMgr::DEAD), 11);
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 9; ++n) expected.push_back("first_session_dead_" + std::to_string(n));
    // START_GAME has its own count, so it is reported as 1 although deaths have already passed
    // nine.
    expected.push_back("first_session_start_game_1");
    EXPECT_EQ(Funnel(), expected);
    EXPECT_EQ(Names("cloud"), expected);
    EXPECT_EQ(Names("social"), expected);
    EXPECT_EQ(mStore.GetInt("session"), 1);

    Restart();
    // A new object stands for a new process: what it knows of earlier runs comes from the store,
    // where "session" rises from 1 to 2 and the funnel closes.
    TrackingMgr nextRun;
    nextRun.Track1st(TrackingMgr::HEADPHONE);
    nextRun.Track1st(TrackingMgr::DEAD);
    EXPECT_FALSE(nextRun.IsFirstSession());
    EXPECT_EQ(mStore.GetInt("session"), 2);
    EXPECT_EQ(Funnel(), expected);                                // nothing more
}

class TrackingMgrSessionTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        AnalyticsPipeOptions options;
        options.folder = mFiles.Path();
        ASSERT_TRUE(AnalyticsPipe::Shared().Start(options));
        CloudAnalytics::SetAnalyticsCollectionEnabled(true);
        CloudServicesManager::Instance()->isAnalyticInitSuccess = true;
        mScene->CreateGameObject("StartUp")->AddComponent<UserPropertiesTracker>()->UseStore(&mStore);
        mGame->SetTracking(&mTracking);
    }
    void TearDown() override
    {
        SessionFixture::TearDown();
        // Stopped after the session is torn down, so the pipe is still running while the session's
        // objects go away.
        AnalyticsPipe::Shared().Stop();
        CloudAnalytics::SetAnalyticsCollectionEnabled(false);
    }
    std::vector<nlohmann::ordered_json> Events() const
    {
        // Events may still be on their way to the file; reading before they are written would miss
        // the latest.
        AnalyticsPipe::Shared().WaitWritten();
        std::vector<nlohmann::ordered_json> events;
        // Each line is one JSON object. The ordered type keeps keys as written, which the
        // comparison of dumped text in the test below relies on.
        for (const std::string& line : JsonLinesFile::ReadLines(mFiles.File("engine.jsonl")))
            events.push_back(nlohmann::ordered_json::parse(line));
        return events;
    }

    TempDir mFiles;
    TrackingMgr mTracking;
};

TEST_F(TrackingMgrSessionTest, ARunReportsItsSongEventsWithTheRunsFigures)
{
    Song(SONG).Locked = true;                                      // the player's copy; the catalogue's stays open
    // The unlock kind comes from this entry: locked with a price of 0 gives "Ad" in the song_start
    // event.
    mSongs->SongListDefault->at(SONG)->Locked = true;
    mSongs->SongListDefault->at(SONG)->Diamond = 0;
    mGame->SetSongLocation("Main Menu");
    StartPlaying(SONG);
    Frames(30);
    mGame->GiveUp();
    Frames(3);

    std::vector<nlohmann::ordered_json> events = Events();
    // Button clicks are removed because the checks below expect song_start and song_ap at
    // positions 0 and 1.
    std::erase_if(events, [](const auto& e) { return e["name"] == "button_click"; });
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "song_start");
    EXPECT_EQ(events[0]["parameters"].dump(), R"({"name":"Song","level":0,"unlock":"Ad","screen":"Main Menu","type":"None"})");
    EXPECT_EQ(events[1]["name"], "song_ap");
    EXPECT_TRUE(events[1]["parameters"]["loading_time"].is_number_integer());      // whole seconds
    // Searched by name, since its position among the later events is not fixed.
    const auto fail = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["name"] == "song_fail"; });
    ASSERT_NE(fail, events.end());
    const auto& p = (*fail)["parameters"];
    // The fraction is cut to whole percent, not rounded: 0.439 would be reported as 43.
    EXPECT_EQ(p["process"], static_cast<int>(mGame->GetPercentCompleted() * 100));
    EXPECT_EQ(p["playTime"], static_cast<int>(mGame->GetPlayTime()));
    EXPECT_EQ(p["life_decrease"], mGame->GetLifeDecrease());
    EXPECT_EQ(p["type"], "None");
    // The same start that sent the event also raised the stored counter.
    EXPECT_EQ(mStore.GetInt("song_start"), 1);
}

TEST(TrackingMgrUnlock, TheCatalogueEntryDecidesHowASongIsUnlocked)
{
    SceneManager::UnloadAll();
    SceneManager::LoadScene("Unlock");
    SongMgr* songs = SceneManager::Active().CreateGameObject("Data")->AddComponent<SongMgr>();
    ASSERT_TRUE(songs->LoadSong(R"({"List":[
        {"ID":"open","Name":"Open","Locked":false,"Diamond":30},
        {"ID":"paid","Name":"Paid","Locked":true,"Diamond":30},
        {"ID":"video","Name":"Video","Locked":true,"Diamond":0}]})"));
    GameMgr game;
    game.SongMgr = songs;
    TrackingMgr tracking;
    tracking.SetGame(&game);
    struct Case { const char* id; const char* unlock; };
    // The lock is decided before the price: "open" costs 30 but is unlocked, so it gives
    // "Default". Of the locked ones, 30 gives "Diamond" and 0 gives "Ad". "mine" is not in the
    // catalogue and counts as the player's own song.
    for (const Case& c : {Case{"open", "Default"}, Case{"paid", "Diamond"}, Case{"video", "Ad"}, Case{"mine", "MySong"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tracking.TrackingGetSongUnlock(c.id), c.unlock);
    }
    SceneManager::UnloadAll();
}
