#include "game/data/ProfileMgr.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include "common/PipeReports.h"
#include "common/TempDir.h"
#include "common/TestCatalogue.h"
#include "engine/FrameDriver.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "game/config/Init.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"

namespace {

// One run of the game's data side: a catalogue, a ball list and the profile over a settings store. Making a new
// Session over the same store is a restart.
struct Session {
    SongMgr songs;
    ShopMgr shop;
    ProfileMgr profile;

    explicit Session(SettingsStore& store, const char* catalogue = TestCatalogue::SONGS, bool init = true)
    {
        profile.SongMgr = &songs;
        profile.ShopMgr = &shop;
        profile.SetSettingsStore(&store);
        songs.LoadSong(catalogue);
        if (init) profile.Init();
    }
};

std::vector<std::string> Ids(const SongInfoList& songs)
{
    std::vector<std::string> ids;
    for (const SongInfoPtr& song : songs) ids.push_back(song->ID);
    return ids;
}

SongInfoPtr ImportedSong(const std::string& id)
{
    auto song = std::make_shared<SongInfo>();
    song->ID = id;
    song->Name = id;
    song->Path = "file:///music/" + id;
    song->Category = "all,my songs";
    return song;
}

class ProfileMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mStore.Open(mDir.File("settings.db"))); }

    std::unique_ptr<Session> Restart(const char* catalogue = TestCatalogue::SONGS)
    {
        return std::make_unique<Session>(mStore, catalogue);
    }
    Profiles Stored() const
    {
        bool clean = true;
        std::optional<Profiles> profiles = Profiles::FromJson(mStore.GetString(ProfileMgr::KEY_PROFILES), clean);
        EXPECT_TRUE(profiles && clean);
        return profiles ? *profiles : Profiles{};
    }

    TestCatalogue::AssetsFolder mAssets;
    TempDir mDir;
    SettingsStore mStore;
};

} // namespace

