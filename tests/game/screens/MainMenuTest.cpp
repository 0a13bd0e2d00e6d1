/*
 * Drives a complete main menu without a window and checks what the player would see and what the
 * session receives. Each test sets up the profile, the song list or the remote config, shows the
 * menu, acts through named buttons or direct calls, runs frames, then reads cells, texts and
 * recorded events. The recorders keep everything since the start of the test, so the table-driven
 * tests clear them between cases. List positions come from the fixture, where the imported song
 * sits at 0 and the catalogue follows it. Timings assume 60 frames to a second.
 */
#include "game/screens/MainMenu.h"

#include <string>
#include <vector>
#include "common/AllocationCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiDrawList.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/screens/Badge.h"
#include "game/screens/TabController.h"
#include "game/screens/MenuFixture.h"
#include "game/services/LocalNotification.h"

class MainMenuTest : public MenuFixture {};

// The imported song is the one entry that names "my songs" in its category, so the first tab keeps
// position 0 and hides the rest. Cells are switched on and off in place, and their indices stay
// the same under both tabs.
TEST_F(MainMenuTest, TabsShowTheSongsOfTheirCategory)
{
    ShowMenu();
    struct Case { const char* tab; std::vector<bool> shown; };
    const Case CASES[] = {
        {"TabMySongs", {true, false, false, false, false}},
        {"TabAll", {true, true, true, true, true}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.tab);
        Press(c.tab);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(i).GetGameObject().IsActiveSelf(), c.shown[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(Find("ImportSong")->IsActiveSelf());     // the import row stays under both tabs
    }
}

// The label is the time left, reduced to minutes and seconds within the hour. With 300 s of
// cool-down and 100 s gone, 200 s remain, which is 3 * 60 + 20 and reads "03:20". With 3600 s left
// the minutes wrap to "00:00", and a second later 3599 s reads "59:59". A challenge time of 0
// means none was done, so no cool-down shows whatever the config says.
TEST_F(MainMenuTest, ChallengeCoolDownCountsMinutesAndSecondsOfTheHour)
{
    struct Case { const char* name; int coolDown; int completedAgo; bool shown; const char* label; const char* after1s; };
    const Case CASES[] = {
        {"no challenge done", 300, -1, false, "", ""},
        {"200 s left", 300, 100, true, "03:20", "03:19"},
        {"an hour left wraps", 3700, 100, true, "00:00", "59:59"},
        {"cool-down just over", 300, 300, false, "", ""},
        {"one second left", 300, 299, true, "00:01", "00:00"},
    };
    // The remote config is global and outlives this test, so its value is kept here and put back
    // at the end.
    const int32_t saved = Config::Remote.Challenge.TimeCountDown;
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Config::Remote.Challenge.TimeCountDown = c.coolDown;
        mProfile->SetChallengeTime(c.completedAgo < 0 ? 0 : static_cast<int32_t>(mNow - c.completedAgo));
        // Switching the menu off makes the following ShowMenu a new showing, which picks up the
        // changed challenge time and cool-down.
        mMenu->GetGameObject().SetActive(false);
        ShowMenu();
        GameObject* coolDown = Find("CountDown");
        Button* challenge = Find("Challenge")->GetComponent<Button>();
        ASSERT_EQ(coolDown->IsActiveSelf(), c.shown);
        // The button and the cool-down exclude each other: while the countdown is visible the
        // challenge cannot be pressed.
        EXPECT_EQ(challenge->Interactable, !c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(mMenu->ChallengeCountDownText->GetText(), c.label);
        // The fixture's clock stands still at mNow, so the label moves on by the frames that are
        // run: 60 of them take one second off.
        Frames(60);
        EXPECT_EQ(mMenu->ChallengeCountDownText->GetText(), c.after1s);
    }
    // The last case ran out: the button answers again and the cool-down is gone.
    Frames(2);
    EXPECT_FALSE(Find("CountDown")->IsActiveSelf());
    EXPECT_TRUE(Find("Challenge")->GetComponent<Button>()->Interactable);
    Config::Remote.Challenge.TimeCountDown = saved;
}

// Presses are 0 for left and 1 for right, compared one by one with the code. A match moves the
// index on, a mismatch sets it back to 0, and completing the code sends the event and also returns
// the index to 0, which is why twenty correct presses send it twice.
TEST_F(MainMenuTest, CheatSequenceSendsOnceAndAWrongPressStartsOver)
{
    ShowMenu();
    std::vector<int> full(MainMenu::CHEAT_CODE.begin(), MainMenu::CHEAT_CODE.end());
    std::vector<int> nineThenWrong(full.begin(), full.end() - 1);
    // Entries are 0 or 1, so 1 minus an entry is always the wrong press for that place.
    nineThenWrong.push_back(1 - full.back());
    std::vector<int> twice = full;
    twice.insert(twice.end(), full.begin(), full.end());
    std::vector<int> wrongThenFull = {1 - full[0]};
    wrongThenFull.insert(wrongThenFull.end(), full.begin(), full.end());
    // A mismatch that equals the first entry still does not count as a first match.
    size_t k = 1;
    while (full[k] == full[0]) ++k;
    // Takes the opening run of equal entries and repeats that value once more where the code
    // changes. For a code opening 0, 0, 1 the presses would be 0, 0, 0, and the third must leave
    // the index at 0, not 1.
    std::vector<int> restartLike(full.begin(), full.begin() + static_cast<long>(k));
    restartLike.push_back(full[0]);
    struct Case { const char* name; std::vector<int> presses; size_t sent; int index; };
    const Case CASES[] = {
        {"the full ten", full, 1, 0},
        {"nine then a wrong one", nineThenWrong, 0, 0},
        {"twenty in order", twice, 2, 0},
        {"a wrong first press", wrongThenFull, 1, 0},
        {"three good ones", {full[0], full[1], full[2]}, 0, 3},
        {"a mismatch like the first entry", restartLike, 0, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // The index carries over from the case before, such as the 3 left by the three good
        // presses, so it is brought back to 0 first. The value 2 matches neither kind of entry.
        for (int i = 0; i < 12; ++i) mMenu->OnCheatPress(2);   // an impossible press clears what came before
        mViews.events.clear();
        for (int press : c.presses) Press(press == 0 ? "CheatLeft" : "CheatRight");
        EXPECT_EQ(mViews.Count(GameEvents::ENABLE_CHEAT), c.sent);
        EXPECT_EQ(mMenu->GetCheatIndex(), c.index);
    }
}

// The tag is compared without regard to case or surrounding spaces: "New" and "new" both show the
// badge, and " hidden " counts as hidden. Playing rewrites a new tag to "hidden", while any other
// tag tried here is stored back exactly as it was, spaces included.
TEST_F(MainMenuTest, NewTagIsClearedWhenTheSongFirstPlays)
{
    ShowMenu();
    struct Case { const char* tag; bool badgeBefore; bool badgeAfter; const char* stored; };
    const Case CASES[] = {
        {"New", true, false, "hidden"},
        {"new", true, false, "hidden"},
        {" hidden ", false, false, " hidden "},
        {"hot", true, true, "hot"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.tag);
        SelectSong& cell = Cell(NEW);
        cell.GetSongInfo()->Tag = c.tag;
        // Handing the cell its own song again makes it read the changed tag and set the badge from
        // it.
        cell.SetSongInfo(cell.GetSongInfo());
        EXPECT_EQ(cell.m_Tag->IsActiveSelf(), c.badgeBefore);
        mMenu->TagSelected(NEW);
        EXPECT_EQ(cell.m_Tag->IsActiveSelf(), c.badgeAfter);
        // The tag was written through the cell's song and is read here from the song manager, so
        // both must refer to the same song object.
        EXPECT_EQ(mSongs->GetSong(NEW)->Tag, c.stored);
    }
}

// The priced song costs 150 diamonds, and a balance equal to the price is enough: 200 leaves 50,
// 150 leaves 0, and 149 is left untouched while the popup opens. The other locked song has no
// price, so its cell asks for a video and leaves even 500 diamonds alone.
TEST_F(MainMenuTest, LockedCellPaysDiamondsOrOffersTheVideo)
{
    ShowMenu();
    struct Case { const char* name; int cell; int diamonds; bool unlocked; int diamondsAfter; const char* location;
                  size_t noDiamondPopups; size_t videos; };
    const Case CASES[] = {
        {"enough diamonds", PRICED, 200, true, 50, "Main Menu Unlock With Diamond", 0, 0},
        {"exactly the price", PRICED, 150, true, 0, "Main Menu Unlock With Diamond", 0, 0},
        {"too few diamonds", PRICED, 149, false, 149, "", 1, 0},
        {"a video song", VIDEO, 500, false, 500, "Main Menu", 0, 1},   // the video remembers where it was asked
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        SelectSong& cell = Cell(c.cell);
        // Adding the difference sets an exact balance, whatever the previous case left behind.
        mProfile->AddDiamond(c.diamonds - mProfile->GetDiamond());
        // An earlier case may have unlocked this song, so both the song's flag and the cell's own
        // state are locked again before the press.
        mSongs->GetSong(c.cell)->Locked = true;
        cell.Lock();
        mViews.events.clear();
        mViews.popups.clear();
        mAds.unlockVideos.clear();
        // Emptied so that a location left by the previous case cannot pass for this one. The case
        // with too few diamonds expects it to stay empty.
        mGame->SetSongLocation("");
        PressIn(cell, "Unlock");
        EXPECT_EQ(cell.IsLocked(), !c.unlocked);
        EXPECT_EQ(mProfile->IsSongLocked(c.cell), !c.unlocked);
        EXPECT_EQ(mProfile->GetDiamond(), c.diamondsAfter);
        // Paying also starts the song at once, while the refused and the video cases must start
        // nothing.
        EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), c.unlocked ? 1u : 0u);
        EXPECT_EQ(mGame->GetSongLocation(), c.location);
        EXPECT_EQ(std::count(mViews.popups.begin(), mViews.popups.end(), "NoDiamond"), static_cast<long>(c.noDiamondPopups));
        EXPECT_EQ(mAds.unlockVideos.size(), c.videos);
    }
}

