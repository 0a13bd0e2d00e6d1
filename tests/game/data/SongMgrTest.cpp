/*
 * Checks how SongMgr reads the song catalogue, merges a player's saved state into it, and picks
 * the next or suggested song. Most tests go through the fixture, which turns short rows into JSON
 * and loads that text, so the picks run on records that came through the parser. Config::Remote is
 * shared global state: it supplies defaults while songs are read and the group order when a
 * suggestion is made. Tests therefore set it before the call that uses it, and the fixture resets
 * it afterwards. The final test reads the catalogue in the source tree instead.
 */
#include "game/data/SongMgr.h"

#include <set>
#include <gtest/gtest.h>
#include "common/TestCatalogue.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/data/SongCategory.h"
#include "game/data/SongData.h"

namespace {

class SongMgrTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(7); }
    // Config::Remote outlives the test, so an order or obstacle limit set in one test would
    // otherwise leak into the next. The tuning test, for one, expects the stock ObstacleMax of 10.
    void TearDown() override { Config::Remote = RemoteConfigData{}; }

    // Songs given as (ID, Locked, Completed, Diamond, Tag, Category).
    struct Row { const char* id; bool locked, completed; int diamond; const char* tag; const char* category; };
    void Load(std::initializer_list<Row> rows)
    {
        // Members without a column in Row, such as Name and Score, keep the defaults of SongInfo;
        // SetSongCopiesThePlayersStateOnly relies on Name being empty.
        SongData data;
        for (const Row& r : rows) {
            auto song = std::make_shared<SongInfo>();
            song->ID = r.id;
            song->Locked = r.locked;
            song->Completed = r.completed;
            song->Diamond = r.diamond;
            song->Tag = r.tag;
            song->Category = r.category;
            data.List.push_back(song);
        }
        // An ASSERT in a helper returns from the helper only. A failed load marks the test as
        // failed, but the test's own body carries on.
        ASSERT_TRUE(mSongs.LoadSong(SongData::ToJson(data)));
    }

    // The IDs GetNextSong draws over many calls.
    std::set<std::string> NextSongDraws(int current)
    {
        std::set<std::string> ids;
        // The result is dereferenced unchecked, so a non-empty catalogue must be loaded first.
        // Comparing the full set proves two things at once: each expected song can be drawn, and
        // no other song turned up in 200 tries.
        for (int i = 0; i < 200; ++i) ids.insert(mSongs.GetNextSong(current)->ID);
        return ids;
    }

    SongMgr mSongs;
};

} // namespace

TEST_F(SongMgrTest, ReadsTwoSeparateListsWithDefaultsForMissingMembers)
{
    Config::Remote.Obstacle.Max = 7;              // records made now take the live tuning as their default
    Config::Remote.Obstacle.ThrowDuration = 0.5f;
    ASSERT_TRUE(mSongs.LoadSong(R"({"List":[{"ID":"x","Name":"X","Path":"x","Difficulty":3,"ObstacleMax":4},{"ID":"y"}]})"));
    ASSERT_EQ(mSongs.GetSongs()->size(), 2u);
    // These references point into the manager's own records, so they are used before any further
    // LoadSong.
    const SongInfo& x = *mSongs.GetSong(0);
    const SongInfo& y = *mSongs.GetSong(1);
    EXPECT_EQ(x.Difficulty, 3);
    EXPECT_EQ(x.ObstacleMax, 4);
    EXPECT_EQ(y.Tag, "hidden");
    EXPECT_EQ(y.Category, "all");
    EXPECT_EQ(y.Background, -1);
    EXPECT_EQ(y.ObstacleMax, 7);
    EXPECT_FLOAT_EQ(y.ObstacleThrowDuration, 0.5f);

    // The reference reading is a separate set of records.
    mSongs.GetSong(0)->Locked = true;
    ASSERT_NE(mSongs.GetSongDefaultById("x"), nullptr);
    EXPECT_NE(mSongs.GetSongDefaultById("x"), mSongs.GetSong(0));
    // The lock set through GetSong changed the working record only. The reference record still
    // holds what the catalogue said, here the default of unlocked.
    EXPECT_FALSE(mSongs.GetSongDefaultById("x")->Locked);
    // Unlike GetSongIndexById, which answers 0 for an unknown ID, this lookup answers null, so
    // callers have to check it.
    EXPECT_EQ(mSongs.GetSongDefaultById("nope"), nullptr);
}

