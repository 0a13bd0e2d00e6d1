#include "game/config/Init.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "common/TestCatalogue.h"
#include "engine/ui/GameEventBus.h"
#include "engine/web/LocalHttpServer.h"
#include "game/config/CloudServicesManager.h"
#include "game/config/Config.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/session/GameMgr.h"
#include "platform/cloud/CloudApp.h"
#include "platform/cloud/CloudMessaging.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/CloudTasks.h"

namespace {

constexpr float FRAME = 0.25f;             // exact in binary, so times compare exactly

// What the start-up asks of the menus.
struct MenuViews : IGameViews {
    SongInfoListPtr songList;
    int songListsBuilt = 0;
    int shopsBuilt = 0;
    BallShopInfoListPtr shopBalls;
    void MainMenuCreateSongList(const SongInfoListPtr& songs) override
    {
        songList = songs;
        ++songListsBuilt;
    }
    void ShopCreateItems(const BallShopInfoListPtr& balls) override
    {
        shopBalls = balls;
        ++shopsBuilt;
    }
};

std::vector<std::string> Ids(const SongInfoList& songs)
{
    std::vector<std::string> ids;
    for (const SongInfoPtr& song : songs) ids.push_back(song->ID);
    return ids;
}

// A port on which nothing listens: bound, read, and given back.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The main scene's start-up part: the catalogues and the profile, the session controller with recording menus,
// the start-up view, the main-thread queue and the cloud services, over a settings store of the test's own.
class InitTest : public EngineFixture {
public:
    std::string Document(const std::string& text)
    {
        const std::string path = mDir.File("remote.json");
        EXPECT_TRUE(Files::WriteText(path, text));
        return "file://" + path;
    }

protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        mLog.clear();
        mCompleted = 0;
        mFirstCompleted = -1.0;
        mViews = MenuViews{};
        ASSERT_TRUE(mStore.Open(mDir.File("settings.db")));
        // A returning player: progress on "a" and one imported song.
        mStore.SetString("profiles", R"({"Diamond":9,"Songs":[{"ID":"mine","Name":"Mine","Category":"all,my songs"},{"ID":"a","Star":3}]})");
        mLogSink = Log::AddSink([this](LogSeverity, std::string_view line) {
            std::lock_guard lock(mLogMutex);
            mLog.emplace_back(line);
        });
        mEventToken = GameEventBus::AddListener([this](const GameEvent& e) {
            if (e.key != GameEvents::INIT_COMPLETED) return;
            if (mCompleted++ == 0) mFirstCompleted = Time::GameTime();
        });

        Scene& scene = SceneManager::LoadScene("Main");
        DoOnMainThread::Initial();
        GameObject* data = scene.CreateGameObject("Data");
        mSongs = data->AddComponent<SongMgr>();
        mShop = data->AddComponent<ShopMgr>();
        mProfile = data->AddComponent<ProfileMgr>();
        mProfile->SongMgr = mSongs;
        mProfile->ShopMgr = mShop;
        mProfile->SetSettingsStore(&mStore);
        mGame = scene.CreateGameObject("GameMgr")->AddComponent<GameMgr>();
        mGame->SongMgr = mSongs;
        mGame->ShopMgr = mShop;
        mGame->ProfileMgr = mProfile;
        mGame->SetViews(&mViews);
        mInit = scene.CreateGameObject("Init")->AddComponent<Init>();
        mInit->SongMgr = mSongs;
        mInit->ProfileMgr = mProfile;
        mInit->FetchTimeOut = 1e6f;        // most tests look at the fetch's own answer
    }

    void TearDown() override
    {
        CloudTasks::Shutdown();
        mGame->SetViews(nullptr);
        EngineFixture::TearDown();
        DoOnMainThread::RunQueued();       // leftovers find nobody to talk to
        CloudRemoteConfig::Reset();
        CloudMessaging::Reset();
        CloudSettings::ClearOverrides();
        CloudApp::SetCheckResult(DependencyStatus::Available);
        GameEventBus::Clear();
        Log::RemoveSink(mLogSink);
        Config::Remote = RemoteConfigData{};
        Config::RemoteDefault = RemoteConfigData{};
    }