// The location is the given place plus a suffix that depends on the song: none for song 0, the
// diamond one for a song with a price, and the ad one for a locked song without a price. The start
// must also make the song the session's current one and the profile's last one.
TEST_F(MainMenuTest, UnlockingStartsTheSongWithItsLocation)
{
    ShowMenu();
    struct Case { int index; const char* location; };
    const Case CASES[] = {
        {MINE, "Main Menu"},                          // song 0: no suffix
        {PRICED, "Main Menu Unlock With Diamond"},
        {VIDEO, "Main Menu Unlock With Ad"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.location);
        mSongs->GetSong(c.index)->Locked = true;
        Cell(c.index).Lock();
        mViews.events.clear();
        mMenu->UnLockSong(c.index, "Main Menu");
        EXPECT_FALSE(Cell(c.index).IsLocked());
        EXPECT_FALSE(mProfile->IsSongLocked(c.index));
        EXPECT_EQ(mGame->GetSongIndex(), c.index);
        EXPECT_EQ(mProfile->LastSongId(), mSongs->GetSong(c.index)->ID);
        EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
        EXPECT_EQ(mGame->GetSongLocation(), c.location);
    }
}

// Song 0 is locked beforehand, so the test proves that the first launch unlocks it as well as
// starting it. The flag is cleared in the process.
TEST_F(MainMenuTest, FirstLaunchGoesStraightIntoTheFirstSong)
{
    mSongs->GetSong(0)->Locked = true;
    Cell(0).Lock();
    ShowMenu(true);
    EXPECT_FALSE(mProfile->FirstLaunch());
    EXPECT_FALSE(Cell(0).IsLocked());
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
    EXPECT_EQ(mTracking.Count("1st:start_game"), 1u);
    EXPECT_FALSE(Cell(0).IsListen());                 // no preview starts over the run
    // Shown again later, it is an ordinary showing.
    mMenu->GetGameObject().SetActive(false);
    ShowMenu(false);
    // Still the single start from the first showing, since the events were not cleared in between.
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
}