TEST_F(SongMgrTest, RefusesTextsThatAreNotACatalogue)
{
    // In order: no text, text that is not JSON, a root that is not an object, an object without
    // List, and a List that is not an array.
    for (const char* text : {"", "not json", "[1,2]", "{}", R"({"List":5})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(mSongs.LoadSong(text));
        // After a refused text GetSongs still gives a list that can be dereferenced, only an empty
        // one, while the single-song getters answer null.
        EXPECT_TRUE(mSongs.GetSongs()->empty());
        EXPECT_EQ(mSongs.GetSong(0), nullptr);
        EXPECT_EQ(mSongs.GetNextSong(0), nullptr);
        EXPECT_EQ(mSongs.GetSuggestSongs(0), nullptr);
        EXPECT_FALSE(mSongs.IsMySong("a"));
    }
    // Nested without end: refused before anything recurses over it.
    EXPECT_FALSE(mSongs.LoadSong(R"({"List":[)" + std::string(100000, '[')));
    // A song that is not an object is skipped; a member of the wrong type keeps its default.
    ASSERT_TRUE(mSongs.LoadSong(R"({"List":[7,{"ID":"ok","Star":"three","Locked":1}]})"));
    // The 7 takes up no position, so "ok" sits at index 0. Its Locked value of 1 is a number
    // rather than a boolean and leaves the song unlocked.
    ASSERT_EQ(mSongs.GetSongs()->size(), 1u);
    EXPECT_EQ(mSongs.GetSong(0)->Star, 0);
    EXPECT_FALSE(mSongs.GetSong(0)->Locked);
}

TEST_F(SongMgrTest, SetSongCopiesThePlayersStateOnly)
{
    Load({{"a", true, false, 10, "new", "all"}});
    // Differs from the loaded song in both kinds of member: Name and Diamond belong to the
    // catalogue and must not be copied, while the lock, score, star, percent and completed values
    // must be.
    SongInfo stored;
    stored.ID = "a";
    stored.Name = "Renamed";
    stored.Diamond = 99;
    stored.Locked = false;
    stored.Score = 5;
    stored.Star = 2;
    stored.Percent = 80;
    stored.Completed = true;
    stored.Tag = "";                              // empty: the catalogue's tag stays
    mSongs.SetSong(0, stored);
    const SongInfo& song = *mSongs.GetSong(0);
    EXPECT_FALSE(song.Locked);
    EXPECT_EQ(song.Score, 5);
    EXPECT_EQ(song.Star, 2);
    EXPECT_EQ(song.Percent, 80);
    EXPECT_TRUE(song.Completed);
    EXPECT_EQ(song.Tag, "new");
    EXPECT_EQ(song.Name, "");
    EXPECT_EQ(song.Diamond, 10);
    stored.Tag = "hidden";
    mSongs.SetSong(0, stored);
    // A tag that is not empty does replace the present one, here "new".
    EXPECT_EQ(mSongs.GetSong(0)->Tag, "hidden");
}

TEST_F(SongMgrTest, UnknownIdsAnswerTheFirstSong)
{
    Load({{"mine", false, false, 0, "hidden", "all,my songs"}, {"cat", false, false, 0, "hidden", "all"}});
    EXPECT_EQ(mSongs.GetSongIndexById("cat"), 1);
    EXPECT_EQ(mSongs.GetSongIndexById("unknown"), 0);
    // Category is a comma-separated list, and "my songs" among its entries marks the song as the
    // player's own.
    EXPECT_TRUE(mSongs.IsMySong("mine"));
    EXPECT_FALSE(mSongs.IsMySong("cat"));
    EXPECT_TRUE(mSongs.IsMySong("unknown"));      // answers for the first song of the list
}

TEST_F(SongMgrTest, NextSongDrawsFromPlayableUnfinishedSongsElseFinishedOnesAndTheFirst)
{
    // Playable and unfinished ones: never the current, a locked or a completed song.
    Load({{"s0", false, true, 0, "", "all"}, {"s1", false, false, 0, "", "all"}, {"s2", true, false, 0, "", "all"},
          {"s3", false, false, 0, "", "all"}});
    // With s1 current, s0 drops out as completed and s2 as locked, which leaves s3.
    EXPECT_EQ(NextSongDraws(1), (std::set<std::string>{"s3"}));
    EXPECT_EQ(NextSongDraws(0), (std::set<std::string>{"s1", "s3"}));

    // Every other playable song completed: those, plus the first song even though it is locked.
    Load({{"f0", true, false, 0, "", "all"}, {"f1", false, false, 0, "", "all"}, {"f2", false, true, 0, "", "all"}});
    // f1 is current and no unfinished playable song remains, so the completed f2 is a candidate
    // and f0 joins it as the first of the list.
    EXPECT_EQ(NextSongDraws(1), (std::set<std::string>{"f0", "f2"}));
    // Only the current song is playable: the first song, whatever it is.
    Load({{"g0", false, false, 0, "", "all"}});
    EXPECT_EQ(NextSongDraws(0), (std::set<std::string>{"g0"}));
}

TEST_F(SongMgrTest, SuggestionFollowsTheGroupOrder)
{
    // One song for each kind the order can name. A locked song with a diamond price counts as
    // "diamond", a locked one without a price as "video", and the "new" tag leads to the "_new"
    // groups. An unlocked, unfinished song is "uncomplete"; "done" fits none of them.
    Load({{"done", false, true, 0, "hidden", "all"},
          {"diamond", true, false, 30, "hidden", "all"},
          {"video", true, false, 0, "hidden", "all"},
          {"video_new", true, false, 0, "NEW", "all"},          // the tag is compared in lower case
          {"diamond_new", true, false, 30, "new", "all"},
          {"open", false, false, 0, "hidden", "all"}});
    struct Case { const char* order; const char* expected; };
    const Case CASES[] = {
        {"video_new,video,diamond_new,diamond,uncomplete", "video_new"},
        {"video,video_new", "video"},
        {"diamond_new,video", "diamond_new"},
        {"diamond", "diamond"},
        {"uncomplete", "open"},
        {"nothing, video_new,video", "video"},                  // names are compared exactly: " video_new" is none
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.order);
        // The songs are loaded once and only the order changes, so GetSuggestSongs has to read the
        // setting on each call. The first name in the order that has a song wins:
        // "diamond_new,video" gives "diamond_new" although a video song exists too.
        Config::Remote.SuggestSong.Order = c.order;
        EXPECT_EQ(mSongs.GetSuggestSongs(0)->ID, c.expected);
    }
}