TEST_F(ProfileMgrTest, FirstStartStoresTheDefaultProfileAndSharesTheCatalogueLists)
{
    auto s = Restart();
    ASSERT_TRUE(mStore.HasKey("profiles"));
    const Profiles stored = Stored();
    EXPECT_EQ(stored.BallID, "normal");
    EXPECT_TRUE(stored.FirstLaunch);
    EXPECT_TRUE(stored.ImportSongFree);
    EXPECT_EQ(stored.RateForUsSongCount, 2);
    EXPECT_EQ(stored.Diamond, 0);
    ASSERT_TRUE(stored.Songs && stored.ShopBalls);
    EXPECT_EQ(Ids(*stored.Songs), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(stored.ShopBalls->size(), 3u);
    // One list object each, shared: a change through the profile is seen by the catalogues.
    EXPECT_EQ(s->profile.GetProfiles().Songs, s->songs.GetSongs());
    EXPECT_EQ(s->profile.GetProfiles().ShopBalls, s->shop.GetBalls());
    s->profile.UnlockSong(1);
    EXPECT_FALSE(s->songs.GetSong(1)->Locked);
    s->profile.UnlockShopBall(2);
    EXPECT_FALSE(s->shop.GetBall("blue")->Locked);
    s->profile.AddSong(ImportedSong("mine"));
    EXPECT_EQ(s->songs.GetSong(0)->ID, "mine");
}

TEST_F(ProfileMgrTest, EveryPropertySetterSavesAndSurvivesARestart)
{
    struct Case {
        const char* name;
        std::function<void(ProfileMgr&)> set;
        std::function<bool(const ProfileMgr&)> check;
    };
    const Case CASES[] = {
        {"FirstLaunch", [](ProfileMgr& p) { p.SetFirstLaunch(false); }, [](const ProfileMgr& p) { return !p.FirstLaunch(); }},
        {"ImportSongFree", [](ProfileMgr& p) { p.SetImportSongFree(false); }, [](const ProfileMgr& p) { return !p.ImportSongFree(); }},
        {"ImportSongCount", [](ProfileMgr& p) { p.SetImportSongCount(3); }, [](const ProfileMgr& p) { return p.ImportSongCount() == 3; }},
        {"LuckyEventStartSongCount", [](ProfileMgr& p) { p.SetLuckyEventStartSongCount(4); }, [](const ProfileMgr& p) { return p.LuckyEventStartSongCount() == 4; }},
        {"LuckyEventImportSongCount", [](ProfileMgr& p) { p.SetLuckyEventImportSongCount(5); }, [](const ProfileMgr& p) { return p.LuckyEventImportSongCount() == 5; }},
        {"LuckyEventShow", [](ProfileMgr& p) { p.SetLuckyEventShow(6); }, [](const ProfileMgr& p) { return p.LuckyEventShow() == 6; }},
        {"LuckyEventClick", [](ProfileMgr& p) { p.SetLuckyEventClick(7); }, [](const ProfileMgr& p) { return p.LuckyEventClick() == 7; }},
        {"ChallengeTime", [](ProfileMgr& p) { p.SetChallengeTime(1700000000); }, [](const ProfileMgr& p) { return p.ChallengeTime() == 1700000000; }},
        {"RewardProgressCount", [](ProfileMgr& p) { p.SetRewardProgressCount(2); }, [](const ProfileMgr& p) { return p.RewardProgressCount() == 2; }},
        {"RewardCompleteCount", [](ProfileMgr& p) { p.SetRewardCompleteCount(1); }, [](const ProfileMgr& p) { return p.RewardCompleteCount() == 1; }},
        {"LastSongId", [](ProfileMgr& p) { p.SetLastSongId("b"); }, [](const ProfileMgr& p) { return p.LastSongId() == "b"; }},
        {"IsTutorial", [](ProfileMgr& p) { p.SetIsTutorial(true); }, [](const ProfileMgr& p) { return p.IsTutorial(); }},
        {"IsAlreadyRate", [](ProfileMgr& p) { p.SetIsAlreadyRate(true); }, [](const ProfileMgr& p) { return p.IsAlreadyRate(); }},
        {"RateForUsSongCount", [](ProfileMgr& p) { p.SetRateForUsSongCount(4); }, [](const ProfileMgr& p) { return p.RateForUsSongCount() == 4; }},
        {"Diamond", [](ProfileMgr& p) { p.AddDiamond(40); }, [](const ProfileMgr& p) { return p.GetDiamond() == 40; }},
        {"UnlockSong", [](ProfileMgr& p) { p.UnlockSong(2); }, [](const ProfileMgr& p) { return !p.IsSongLocked(2); }},
        {"CompleteSong", [](ProfileMgr& p) { p.CompleteSong(0); }, [](const ProfileMgr& p) { return p.GetProfiles().Songs->at(0)->Completed; }},
        {"TagSelected", [](ProfileMgr& p) { p.TagSelected(1); }, [](const ProfileMgr& p) { return p.GetProfiles().Songs->at(1)->Tag == "hidden"; }},
        {"SetSongProgressInfo", [](ProfileMgr& p) { EXPECT_TRUE(p.SetSongProgressInfo(0, 2, 75)); },
         [](const ProfileMgr& p) { return p.GetProfiles().Songs->at(0)->Star == 2 && p.GetProfiles().Songs->at(0)->Percent == 75; }},
        {"UnlockShopBall", [](ProfileMgr& p) { p.UnlockShopBall(1); }, [](const ProfileMgr& p) { return !p.GetProfiles().ShopBalls->at(1)->Locked; }},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mStore.DeleteAll();
        auto first = Restart();
        ASSERT_FALSE(c.check(first->profile)) << "the case must change something";
        c.set(first->profile);
        first.reset();
        EXPECT_TRUE(c.check(Restart()->profile));
    }
}

TEST_F(ProfileMgrTest, TheSelectedBallIsStoredWithTheNextSave)
{
    auto s = Restart();
    s->profile.SetBallID("red");
    EXPECT_EQ(Restart()->profile.BallID(), "normal");
    s->profile.SetLastSongId("a");
    EXPECT_EQ(Restart()->profile.BallID(), "red");
}

TEST_F(ProfileMgrTest, NothingIsSavedBeforeStartUp)
{
    Session s(mStore, TestCatalogue::SONGS, false);
    s.profile.SetFirstLaunch(false);
    s.profile.AddDiamond(10);
    EXPECT_FALSE(mStore.HasKey("profiles"));
    EXPECT_EQ(s.profile.GetDiamond(), 10);       // the default record changes, the store does not
    s.profile.Init();
    EXPECT_FALSE(Stored().FirstLaunch);           // and the first start saves it as it stands
    EXPECT_EQ(Stored().Diamond, 10);
}

TEST_F(ProfileMgrTest, ACatalogueUpdateKeepsProgressAndThePlayersOwnSongs)
{
    {
        auto s = Restart();
        s->profile.UnlockSong(2);
        s->profile.SetSongProgressInfo(0, 3, 100);
        s->profile.AddSong(ImportedSong("A"));
        s->profile.AddSong(ImportedSong("B"));        // imported last, so first
    }
    // "c" left the catalogue and "d" joined it; "a" changed its name and price.
    const char* UPDATED = R"({"List":[
      {"ID":"a","Name":"Alpha 2","Diamond":5},
      {"ID":"d","Name":"Delta","Locked":true,"Diamond":70,"Tag":"new"},
      {"ID":"b","Name":"Bravo","Locked":true}
    ]})";
    auto s = Restart(UPDATED);
    EXPECT_EQ(Ids(*s->songs.GetSongs()), (std::vector<std::string>{"B", "A", "a", "d", "b"}));
    EXPECT_EQ(s->profile.GetMySongs().size(), 2u);
    const SongInfo& a = *s->songs.GetSong(2);
    EXPECT_EQ(a.Name, "Alpha 2");                     // the catalogue's own fields win
    EXPECT_EQ(a.Diamond, 5);
    EXPECT_EQ(a.Star, 3);                             // the player's progress is carried over
    EXPECT_EQ(a.Percent, 100);
    const SongInfo& d = *s->songs.GetSong(3);
    EXPECT_TRUE(d.Locked);
    EXPECT_EQ(d.Tag, "new");
    EXPECT_EQ(s->profile.GetProfiles().Songs, s->songs.GetSongs());
    // Bought catalogue songs: only "a" is unlocked now ("c" went away, imports do not count).
    EXPECT_EQ(mStore.GetInt("song_buy", -1), 1);

    s->profile.DeleteSong(s->songs.GetSong(1));
    EXPECT_EQ(Ids(*Restart(UPDATED)->songs.GetSongs()), (std::vector<std::string>{"B", "a", "d", "b"}));
}

