// The result view built by its real builder: the score's count-up, the stars' reveal, the diamonds and their
// multiply, the suggested song's cell, the buttons' events and the back key.
#include "common/TempDir.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/SelectSong.h"
#include "game/screens/ScreensFixture.h"

// Adds a song factory to the screens fixture. The tests share its result view, game, popups and
// recorded events, and each calls BuildScreens before it touches the view.
class YouWinTest : public ScreensFixture {
protected:
    // Makes a song that belongs to no catalogue, with the same text for ID and name. That is
    // enough where the suggested song only has to be present; the test that plays one loads a real
    // list instead.
    static SongInfoPtr Song(const char* id, bool locked = false, int price = 0)
    {
        auto song = std::make_shared<SongInfo>();
        song->ID = id;
        song->Name = id;
        song->Locked = locked;
        song->Diamond = price;
        return song;
    }
};

TEST_F(YouWinTest, ScoreCountsUpToTheValue)
{
    BuildScreens();
    // The scores cover nothing to count, fewer points than there are frames to count them in, and
    // large values.
    for (int score : {0, 7, 1284, 987654}) {
        SCOPED_TRACE(score);
        mWin->SetInfo("Song", score, 1, 0, Song("next"));
        Show(*mWin);
        EXPECT_EQ(mWin->GetScore(), score);
        // Show has already run one frame, so this ends at frame 60, one second in.
        Frames(59);
        const int halfway = std::stoi(mWin->ObjectScore->GetText());
        EXPECT_LE(halfway, score);
        // Zero has no value strictly between start and end, and a tiny score leaves little room
        // for one, so the strict bounds apply to the large scores only.
        if (score > 100) {
            EXPECT_GT(halfway, 0);
            EXPECT_LT(halfway, score);
        }
        // 1 + 59 + 62 = 122 frames, just over two seconds, by which time the exact score must
        // stand.
        Frames(62);
        EXPECT_EQ(mWin->ObjectScore->GetText(), std::to_string(score));
        // Hiding the view lets the next score begin from a fresh showing.
        Hide(*mWin);
    }
}

TEST_F(YouWinTest, StarsAreRevealedOneByOneAndPickTheButtonGroup)
{
    BuildScreens();
    for (int stars = 0; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        mWin->SetInfo("Song", 10, stars, 0, Song("next"));
        Show(*mWin);                              // one frame in
        // Fewer than three stars offers another try or a skip; the full three offers the next song
        // or a replay. The two groups are never shown together.
        EXPECT_EQ(IsShown(FindIn(mWin->GetGameObject(), "Retry")), stars < 3);
        EXPECT_EQ(IsShown(FindIn(mWin->GetGameObject(), "SkipSong")), stars < 3);
        EXPECT_EQ(IsShown(FindIn(mWin->GetGameObject(), "NextSong")), stars == 3);
        EXPECT_EQ(IsShown(FindIn(mWin->GetGameObject(), "Replay")), stars == 3);
        // Star i shows at 1.0 + 0.5 i seconds: check just before and just after each moment.
        int frame = 1;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Worked for star 1: at is 90 and the last check ended at frame 61, so 28 frames lead
            // to 89, where the star must be hidden, and two more lead to 91.
            const int at = 60 + 30 * i;
            Frames(at - 1 - frame);
            frame = at - 1;
            EXPECT_FALSE(mWin->IsStarShown(i));
            Frames(2);
            frame += 2;
            // The index counts from 0: with two stars, 0 and 1 show and 2 stays hidden even after
            // its moment has passed.
            EXPECT_EQ(mWin->IsStarShown(i), i < stars);
        }
        Hide(*mWin);
    }
}