TEST_F(SongMgrTest, SuggestionWithoutAMatchingGroupIsAnySong)
{
    Load({{"a", false, true, 0, "", "all"}, {"b", false, true, 0, "", "all"}, {"c", false, true, 0, "", "all"}});
    // Three ways to find no group: an empty order, names that mean nothing, and a real group with
    // no song in it, since all three songs are completed.
    for (const char* order : {"", "nothing,else", "uncomplete"}) {
        SCOPED_TRACE(order);
        Config::Remote.SuggestSong.Order = order;
        std::set<std::string> ids;
        for (int i = 0; i < 200; ++i) ids.insert(mSongs.GetSuggestSongs(0)->ID);
        // Song "a" is the current one and is still drawn, so this fallback does not leave out the
        // song just played.
        EXPECT_EQ(ids, (std::set<std::string>{"a", "b", "c"}));
    }
}

TEST_F(SongMgrTest, SuggestionKeepsImportedSongsAsCandidates)
{
    // The exclusion looks for "mysongs" (no blank), which an imported song's "all,my songs" never contains.
    Load({{"imported", true, false, 0, "new", "all,my songs"}, {"cat", true, false, 0, "new", "all"}});
    Config::Remote.SuggestSong.Order = "video_new";
    EXPECT_EQ(mSongs.GetSuggestSongs(0)->ID, "imported");
    Load({{"hidden", true, false, 0, "new", "all,MySongs"}, {"cat", true, false, 0, "new", "all"}});
    // "MySongs" is matched regardless of case and contains no blank, so the first song is excluded
    // and the choice falls to "cat".
    EXPECT_EQ(mSongs.GetSuggestSongs(0)->ID, "cat");
}

TEST_F(SongMgrTest, CountsCompletedSongs)
{
    Load({{"a", false, true, 0, "", "all"}, {"b", false, false, 0, "", "all"}, {"c", true, true, 0, "", "all"}});
    // The locked song "c" counts too; only Completed matters.
    EXPECT_EQ(mSongs.GetCompleteSongCount(), 2);
}