// While a catalogue does not list a song (or cannot be read), the player's record of it is kept, neither shown nor
// counted, through restarts that save; when the song is listed again its stars, completion and unlock are back.
TEST_F(ProfileMgrTest, ASongTheCatalogueStopsListingKeepsItsProgressUntilItIsBack)
{
    struct Case { const char* name; const char* away; std::vector<std::string> awayIds; };
    const Case CASES[] = {
        {"the catalogue dropped a and c", R"({"List":[{"ID":"b","Name":"Bravo","Locked":true}]})", {"b"}},
        {"the catalogue cannot be read", "{\"List\":[", {}},
        {"the catalogue is of the wrong shape", R"({"List":{"ID":"b"}})", {}},
        {"the catalogue lists nothing", R"({"List":[]})", {}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mStore.DeleteAll();
        {
            auto s = Restart();
            ASSERT_TRUE(s->profile.SetSongProgressInfo(0, 3, 90));
            s->profile.CompleteSong(0);
            s->profile.UnlockSong(2);                    // "c" bought
        }
        for (int start = 0; start < 2; ++start) {        // the records stay aside across more than one start
            auto s = Restart(c.away);
            EXPECT_EQ(Ids(*s->songs.GetSongs()), c.awayIds);
            EXPECT_EQ(s->songs.GetCompleteSongCount(), 0);
            EXPECT_EQ(mStore.GetInt("song_buy", -1), 0);
            s->profile.AddDiamond(5);                    // a save while the songs are away
        }
        // Kept in the stored song array itself, where an older build reading the text looks for them too.
        const Profiles stored = Stored();
        ASSERT_TRUE(stored.Songs);
        const int a = ProfileMgr::FindSongIndex(*stored.Songs, "a");
        ASSERT_GE(a, 0);
        EXPECT_EQ((*stored.Songs)[static_cast<size_t>(a)]->Star, 3);

        auto back = Restart();
        EXPECT_EQ(Ids(*back->songs.GetSongs()), (std::vector<std::string>{"a", "b", "c"}));
        const SongInfo& song = *back->songs.GetSong(0);
        EXPECT_EQ(song.Star, 3);
        EXPECT_EQ(song.Percent, 90);
        EXPECT_TRUE(song.Completed);
        EXPECT_FALSE(back->songs.GetSong(2)->Locked);
        EXPECT_EQ(back->profile.GetDiamond(), 10);
        EXPECT_EQ(mStore.GetInt("song_buy", -1), 2);
        back->profile.AddDiamond(1);                     // back in the list, so no longer written twice
        EXPECT_EQ(Stored().Songs->size(), 3u);
    }
}

// The same for balls: bought balls and the selected ball survive a ball list that lost them or cannot be read.
TEST_F(ProfileMgrTest, ABallTheListStopsOfferingStaysBoughtAndSelected)
{
    struct Case { const char* name; const char* away; size_t awayBalls; };
    const Case CASES[] = {
        {"red left the list", R"({"Balls":[{"ID":"normal","Style":0},{"ID":"blue","Style":1,"Locked":true}]})", 2},
        {"the list cannot be read", "{\"Balls\":[{", 1},
        {"the list is missing", nullptr, 1},
        {"the list is of the wrong shape", R"({"Balls":{"ID":"red"}})", 1},
        {"the list nests too deep", R"({"Balls":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})", 1},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mStore.DeleteAll();
        {
            auto s = Restart();
            s->profile.UnlockShopBall(1);                // "red" bought
            s->profile.SetBallID("red");
            s->profile.AddDiamond(1);                    // stores the selection
        }
        {
            TestCatalogue::AssetsFolder away(TestCatalogue::SONGS, c.away);
            for (int start = 0; start < 2; ++start) {
                auto s = Restart();
                ASSERT_EQ(s->shop.GetBalls()->size(), c.awayBalls);
                EXPECT_EQ(ProfileMgr::FindBallShopIndex(*s->shop.GetBalls(), "red"), -1);
                EXPECT_EQ(s->shop.GetLockedBall(), c.awayBalls - 1);   // only the listed balls count
                EXPECT_EQ(s->profile.BallID(), "red");
                s->profile.AddDiamond(1);
            }
        }
        auto back = Restart();
        EXPECT_FALSE(back->shop.GetBall("red")->Locked);
        EXPECT_TRUE(back->shop.GetBall("blue")->Locked);
        EXPECT_EQ(back->profile.BallID(), "red");
        EXPECT_EQ(back->shop.GetLockedBall(), 1);
        EXPECT_EQ(back->profile.GetDiamond(), 3);
    }
}

TEST_F(ProfileMgrTest, DiamondsNeverGoBelowZeroNorWrapAround)
{
    auto s = Restart();
    s->profile.AddDiamond(30);
    s->profile.AddDiamond(-50);
    EXPECT_EQ(s->profile.GetDiamond(), 0);
    s->profile.AddDiamond(30);
    EXPECT_FALSE(s->profile.UseDiamond(31));
    EXPECT_EQ(s->profile.GetDiamond(), 30);
    EXPECT_TRUE(s->profile.UseDiamond(30));
    EXPECT_EQ(s->profile.GetDiamond(), 0);
    EXPECT_EQ(Restart()->profile.GetDiamond(), 0);
    s->profile.AddDiamond(std::numeric_limits<int32_t>::max());
    s->profile.AddDiamond(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s->profile.GetDiamond(), std::numeric_limits<int32_t>::max());
}

TEST_F(ProfileMgrTest, OperationsThatChangeNothingDoNotWrite)
{
    auto s = Restart();
    ASSERT_TRUE(s->profile.SetSongProgressInfo(0, 2, 50));
    s->songs.GetSong(2)->Tag = " hidden ";
    s->profile.SetLastSongId("a");
    const std::string before = mStore.GetString("profiles");
    s->profile.SetBallID("red");                   // in memory only: a write now would carry it
    EXPECT_FALSE(s->profile.SetSongProgressInfo(0, 1, 40));
    EXPECT_FALSE(s->profile.SetSongProgressInfo(0, 2, 50));
    s->profile.TagSelected(2);                     // " hidden " counts as hidden once trimmed
    EXPECT_EQ(s->songs.GetSong(2)->Tag, " hidden ");
    EXPECT_EQ(mStore.GetString("profiles"), before);
    EXPECT_TRUE(s->profile.SetSongProgressInfo(0, 1, 60));   // one of the two rising is enough
    EXPECT_EQ(s->songs.GetSong(0)->Star, 2);
    EXPECT_NE(mStore.GetString("profiles"), before);
}

TEST_F(ProfileMgrTest, IndicesOutsideTheListsAreIgnored)
{
    auto s = Restart();
    const std::string before = mStore.GetString("profiles");
    s->profile.UnlockSong(3);
    s->profile.CompleteSong(-1);
    s->profile.UnlockShopBall(99);
    EXPECT_FALSE(s->profile.SetSongProgressInfo(7, 3, 100));
    EXPECT_FALSE(s->profile.IsSongLocked(3));
    EXPECT_EQ(mStore.GetString("profiles"), before);
}

TEST_F(ProfileMgrTest, AnUnreadableProfileIsKeptAsideAndStartUpGoesOn)
{
    for (const char* text : {"{\"Diamond\": 12", "[1,2,3]", ""}) {
        SCOPED_TRACE(text);
        mStore.DeleteAll();
        mStore.SetString("profiles", text);
        auto s = Restart();
        EXPECT_TRUE(s->profile.IsLoaded());
        EXPECT_EQ(mStore.GetString("profiles.unreadable"), text);
        EXPECT_EQ(Stored().Diamond, 0);            // a new default profile, saved
        EXPECT_EQ(Ids(*s->songs.GetSongs()), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(s->profile.GetProfiles().Songs, s->songs.GetSongs());
    }
    // A second bad text never overwrites the first one kept.
    mStore.SetString("profiles", "second");
    Restart();
    EXPECT_EQ(mStore.GetString("profiles.unreadable"), "");
    EXPECT_EQ(mStore.GetString("profiles.unreadable.2"), "second");
}

TEST_F(ProfileMgrTest, APartlyReadableProfileKeepsWhatItCanAndTheOriginalToo)
{
    const std::string text = R"({"Diamond":"lots","RewardCompleteCount":2,"Songs":[{"ID":"a","Star":3},"junk"],"ShopBalls":7})";
    mStore.SetString("profiles", text);
    auto s = Restart();
    EXPECT_EQ(mStore.GetString("profiles.unreadable"), text);
    EXPECT_EQ(s->profile.GetDiamond(), 0);
    EXPECT_EQ(s->profile.RewardCompleteCount(), 2);
    EXPECT_EQ(s->songs.GetSong(0)->Star, 3);
    EXPECT_EQ(s->profile.GetProfiles().ShopBalls, s->shop.GetBalls());
}

// [SECTION] Crash safety

namespace {

// One step of a player who earns and buys; every profile operation is one save.
void PlayStep(ProfileMgr& profile, int k)
{
    const int song = (k / 5) % 3;
    switch (k % 5) {
    case 0: profile.AddDiamond(25); break;
    case 1: profile.UseDiamond(20); break;
    case 2: profile.UnlockSong(song); break;
    case 3: profile.SetSongProgressInfo(song, (k / 5) % 4, (k * 7) % 101); break;
    case 4: profile.SetLuckyEventStartSongCount(profile.LuckyEventStartSongCount() + 1); break;
    }
}

// The text a child would store after `steps` steps, starting from `stored` (absent: a first start).
std::string Replay(const std::optional<std::string>& stored, int steps)
{
    SettingsStore memory;
    EXPECT_TRUE(memory.Open(":memory:"));
    if (stored) memory.SetString("profiles", *stored);
    Session s(memory);
    for (int k = 0; k < steps; ++k) PlayStep(s.profile, k);
    return memory.GetString("profiles");
}

bool WriteReport(int fd, const std::string& text)
{
    // One write of at most PIPE_BUF bytes reaches the reader whole or not at all.
    std::string message(sizeof(uint32_t), '\0');
    const uint32_t size = static_cast<uint32_t>(text.size());
    std::memcpy(message.data(), &size, sizeof size);
    message += text;
    return message.size() <= PIPE_BUF && write(fd, message.data(), message.size()) == static_cast<ssize_t>(message.size());
}

std::vector<std::string> ReadReports(int fd)
{
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<size_t>(n));
    std::vector<std::string> reports;
    for (size_t at = 0; at + sizeof(uint32_t) <= all.size();) {
        uint32_t size = 0;
        std::memcpy(&size, all.data() + at, sizeof size);
        if (at + sizeof size + size > all.size()) break;
        reports.push_back(all.substr(at + sizeof size, size));
        at += sizeof size + size;
    }
    return reports;
}

} // namespace

TEST_F(ProfileMgrTest, ChangesInsideASaveScopeReachTheStoreAsOneSaveWhenTheLastScopeCloses)
{
    auto s = Restart();
    const std::string before = mStore.GetString(ProfileMgr::KEY_PROFILES);
    {
        ProfileMgr::SaveScope outer(&s->profile);
        s->profile.AddDiamond(30);
        {
            ProfileMgr::SaveScope inner(&s->profile);
            s->profile.UnlockShopBall(1);
        }
        EXPECT_EQ(mStore.GetString(ProfileMgr::KEY_PROFILES), before);   // the inner scope closing is not the end
        s->profile.SetRewardCompleteCount(2);
        EXPECT_EQ(mStore.GetString(ProfileMgr::KEY_PROFILES), before);
    }
    const Profiles stored = Stored();
    EXPECT_EQ(stored.Diamond, 30);
    EXPECT_EQ(stored.RewardCompleteCount, 2);
    EXPECT_FALSE((*stored.ShopBalls)[1]->Locked);

    {
        ProfileMgr::SaveScope nothingAsked(&s->profile);
        mStore.SetString(ProfileMgr::KEY_PROFILES, "left alone");
    }
    EXPECT_EQ(mStore.GetString(ProfileMgr::KEY_PROFILES), "left alone");   // no change asked for, no write
    s->profile.AddDiamond(1);                                               // and saves go straight through again
    EXPECT_EQ(Stored().Diamond, 31);
}

// A child starts the game's data side, then earns and buys in a loop, reporting each stored profile through a
// pipe; it is killed at a random moment, 100 times over the same store. Each time, what the store holds must be
// the last state the child reported or the one it was saving when it died: never an older one, never a mix.
TEST_F(ProfileMgrTest, AKilledWriterAlwaysLeavesACommittedProfile)
{
    const std::string path = mDir.File("kill.db");
    mStore.Close();
    std::mt19937 random(20240611);
    std::optional<std::string> stored;            // what the store held when the round began
    int totalSteps = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        ForkedWriter child([&path](int reports) {
            SettingsStore store;
            if (!store.Open(path)) _exit(2);
            Session s(store);
            if (!WriteReport(reports, store.GetString("profiles"))) _exit(3);
            for (int k = 0;; ++k) {
                PlayStep(s.profile, k);
                if (!WriteReport(reports, store.GetString("profiles"))) _exit(3);
            }
        });
        ASSERT_TRUE(child.IsRunning());
        usleep(1000 + random() % 25000);
        const int status = child.KillAndWait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        const std::vector<std::string> reports = ReadReports(child.Reports());

        SettingsStore check;
        ASSERT_TRUE(check.Open(path));
        const std::optional<std::string> now = check.HasKey("profiles") ? std::optional(check.GetString("profiles")) : std::nullopt;
        check.Close();

        // The committed candidates: the last report, or the save in flight after it.
        std::vector<std::optional<std::string>> allowed;
        if (reports.empty()) {
            allowed = {stored};
            if (!stored) allowed.push_back(Replay(std::nullopt, 0));   // the first start's own save
        } else {
            allowed = {reports.back(), Replay(reports.front(), static_cast<int>(reports.size()))};
        }
        ASSERT_TRUE(std::find(allowed.begin(), allowed.end(), now) != allowed.end())
            << "stored: " << now.value_or("(none)") << "\nreports: " << reports.size();
        if (now) {
            bool clean = true;
            EXPECT_TRUE(Profiles::FromJson(*now, clean) && clean);
        }
        totalSteps += reports.empty() ? 0 : static_cast<int>(reports.size()) - 1;
        stored = now;
    }
    EXPECT_GT(totalSteps, 100) << "the children hardly got to play";
}

