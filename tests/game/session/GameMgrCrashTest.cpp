// A game killed at any moment while it buys songs and opens gifts leaves a profile in which every purchase and
// every reward is either whole or absent.
#include <algorithm>
#include <csignal>
#include <random>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include "common/PipeReports.h"
#include "common/TestCatalogue.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/session/GameMgr.h"
#include "game/session/SessionSeams.h"

namespace {

constexpr int PRICE = 10;
constexpr int SONG_COUNT = 6;
constexpr int BALL_COUNT = 6;                       // besides "normal"
constexpr int START_DIAMONDS = PRICE * SONG_COUNT;  // enough for every song

const char* SONGS = R"({"List":[
  {"ID":"s0","Path":"s0","Locked":true,"Diamond":10},{"ID":"s1","Path":"s1","Locked":true,"Diamond":10},
  {"ID":"s2","Path":"s2","Locked":true,"Diamond":10},{"ID":"s3","Path":"s3","Locked":true,"Diamond":10},
  {"ID":"s4","Path":"s4","Locked":true,"Diamond":10},{"ID":"s5","Path":"s5","Locked":true,"Diamond":10}]})";
const char* BALLS = R"({"Balls":[{"ID":"normal","Style":0,"Locked":false},
  {"ID":"b0","Style":1,"Locked":true},{"ID":"b1","Style":1,"Locked":true},{"ID":"b2","Style":1,"Locked":true},
  {"ID":"b3","Style":1,"Locked":true},{"ID":"b4","Style":1,"Locked":true},{"ID":"b5","Style":1,"Locked":true}]})";

// What the screens do to the profile as a purchase or a gift goes through: the menu's cell unlocks the song,
// the gift view counts the opened gift off.
class ProfileViews : public RecordingViews {
public:
    explicit ProfileViews(ProfileMgr& profile) : mProfile(profile) {}
    void MainMenuUnLockSong(int index, std::string_view) override { mProfile.UnlockSong(index); }
    void RewardOpenReward(std::string_view) override { mProfile.SetRewardCompleteCount(mProfile.RewardCompleteCount() - 1); }

private:
    ProfileMgr& mProfile;
};

// The game's data side over `store`, and its session on stand-in screens and ads that always have a video.
struct Game {
    SongMgr* songs = nullptr;
    ShopMgr* shop = nullptr;
    ProfileMgr* profile = nullptr;
    GameMgr* session = nullptr;
    std::unique_ptr<ProfileViews> views;
    TestAds ads;

    explicit Game(SettingsStore& store)
    {
        Scene& scene = SceneManager::LoadScene("Main");
        GameObject* data = scene.CreateGameObject("Data");
        songs = data->AddComponent<SongMgr>();
        shop = data->AddComponent<ShopMgr>();
        profile = data->AddComponent<ProfileMgr>();
        songs->LoadSong(SONGS);
        profile->SongMgr = songs;
        profile->ShopMgr = shop;
        profile->SetSettingsStore(&store);
        profile->Init();
        session = scene.CreateGameObject("GameMgr")->AddComponent<GameMgr>();
        session->SongMgr = songs;
        session->ShopMgr = shop;
        session->ProfileMgr = profile;
        views = std::make_unique<ProfileViews>(*profile);
        session->SetViews(views.get());
        ads.videoAvailable = true;
        UseTestAds(*session, ads);
    }

    // Everything locked again, the diamonds and the gifts back to the start: one save.
    void StartOver()
    {
        ProfileMgr::SaveScope oneSave(profile);
        for (const SongInfoPtr& song : *songs->GetSongs()) song->Locked = true;
        for (const BallShopInfoPtr& ball : *shop->GetBalls()) ball->Locked = ball->ID != ShopMgr::DEFAULT_BALL_ID;
        profile->AddDiamond(START_DIAMONDS - profile->GetDiamond());
        profile->SetRewardCompleteCount(BALL_COUNT);
    }

    // Buys the next locked song, or opens a gift for a video whose callback comes twice, or starts over.
    void Step(int k)
    {
        const SongInfoList& list = *songs->GetSongs();
        const auto locked = std::find_if(list.begin(), list.end(), [](const SongInfoPtr& s) { return s->Locked; });
        const bool giftLeft = profile->RewardCompleteCount() > 0 && shop->GetLockedBall() > 0;
        if (locked != list.end() && (k % 2 == 0 || !giftLeft)) {
            session->BuySongWithDiamond(**locked, "Main Menu");
        } else if (giftLeft) {
            session->OpenReward();
            ads.Watch();
            ads.Watch();
        } else {
            StartOver();
        }
    }
};

// The stored profile keeps both books: diamonds spent match the songs bought, gifts opened match the balls won.
void ExpectWholeBooks(const std::string& text)
{
    bool clean = true;
    const std::optional<Profiles> stored = Profiles::FromJson(text, clean);
    ASSERT_TRUE(stored && clean) << text;
    const int bought = static_cast<int>(std::count_if(stored->Songs->begin(), stored->Songs->end(),
                                                      [](const SongInfoPtr& s) { return !s->Locked; }));
    const int won = static_cast<int>(std::count_if(stored->ShopBalls->begin(), stored->ShopBalls->end(), [](const BallShopInfoPtr& b) {
        return !b->Locked && b->ID != ShopMgr::DEFAULT_BALL_ID;
    }));
    EXPECT_EQ(stored->Diamond + PRICE * bought, START_DIAMONDS) << text;
    EXPECT_EQ(stored->RewardCompleteCount + won, BALL_COUNT) << text;
}

[[noreturn]] void PlayUntilKilled(const std::string& path, int reportFd)
{
    SettingsStore store;
    if (!store.Open(path)) _exit(2);
    Game game(store);
    for (int k = 0;; ++k) {
        game.Step(k);
        if (write(reportFd, "s", 1) != 1) _exit(3);
    }
}

} // namespace

class GameMgrCrashTest : public ::testing::Test {
protected:
    TestCatalogue::AssetsFolder mAssets{SONGS, BALLS};
    TempDir mDir;
};

TEST_F(GameMgrCrashTest, AKilledGameNeverLeavesAPurchaseOrAGiftHalfStored)
{
    const std::string path = mDir.File("kill.db");
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        Game(store).StartOver();
    }
    std::mt19937 random(20270102);
    int totalSteps = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        ForkedWriter child([&path](int reports) { PlayUntilKilled(path, reports); });
        ASSERT_TRUE(child.IsRunning());
        // Killed somewhere in a step: either after a while, or right after a step was done.
        if (round % 2 == 0) usleep(1000 + random() % 20000);
        else totalSteps += ReadBytes(child.Reports(), 1 + static_cast<int>(random() % 12));
        const int status = child.KillAndWait();
        totalSteps += ReadBytes(child.Reports(), 1 << 20);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);

        SettingsStore check;
        ASSERT_TRUE(check.Open(path));
        const std::string text = check.GetString(ProfileMgr::KEY_PROFILES);
        check.Close();
        ExpectWholeBooks(text);
        if (HasFailure()) return;
    }
    EXPECT_GT(totalSteps, 100) << "the children hardly got to play";
}