// The first-launch flag must survive a showing that has no cells to start from; if it were used up
// there, the first song would not start by itself later.
TEST_F(MainMenuTest, AShowingBeforeTheListExistsDoesNothing)
{
    MainMenu* early = MainMenu::Build(Root());
    mProfile->SetFirstLaunch(true);
    early->GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_TRUE(mProfile->FirstLaunch());
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 0u);
    // Once the list is built, the next showing is the first one: song 0 starts.
    mViews.menu = early;
    // The early menu now receives the session's unlock calls in place of the fixture's menu. It is
    // still active from the empty showing, so it has to go off before it can be shown again.
    early->GetGameObject().SetActive(false);
    early->CreateSongList(mSongs->GetSongs());
    early->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_FALSE(mProfile->FirstLaunch());
    EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
    EXPECT_FALSE(early->GetCell(0)->IsLocked());
}

// The counter runs evenly from 100 to 220 over 120 frames. The 60th frame, shown[59], is half way
// at 100 + 120 / 2 = 160, and shown[110] is at about 211. The loop runs 130 frames, leaving ten
// spare for the count to end.
TEST_F(MainMenuTest, DiamondCounterCountsToTheNewBalanceOverTwoSeconds)
{
    mProfile->AddDiamond(100 - mProfile->GetDiamond());
    ShowMenu();
    EXPECT_EQ(mMenu->ObjectDiamond->GetText(), "100");
    mProfile->AddDiamond(120);                    // a video bonus or the lucky event, elsewhere
    std::vector<int> shown;
    for (int frame = 0; frame < 130; ++frame) {
        Frames(1);
        shown.push_back(std::stoi(mMenu->ObjectDiamond->GetText()));
    }
    EXPECT_EQ(mMenu->GetDiamondDisplay(), 220);
    // The number may stand still between two frames but must not drop on its way up.
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_GE(shown[i], shown[i - 1]) << "frame " << i;
    EXPECT_NEAR(shown[59], 160, 3);              // half way after one second: linear
    EXPECT_LT(shown[110], 220);                  // still counting just before two seconds
    EXPECT_EQ(shown.back(), 220);
}