namespace {

// A child's life: the start-up as the game runs it (the Init view over the packaged lists, no cloud), then one
// saving change after another, each reported by a byte on `reportFd` once it is stored. It never returns.
[[noreturn]] void StartUpAndPlay(const std::string& path, int reportFd)
{
    SettingsStore store;
    if (!store.Open(path)) _exit(2);
    Scene& scene = SceneManager::LoadScene("Main");
    GameObject* data = scene.CreateGameObject("Data");
    auto* songs = data->AddComponent<SongMgr>();
    auto* shop = data->AddComponent<ShopMgr>();
    auto* profile = data->AddComponent<ProfileMgr>();
    profile->SongMgr = songs;
    profile->ShopMgr = shop;
    profile->SetSettingsStore(&store);
    Init* init = scene.CreateGameObject("Init")->AddComponent<Init>();
    init->SongMgr = songs;
    init->ProfileMgr = profile;
    init->FetchTimeOut = 0.0f;                     // no cloud here: the built-in tuning and the packaged lists at once
    FrameDriver driver;
    driver.RunFrame(0.02f);
    if (!init->IsDone || !profile->IsLoaded() || write(reportFd, "S", 1) != 1) _exit(3);
    for (int k = 0;; ++k) {
        if (k % 2 == 0) profile->AddDiamond(1);
        else profile->SetLuckyEventStartSongCount(profile->LuckyEventStartSongCount() + 1);
        if (write(reportFd, "s", 1) != 1) _exit(3);
    }
}

} // namespace