    // Starts the cloud as the service start-up does, then runs frames (paced a little, for the SDK's threads)
    // until "init_completed" arrives.
    bool StartUp(double realSeconds = 20.0)
    {
        CloudServicesManager::Instance()->Init();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (mCompleted == 0 && std::chrono::steady_clock::now() < deadline) {
            mDriver.RunFrame(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return mCompleted > 0;
    }

    bool Logged(std::string_view text)
    {
        std::lock_guard lock(mLogMutex);
        for (const std::string& line : mLog)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // What every completed start-up must show, whatever the remote side did.
    void ExpectMergedStartUp(const std::vector<std::string>& songIds)
    {
        EXPECT_TRUE(mInit->IsDone);
        EXPECT_GE(mFirstCompleted, mInit->Delay);
        EXPECT_TRUE(mProfile->IsLoaded());
        EXPECT_EQ(Ids(*mSongs->GetSongs()), songIds);
        EXPECT_EQ(mSongs->GetSong(1)->Star, 3);                           // "a" carries the stored progress
        EXPECT_EQ(mProfile->GetDiamond(), 9);
        EXPECT_EQ(mProfile->GetProfiles().Songs, mSongs->GetSongs());     // one list, shared
        EXPECT_EQ(mProfile->GetProfiles().ShopBalls, mShop->GetBalls());
        EXPECT_EQ(mViews.songList, mSongs->GetSongs());
        EXPECT_EQ(mViews.songListsBuilt, 1);
        EXPECT_EQ(mViews.shopsBuilt, 1);
        ASSERT_NE(mViews.shopBalls, nullptr);
        EXPECT_EQ(mViews.shopBalls, mShop->GetBalls());                   // the grid shows the shared ball list
        EXPECT_EQ(mProfile->ImportSongFree(), Config::Remote.General.UseImportSongFreeTrial);
        EXPECT_EQ(Config::Remote, Config::RemoteDefault);
        EXPECT_TRUE(mStore.HasKey("profiles"));
    }

    TestCatalogue::AssetsFolder mAssets;
    TempDir mDir;
    SettingsStore mStore;
    MenuViews mViews;
    SongMgr* mSongs = nullptr;
    ShopMgr* mShop = nullptr;
    ProfileMgr* mProfile = nullptr;
    GameMgr* mGame = nullptr;
    Init* mInit = nullptr;
    int mLogSink = 0;
    int mEventToken = 0;
    std::mutex mLogMutex;
    std::vector<std::string> mLog;
    int mCompleted = 0;
    double mFirstCompleted = -1.0;
};

} // namespace

TEST_F(InitTest, RemoteValuesApplyOverTheRegisteredDefaults)
{
    // The tuning as an object that leaves out most members, the catalogue as a string: both forms are read.
    CloudSettings::Override(Document(R"({
        "GameConfig": {"Life": {"Max": 5}, "General": {"UseImportSongFreeTrial": false}},
        "Songs": "{\"List\":[{\"ID\":\"a\",\"Name\":\"Alpha Remote\"},{\"ID\":\"z\",\"Locked\":true,\"Diamond\":80}]}"
    })"), 5.0);
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(Logged("Init->SetDefaultValueForRemoteConfig"));
    EXPECT_TRUE(Logged("Init->OnRemoteConfigFetchComplete:True"));
    EXPECT_EQ(Config::Remote.Life.Max, 5);
    EXPECT_EQ(Config::RemoteDefault.Life.Max, 5);
    EXPECT_EQ(Config::Remote.Gift.ProgressCount, 4);                       // left out: the built-in value
    EXPECT_EQ(Config::Remote.SuggestSong.Order, "video_new,video,diamond_new,diamond,uncomplete");
    EXPECT_FALSE(Config::Remote.General.UseImportSongFreeTrial);
    EXPECT_EQ(mSongs->GetSong(1)->Name, "Alpha Remote");
    // The registered defaults are still there beneath the fetched values.
    EXPECT_EQ(CloudRemoteConfig::GetValue("GameConfig").Source, ValueSource::RemoteValue);
    EXPECT_EQ(CloudMessaging::SubscribedTopics(), (std::vector<std::string>{"TestTopic"}));
    ExpectMergedStartUp({"mine", "a", "z"});
}

// Whatever goes wrong on the remote side, start-up completes with the built-in tuning and the packaged songs.
struct FailedFetch {
    const char* name;
    std::string (*address)(InitTest&, LocalHttpServer&);
    bool fetchCompleted;                   // the fetch task completed (with values that cannot be read)
    const char* logged;
};

// The case's name, so test listings stay the same from run to run.
void PrintTo(const FailedFetch& c, std::ostream* out) { *out << c.name; }

class InitFailedFetchTest : public InitTest, public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(InitFailedFetchTest, StartUpCompletesWithTheBuiltInValues)
{
    LocalHttpServer server;
    server.SetRoute("/silent", LocalHttpServer::Delayed(30.0, "{}"));
    CloudSettings::Override(GetParam().address(*this, server), 0.5);
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(Logged(GetParam().fetchCompleted ? "Init->OnRemoteConfigFetchComplete:True" : "Init->OnRemoteConfigFetchComplete:False"));
    EXPECT_TRUE(Logged(GetParam().logged)) << GetParam().logged;
    EXPECT_EQ(Config::Remote, RemoteConfigData{});
    EXPECT_EQ(Config::RemoteDefault, RemoteConfigData{});
    // The defaults were registered: beneath a failed fetch, reads answer the packaged catalogue.
    if (!GetParam().fetchCompleted) {
        EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").StringValue, TestCatalogue::SONGS);
    }
    ExpectMergedStartUp({"mine", "a", "b", "c"});
}

INSTANTIATE_TEST_SUITE_P(
    Remote, InitFailedFetchTest,
    ::testing::Values(
        FailedFetch{"NoAddress", [](InitTest&, LocalHttpServer&) { return std::string(); }, false, "no remote-configuration address"},
        FailedFetch{"DeadAddress", [](InitTest&, LocalHttpServer&) { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config.json"; },
                    false, "RemoteConfig Fetch encountered an error."},
        FailedFetch{"NoAnswerInTime", [](InitTest&, LocalHttpServer& server) { return server.Url("/silent"); }, false, "timed out"},
        FailedFetch{"BrokenDocument", [](InitTest& t, LocalHttpServer&) { return t.Document("{\"GameConfig\": "); },
                    false, "the document is not JSON"},
        FailedFetch{"UnreadableValues",
                    [](InitTest& t, LocalHttpServer&) { return t.Document(R"({"GameConfig":"{oops","Songs":{"List":7}})"); },
                    true, "the remote song list cannot be read; using the packaged one"}),
    [](const ::testing::TestParamInfo<FailedFetch>& info) { return std::string(info.param.name); });

TEST_F(InitTest, WithoutAnyFetchResultStartUpGoesOnAfterTheTimeOut)
{
    struct Case { const char* name; DependencyStatus status; bool remoteConfig; ValueSource songs; };
    const Case CASES[] = {
        {"the cloud is unavailable", DependencyStatus::UnavailableMissing, true, ValueSource::StaticValue},
        {"remote configuration switched off", DependencyStatus::Available, false, ValueSource::DefaultValue},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CloudApp::SetCheckResult(c.status);
        CloudServicesManager::Instance()->enableRemoteConfig = c.remoteConfig;
        mInit->FetchTimeOut = 50.0f;
        ASSERT_TRUE(StartUp());
        EXPECT_DOUBLE_EQ(mFirstCompleted, 50.0);
        EXPECT_TRUE(Logged("no remote configuration after 50 s"));
        EXPECT_EQ(CloudRemoteConfig::GetValue("Songs").Source, c.songs);  // were the defaults registered?
        EXPECT_EQ(Config::Remote, RemoteConfigData{});
        ExpectMergedStartUp({"mine", "a", "b", "c"});
    }
}

// A song or ball list that cannot be read (remote or packaged) never makes start-up rewrite the stored profile,
// not even for the free-trial switch it copies from the tuning: the stored text is left exactly as it was.
TEST_F(InitTest, AnUnreadableCatalogueLeavesTheStoredProfileAsItIs)
{
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    struct Case { const char* name; std::string remoteSongs; const char* songsFile; const char* ballsFile; };
    const Case CASES[] = {
        {"remote songs not JSON", R"("{\"List\":[")", TestCatalogue::SONGS, TestCatalogue::BALLS},
        {"remote songs of the wrong shape", R"({"List":{"ID":"a"}})", TestCatalogue::SONGS, TestCatalogue::BALLS},
        {"remote songs nested too deep", "\"{\\\"List\\\":" + deep + "}\"", TestCatalogue::SONGS, TestCatalogue::BALLS},
        {"no remote songs and no packaged ones", "", nullptr, TestCatalogue::BALLS},
        {"ball list missing", "", TestCatalogue::SONGS, nullptr},
        {"ball list not JSON", "", TestCatalogue::SONGS, "{\"Balls\":["},
        {"ball list of the wrong shape", "", TestCatalogue::SONGS, R"({"Balls":"normal"})"},
    };
    // A returning player who bought and wears "red" and has used the free import; the tuning turns it back on.
    const std::string stored = R"({"Diamond":9,"BallID":"red","ImportSongFree":false,)"
                               R"("Songs":[{"ID":"mine","Category":"all,my songs"},{"ID":"a","Star":3,"Completed":true}],)"
                               R"("ShopBalls":[{"ID":"normal"},{"ID":"red","Style":1}]})";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::filesystem::remove(mAssets.Path() + "/Songs.json");
        std::filesystem::remove(mAssets.Path() + "/BallShop.json");
        if (c.songsFile) mAssets.Write("Songs.json", c.songsFile);
        if (c.ballsFile) mAssets.Write("BallShop.json", c.ballsFile);
        mStore.SetString("profiles", stored);
        CloudSettings::Override(c.remoteSongs.empty() ? std::string() : Document("{\"Songs\": " + c.remoteSongs + "}"), 5.0);
        ASSERT_TRUE(StartUp());
        EXPECT_TRUE(mProfile->IsLoaded());
        EXPECT_TRUE(mProfile->ImportSongFree());                    // in memory; stored with the next save
        EXPECT_EQ(mProfile->BallID(), "red");
        EXPECT_EQ(mStore.GetString("profiles"), stored);
    }
}

TEST_F(InitTest, InitCompletedWaitsForTheDelayAndTheValuesThenRepeatsEveryFrame)
{
    struct Case { const char* name; int applyFrame; double firstSent; };
    const Case CASES[] = {
        {"applied after 1 s", 5, 3.0},       // frame 5 ends at 1.25 s
        {"applied after 5 s", 21, 5.25},     // sent in the very frame that applies them
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (int frame = 1; frame <= 40; ++frame) {
            // As the SDK's completions arrive: through the main-thread queue, which runs before the view.
            if (frame == 1) DoOnMainThread::QueueOnMainThread([] { CloudServicesManager::onCheckDependencyFinish.Raise(true); });
            if (frame == c.applyFrame) DoOnMainThread::QueueOnMainThread([] { CloudServicesManager::onRemoteConfigFetchComplete.Raise(false); });
            mDriver.RunFrame(FRAME);
            EXPECT_EQ(mInit->IsDone, frame >= c.applyFrame);
        }
        EXPECT_DOUBLE_EQ(mFirstCompleted, c.firstSent);
        EXPECT_EQ(mCompleted, 40 - static_cast<int>(c.firstSent / FRAME) + 1);
    }
}

TEST_F(InitTest, ALaterFetchResultIsNotAppliedTwice)
{
    DoOnMainThread::QueueOnMainThread([] { CloudServicesManager::onCheckDependencyFinish.Raise(true); });
    DoOnMainThread::QueueOnMainThread([] { CloudServicesManager::onRemoteConfigFetchComplete.Raise(true); });
    mDriver.RunFrames(2, FRAME);
    ASSERT_TRUE(mInit->IsDone);
    const SongInfoListPtr list = mSongs->GetSongs();
    CloudServicesManager::onRemoteConfigFetchComplete.Raise(true);
    EXPECT_EQ(mSongs->GetSongs(), list);
    EXPECT_EQ(Ids(*list), (std::vector<std::string>{"mine", "a", "b", "c"}));    // the import is not doubled
    EXPECT_EQ(mViews.songListsBuilt, 1);
    EXPECT_TRUE(Logged("applied already"));
}