// The badge follows the profile's count within one frame. At zero it is hidden and its text is
// left alone, so the last case still reads "3" from the case before; the order of the cases
// therefore matters.
TEST_F(MainMenuTest, ShopBadgeShowsCompletedGiftsAndShakesTheShop)
{
    ShowMenu();
    Badge* badge = mMenu->ButtonShopBadge;
    // Tweens are looked up by the address of what they move, here the shop button's transform.
    const void* shop = &mMenu->ButtonShop->GetTransform();
    struct Case { int gifts; bool shown; const char* text; bool shaking; };
    const Case CASES[] = {
        {0, false, "0", false},
        {2, true, "2", true},
        {3, true, "3", true},
        {0, false, "3", false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.gifts);
        mProfile->SetRewardCompleteCount(c.gifts);
        Frames(1);
        EXPECT_EQ(badge->GetGameObject().IsActiveSelf(), c.shown);
        EXPECT_EQ(badge->BadgeNum->GetText(), c.text);
        EXPECT_EQ(Tweens::IsTweening(shop), c.shaking);
    }
    // The shake starts over when it ends, for as long as a gift waits.
    mProfile->SetRewardCompleteCount(1);
    Frames(1);
    // Ten frames past the length of one shake, so a tween found now belongs to a later round.
    Frames(static_cast<int>(MainMenu::SHOP_SHAKE_TIME * 60.0f) + 10);
    EXPECT_TRUE(Tweens::IsTweening(shop));
}

// Removing position 0 moves the remaining cells up by one, so the fixture's position constants no
// longer fit after the deletion. Quick play had pointed at the deleted song and falls back to the
// new first one, in the title and in the profile.
TEST_F(MainMenuTest, DeletingTheLastPlayedImportMovesQuickPlayToTheFirstSong)
{
    mProfile->SetLastSongId("mine");
    ShowMenu();
    EXPECT_EQ(mMenu->QuickPlayTitle->GetText(), "MY TUNE");
    Cell(MINE).m_Cell->Click();                   // an imported cell offers to delete its song
    EXPECT_EQ(mViews.Count(GameEvents::SHOW_DELETE_SONG), 1u);
    // DeleteSong takes no argument: the song is the one whose cell was clicked just before, so the
    // click has to come first.
    mMenu->DeleteSong();
    Frames(1);
    EXPECT_EQ(mMenu->GetCells().size(), 4u);
    EXPECT_EQ(mSongs->GetSongs()->size(), 4u);
    EXPECT_EQ(mMenu->GetCell(0)->GetSongInfo()->ID, "free");
    EXPECT_EQ(mMenu->QuickPlayTitle->GetText(), "MEADOW JIG");
    EXPECT_EQ(mProfile->LastSongId(), "free");
    EXPECT_EQ(Find("Song_mine"), nullptr);
}

// Three ways lead to the same start, with the plain location and no unlock suffix, because these
// songs are not locked.
TEST_F(MainMenuTest, QuickPlayAndCellsStartTheirSong)
{
    mProfile->SetLastSongId("new");
    ShowMenu();
    EXPECT_EQ(mMenu->QuickPlayTitle->GetText(), "SUNNY STEPS");
    struct Case { const char* name; std::function<void()> press; int index; };
    const Case CASES[] = {
        {"quick play", [this] { Press("QuickPlay"); }, NEW},
        {"a cell's play", [this] { PressIn(Cell(FREE), "Play"); }, FREE},
        {"the cell itself", [this] { Cell(FREE).m_Cell->Click(); Frames(20); }, FREE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mViews.events.clear();
        mTracking.events.clear();
        // Puts the session on a song that no case expects, so the index checked below must come
        // from the press.
        mGame->SetSongIndexByInfo(*mSongs->GetSong(MINE));    // leaves the profile's last song alone
        c.press();
        EXPECT_EQ(mViews.Count(GameEvents::SELECT_SONG), 1u);
        EXPECT_EQ(mGame->GetSongIndex(), c.index);
        EXPECT_EQ(mGame->GetSongLocation(), "Main Menu");
        EXPECT_EQ(mTracking.Count("1st:new_song"), 1u);
        EXPECT_TRUE(Cell(c.index).IsHighlighted());
    }
}

// Each button must send its event exactly once for a single click.
TEST_F(MainMenuTest, MenuButtonsSendTheirEvents)
{
    ShowMenu();
    struct Case { const char* button; GameEventKey event; };
    const Case CASES[] = {
        {"GetDiamond", GameEvents::GET_DIAMOND},
        {"Challenge", GameEvents::SHOW_CHALLENGE},
        {"ImportSong", GameEvents::IMPORT_SONG},
        {"Privacy", GameEvents::PRIVACY},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.button);
        mViews.events.clear();
        Press(c.button);
        EXPECT_EQ(mViews.Count(c.event), 1u);
    }
    EXPECT_FALSE(Find("LuckyEvent")->IsActiveSelf());
}