TEST_F(YouWinTest, DiamondsShowTheRunsCountAndCountUpAfterTheMultiply)
{
    struct Case { int diamond; const char* text; bool multiply; };
    const Case CASES[] = {{0, "+0", false}, {12, "+12", true}};
    BuildScreens();
    // The multiplier in the label comes from the remote config, so the expected text is built from
    // the same value. It is there before SetInfo is called.
    EXPECT_EQ(mWin->ObjectMultiplyText->GetText(), "X" + std::to_string(Config::Remote.Diamond.Multiply) + " DIAMOND");
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.diamond);
        mWin->SetInfo("Song", 10, 1, c.diamond, Song("next"));
        Show(*mWin);
        EXPECT_EQ(mWin->ObjectDiamond->GetText(), c.text);
        // A run without diamonds has nothing to multiply, so the suggestion effect takes the
        // button's place.
        EXPECT_EQ(IsShown(FindIn(mWin->GetGameObject(), "Multiply")), c.multiply);
        EXPECT_EQ(IsShown(FindIn(mWin->GetGameObject(), "SuggestEffect")), !c.multiply);
        Frames(30);
        EXPECT_EQ(mWin->ObjectDiamond->GetText(), c.text);   // no count without a target
        Hide(*mWin);
    }
    // A watched multiply video with 12 collected and a multiplier of 3: one diamond a frame, 12 to 36.
    mWin->SetInfo("Song", 10, 1, 12, Song("next"));
    Show(*mWin);
    // The target swaps the button for the effect at once: both are checked before another frame
    // runs.
    mWin->SetDiamondTarget(36);
    EXPECT_FALSE(IsShown(FindIn(mWin->GetGameObject(), "Multiply")));
    EXPECT_TRUE(IsShown(FindIn(mWin->GetGameObject(), "SuggestEffect")));
    // 24 steps, each exactly one frame. ASSERT stops at the first wrong number instead of
    // repeating the failure for the rest.
    for (int expected = 13; expected <= 36; ++expected) {
        Frames(1);
        ASSERT_EQ(mWin->ObjectDiamond->GetText(), "+" + std::to_string(expected));
    }
    // Further frames must not carry the count past its target.
    Frames(5);
    EXPECT_EQ(mWin->ObjectDiamond->GetText(), "+36");
}

TEST_F(YouWinTest, ButtonsSendTheirEvents)
{
    struct Case { int stars; const char* button; const char* event; };
    // The star count picks the visible button group, so each button is paired with a count that
    // shows it. Two buttons share next_song and two share retry.
    const Case CASES[] = {
        {1, "Retry", "retry"}, {1, "SkipSong", "next_song"}, {3, "NextSong", "next_song"}, {3, "Replay", "retry"},
        {1, "Home", "home_finish"}, {1, "Share", "share"}, {1, "Multiply", "get_diamond_multiply"},
    };
    BuildScreens();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.button);
        // Five diamonds keep the Multiply button on screen for its case.
        mWin->SetInfo("Song", 10, c.stars, 5, Song("next"));
        Show(*mWin);
        // Cleared after Show, so that only what the press sends is compared.
        mEvents.clear();
        ASSERT_TRUE(Press(mWin->GetGameObject(), c.button));
        EXPECT_EQ(mEvents, std::vector<std::string>{c.event});
        Hide(*mWin);
    }
}