// Rounds of start-ups that are killed: every other one on packaged lists that lost the played song and whose ball
// list cannot be read, the others on the full lists; killed during start-up or right after a save, while the next
// one is under way. After every round the stored profile, loaded with the full lists, still holds the stars, the
// bought ball and the selection.
TEST_F(ProfileMgrTest, KilledStartUpsOnAShrunkCatalogueNeverCostStarsOrBalls)
{
    const std::string path = mDir.File("startup.db");
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        Session s(store);
        ASSERT_TRUE(s.profile.SetSongProgressInfo(0, 3, 100));      // "a" played
        s.profile.CompleteSong(0);
        s.profile.UnlockShopBall(1);                                // "red" bought and worn
        s.profile.SetBallID("red");
        s.profile.AddDiamond(10);
    }
    const char* SHRUNK_SONGS = R"({"List":[
      {"ID":"b","Name":"Bravo","Path":"bravo","Locked":true,"Tag":"new"},
      {"ID":"c","Name":"Charlie","Path":"charlie","Locked":true,"Diamond":50}
    ]})";
    TestCatalogue::AssetsFolder full;                               // what each check loads with
    std::mt19937 random(20240612);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const bool shrunk = round % 2 == 0;
        mAssets.Write("Songs.json", shrunk ? SHRUNK_SONGS : TestCatalogue::SONGS);
        mAssets.Write("BallShop.json", shrunk ? "{\"Balls\":[{\"ID\":" : TestCatalogue::BALLS);
        Paths::SetAssetsFolder(mAssets.Path());
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            StartUpAndPlay(path, fds[1]);
        }
        close(fds[1]);
        if (round % 3 == 0) {
            usleep(random() % 3000);                                // somewhere in start-up, or just after
        } else {
            const int saves = 1 + static_cast<int>(random() % 10);
            ASSERT_EQ(ReadBytes(fds[0], 1 + saves), 1 + saves) << "the child died before its saves";
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);

        SettingsStore disk;
        ASSERT_TRUE(disk.Open(path));
        const std::string text = disk.GetString(ProfileMgr::KEY_PROFILES);
        disk.Close();
        bool clean = true;
        ASSERT_TRUE(Profiles::FromJson(text, clean) && clean) << text;
        SettingsStore memory;                                       // the check must not write the child's store
        ASSERT_TRUE(memory.Open(":memory:"));
        memory.SetString(ProfileMgr::KEY_PROFILES, text);
        Paths::SetAssetsFolder(full.Path());
        Session check(memory);
        const SongInfo& played = *check.songs.GetSong(0);
        ASSERT_EQ(played.ID, "a");
        EXPECT_EQ(played.Star, 3);
        EXPECT_EQ(played.Percent, 100);
        EXPECT_TRUE(played.Completed);
        EXPECT_FALSE(check.shop.GetBall("red")->Locked);
        EXPECT_TRUE(check.shop.GetBall("blue")->Locked);
        EXPECT_EQ(check.profile.BallID(), "red");
        EXPECT_GE(check.profile.GetDiamond(), 10);
        if (HasFailure()) return;
    }
}