// Warms the menu up, then counts allocations over 120 idle frames and over one full scroll. The
// profile is set so that the badge, the shake and the challenge time are in play.
TEST_F(MainMenuTest, IdleAndScrollingFramesAllocateNothingOnceBuilt)
{
    mProfile->AddDiamond(300);
    mProfile->SetRewardCompleteCount(1);          // the badge is refreshed and the shop shakes every frame
    mProfile->SetChallengeTime(static_cast<int32_t>(mNow - 10));
    ShowMenu();
    UiDrawList list;
    // One frame of menu logic and a rebuild of the canvas into the same list, which is reused so
    // that its storage can carry over.
    auto frame = [&] {
        Frames(1);
        list.Clear();
        Canvas::BuildAll(list);
    };
    // A drag down the list and back, queued before it plays: the script's own queue is not the menu's doing.
    constexpr int DRAG_FRAMES = 20;
    auto queueScroll = [&] {
        const glm::vec2 top{540, 800}, bottom{540, 300};
        for (glm::vec2 from : {top, bottom}) {
            const glm::vec2 to = from == top ? bottom : top;
            for (int i = 0; i <= DRAG_FRAMES; ++i) mInput.Hold(Px(from + (to - from) * (i / float(DRAG_FRAMES))), 1);
            mInput.Release(1);
        }
    };
    // Each direction takes 21 held frames, 0 to 20 inclusive, and one for the release: 22 frames,
    // or 44 for both.
    constexpr int SCROLL_FRAMES = 2 * (DRAG_FRAMES + 2);
    // One of each first: the draw list and the tweens' pool grow to what a frame needs.
    queueScroll();
    for (int i = 0; i < SCROLL_FRAMES + 150; ++i) frame();

    AllocationCounter::Start();
    for (int i = 0; i < 120; ++i) frame();
    const long idle = AllocationCounter::Stop();
    queueScroll();
    AllocationCounter::Start();
    float furthest = 0.0f;
    for (int i = 0; i < SCROLL_FRAMES; ++i) {
        frame();
        // The drag ends by coming back, so the furthest offset is kept; the final one would not
        // show that the list had moved.
        furthest = std::max(furthest, mMenu->ScrollView->GetScrollOffset());
    }
    const long scrolling = AllocationCounter::Stop();
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(scrolling, 0);
    EXPECT_GT(furthest, 300.0f);                      // the list did move
}

// The clock and the choice of text are fixed, which makes the message and the fire time exact.
TEST_F(MainMenuTest, StartingSchedulesTheInvitationNamingTheSuggestedSong)
{
    // The notification center is shared by the whole process, so it is emptied before and after
    // the test to keep the count of one true.
    NotificationCenter::Reset();
    LocalNotification* invitation = mMenu->GetGameObject().AddComponent<LocalNotification>();
    invitation->SetSettingsStore(&mStore);
    invitation->NowSeconds = [this] { return mNow; };
    invitation->PickText = [](size_t) { return size_t{0}; };
    ShowMenu();
    const std::string song = mGame->GetNotificationSong();
    // An empty name would also satisfy the text comparison below, so it is ruled out first.
    ASSERT_FALSE(song.empty());
    const std::vector<ScheduledNotification> scheduled = NotificationCenter::GetScheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].Notification.Text, "[NEW] " + song + " is in da house. Play that LIT song now!");
    EXPECT_EQ(scheduled[0].Notification.FireTime, mNow + LocalNotification::FIRE_DELAY_SECONDS);
    // The stored id has to match the scheduled one; the default of -1 would show that nothing was
    // saved.
    EXPECT_EQ(mStore.GetInt("NotifyID", -1), scheduled[0].Id);
    NotificationCenter::Reset();
}