TEST_F(YouWinTest, SuggestedSongPlaysOnceFromResultEvenAfterTwoShowings)
{
    // Locals are destroyed in reverse order, so the store goes before the folder that holds its
    // file.
    TempDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.File("settings.db")));
    GameObject* data = mScene->CreateGameObject("Data");
    SongMgr* songs = data->AddComponent<SongMgr>();
    ShopMgr* shop = data->AddComponent<ShopMgr>();
    ProfileMgr* profile = data->AddComponent<ProfileMgr>();
    profile->SongMgr = songs;
    profile->ShopMgr = shop;
    profile->SetSettingsStore(&store);
    ASSERT_TRUE(songs->LoadSong(R"({"List":[{"ID":"first","Name":"First","Path":"a"},
        {"ID":"next","Name":"Next Song","Path":"b","Tag":"new"},
        {"ID":"dear","Name":"Dear","Path":"c","Locked":true,"Diamond":100}]})"));
    shop->LoadBall();
    // Init comes last, once the profile has its managers and store and both the songs and the
    // balls are loaded.
    profile->Init();
    mGame->ProfileMgr = profile;
    mGame->SongMgr = songs;
    BuildScreens();

    // Two showings go before the one that is tested. If each left its own listener behind, a
    // single press would later send select_song several times.
    for (int showing = 0; showing < 2; ++showing) {
        mWin->SetInfo("First", 10, 1, 0, songs->GetSong(1));
        Show(*mWin);
        Hide(*mWin);
    }
    mWin->SetInfo("First", 10, 1, 0, songs->GetSong(1));
    Show(*mWin);
    // The cell is named after the song's ID, not its display name "Next Song".
    GameObject* cell = FindIn(mWin->GetGameObject(), "Song_next");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(IsShown(FindIn(*cell, "Tag")));
    EXPECT_FALSE(IsShown(FindIn(*cell, "Unlock")));
    mEvents.clear();
    ASSERT_TRUE(Press(*cell, "Play"));
    EXPECT_EQ(mEvents, std::vector<std::string>{"select_song"});
    EXPECT_EQ(mGame->GetSongLocation(), "Result");
    EXPECT_EQ(mGame->GetSongIndex(), 1);
    // Playing the song takes its "new" tag away while the cell is still on screen.
    EXPECT_FALSE(IsShown(FindIn(*cell, "Tag")));
    // Three showings and one play leave the count at one, so the showings do not add one each.
    EXPECT_EQ(mChallenges.stops, 1);

    // The cell itself: a little squeeze, then the same play.
    mEvents.clear();
    mWin->SuggestSong->m_Cell->Click();
    EXPECT_TRUE(mEvents.empty());
    Frames(20);
    EXPECT_EQ(mEvents, std::vector<std::string>{"select_song"});

    // Hidden, the cell answers nothing.
    Hide(*mWin);
    mEvents.clear();
    // The buttons are clicked directly, and the frames that follow give a delayed play, like the
    // cell's above, time to appear.
    mWin->SuggestSong->m_Play->Click();
    mWin->SuggestSong->m_Cell->Click();
    Frames(20);
    EXPECT_TRUE(mEvents.empty());

    // A locked song with a price: the cell's own play, paid from the diamonds when they suffice.
    mWin->SetInfo("First", 10, 1, 0, songs->GetSong(2));
    Show(*mWin);
    GameObject* locked = FindIn(mWin->GetGameObject(), "Song_dear");
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(IsShown(FindIn(*locked, "Unlock")));
    EXPECT_FALSE(IsShown(FindIn(*locked, "Play")));
    // Adding the difference sets the balance to exactly 40, whatever the profile started with. The
    // price is 100, so the press must leave song and balance alone.
    profile->AddDiamond(40 - profile->GetDiamond());
    ASSERT_TRUE(Press(*locked, "Unlock"));
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(profile->IsSongLocked(2));
    EXPECT_EQ(profile->GetDiamond(), 40);
    // 40 + 100 = 140, and the price of 100 brings it back to 40: the same figure as before, but
    // this time after a payment.
    profile->AddDiamond(100);
    ASSERT_TRUE(Press(*locked, "Unlock"));
    EXPECT_EQ(profile->GetDiamond(), 40);
}

TEST_F(YouWinTest, BackKeyClosesAPopupFirstThenGoesHome)
{
    BuildScreens();
    // An empty builder will do, because only the popup's visibility matters here.
    mPopups->Register("NoDiamond", [](Popup&, RectTransform&) {});
    mWin->SetInfo("Song", 10, 1, 0, Song("next"));
    Show(*mWin);
    mPopups->Show("NoDiamond");
    Frames(15);
    BackKey();
    // The popup gets frames to close, as it got frames to open, before its visibility is read.
    Frames(15);
    EXPECT_FALSE(mPopups->IsAnyVisible());
    EXPECT_EQ(CountEvents("home_finish"), 0u);
    EXPECT_TRUE(mWin->GetGameObject().IsActiveSelf());
    BackKey();
    EXPECT_EQ(CountEvents("home_finish"), 1u);
    // Two presses but one tracked entry: the press that closed the popup does not count as leaving
    // the result.
    EXPECT_EQ(mTracking.Count("back:Result"), 1u);
}