TEST_F(SongMgrTest, PerSongTuningOutsideTheRangeOfTheValueItOverridesKeepsTheDefault)
{
    // One row per member and value. The field reader returns double so that int and float members
    // fit one table, and expected is what the song holds after loading, whether that is the given
    // value or the default.
    struct Case { const char* member; const char* text; double (*field)(const SongInfo&); double expected; bool logged; };
    const auto obstacleMax = [](const SongInfo& s) { return double(s.ObstacleMax); };
    const auto throwDuration = [](const SongInfo& s) { return double(s.ObstacleThrowDuration); };
    const auto alignment = [](const SongInfo& s) { return double(s.BallAlignmentDuration); };
    const auto basket = [](const SongInfo& s) { return double(s.BasketScale); };
    const auto flyMax = [](const SongInfo& s) { return double(s.BallFlyTimeMax); };
    const auto flyRate = [](const SongInfo& s) { return double(s.BallFlyTimeDecreaseRate); };
    // Values on both sides of a limit: an ObstacleMax of 0 is taken while -1 falls back to 10. The
    // 0.35f is widened from float because the comparison is exact, and a plain 0.35 is a different
    // double.
    const Case CASES[] = {
        {"ObstacleMax", "4", obstacleMax, 4, false},
        {"ObstacleMax", "0", obstacleMax, 0, false},
        {"ObstacleMax", "-1", obstacleMax, 10, true},           // copied into Obstacle.Max for the run
        {"ObstacleMax", "101", obstacleMax, 10, true},
        {"ObstacleThrowDuration", "0.5", throwDuration, 0.5, false},
        {"ObstacleThrowDuration", "60", throwDuration, double(0.35f), true},
        {"BallAlignmentDuration", "0.25", alignment, 0.25, false},
        {"BallAlignmentDuration", "-0.5", alignment, 0, true},  // 0: no override
        {"BasketScale", "11", basket, 0, true},
        {"BallFlyTimeMax", "10", flyMax, 10, false},
        {"BallFlyTimeDecreaseRate", "2", flyRate, 0, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.text);
        std::vector<std::string> lines;
        const int sink = Log::AddSink([&lines](LogSeverity, std::string_view line) { lines.emplace_back(line); });
        const bool loaded = mSongs.LoadSong(std::string(R"({"List":[{"ID":"tune","Locked":true,")") + c.member + "\":" + c.text + "}]}");
        // Removed before the first ASSERT, which may leave the test early. The sink refers to the
        // local lines, so it must not stay registered once they are gone.
        Log::RemoveSink(sink);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(c.field(*mSongs.GetSong(0)), c.expected);
        EXPECT_TRUE(mSongs.GetSong(0)->Locked);                 // the rest of the record still reads
        // A refused value is logged once per load, even though a load yields both working and
        // reference records. The ASSERT also guards the lines[0] below.
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            // rfind with position 0 matches only at the start, so this tests the beginning of the
            // line, for example "SongMgr: tune.ObstacleMax = -1 is outside ". The wording of the
            // range after it is left free.
            EXPECT_EQ(lines[0].rfind(std::string("SongMgr: tune.") + c.member + " = " + c.text + " is outside ", 0), 0u) << lines[0];
        }
    }
}

// The catalogue that ships with the game reads whole: every song has its files and a price or a lock that makes
// sense, and both tabs have songs.
TEST(SongMgrShipped, TheShippedCatalogueReadsAndNamesItsFiles)
{
    const std::string folder = std::string(TUMBLEROO_SOURCE_DIR) + "/resources";
    const std::optional<std::string> text = Files::ReadText(folder + "/Songs.json");
    // A source tree without the catalogue skips the test instead of failing it.
    if (!text) GTEST_SKIP() << "resources/Songs.json is not there yet";
    SongMgr songs;
    ASSERT_TRUE(songs.LoadSong(*text));
    ASSERT_FALSE(songs.GetSongs()->empty());
    std::set<std::string> ids;
    bool anyVideo = false, anyDiamond = false, anyUnlocked = false;
    for (const SongInfoPtr& song : *songs.GetSongs()) {
        SCOPED_TRACE(song->ID);
        EXPECT_FALSE(song->ID.empty());
        EXPECT_TRUE(ids.insert(song->ID).second) << "duplicate ID";
        EXPECT_FALSE(song->Name.empty());
        // Path is a bare file name without folder or extension, and the .mp3 and the .bin must
        // share it.
        EXPECT_TRUE(Files::Exists(folder + "/Audios/" + song->Path + ".mp3"));
        EXPECT_TRUE(Files::Exists(folder + "/Audios/" + song->Path + ".bin"));
        EXPECT_GE(song->Difficulty, 0);
        EXPECT_LT(song->Difficulty, 5);
        // A shipped song must not carry the category that marks the player's own songs.
        EXPECT_FALSE(SongCategory::IsMySong(song->Category));
        EXPECT_GE(song->Diamond, 0);
        if (!song->Locked) anyUnlocked = true;
        else (song->Diamond > 0 ? anyDiamond : anyVideo) = true;
    }
    EXPECT_TRUE(anyUnlocked);
    EXPECT_TRUE(anyVideo) << "no song unlocked by a video";
    EXPECT_TRUE(anyDiamond) << "no song sold for diamonds";
}
