/*
 * Drives the real file browser by presses, back keys and counted frames, then compares its state,
 * the shown views and the row titles with expected values. OpenBrowser presses the import entry
 * and runs two frames, in which the browser checks the permission, so permission and settings must
 * be set before that call. Looped cases share one browser, one menu and one event list, so a case
 * has to clear what it counts and end with the bare menu showing. The search tests also wait for
 * the walk to end, as it runs beside the frames.
 */
#include <filesystem>
#include "game/import/ImportFixture.h"
#include "engine/ui/Text.h"

using STATUS = RuntimePermissions::STATUS;
using ANSWER = RuntimePermissions::ANSWER;

TEST_F(ImportFixture, ThePermissionDecidesWhatTheBrowserShows)
{
    // One opening of the browser: the permission found, the reply its dialog would give, the press
    // made, and what must show afterwards.
    struct Case {
        const char* name;
        STATUS status;
        ANSWER answer;
        const char* press;                  // on the permission panel, or nothing
        BSTATE state;                       // afterwards
        std::vector<std::string> shown;     // views afterwards
        size_t closes;                      // close_file_browser sent
    };
    const Case CASES[] = {
        {"granted: the roots at once", STATUS::GRANTED, ANSWER::GRANT, nullptr, BSTATE::BROWSE_FILES, {"MainMenu", "FileBrowser"}, 0},
        {"to ask: the panel waits", STATUS::SHOULD_ASK, ANSWER::GRANT, nullptr, BSTATE::POPUP_REQUEST_PERMISSION, {"MainMenu", "FileBrowser"}, 0},
        {"allowed in the dialog", STATUS::SHOULD_ASK, ANSWER::GRANT, "FileBrowser/Allow", BSTATE::BROWSE_FILES, {"MainMenu", "FileBrowser"}, 0},
        {"refused in the dialog", STATUS::SHOULD_ASK, ANSWER::REFUSE, "FileBrowser/Allow", BSTATE::CLOSE, {"MainMenu"}, 1},
        {"not now", STATUS::SHOULD_ASK, ANSWER::GRANT, "FileBrowser/NotNow", BSTATE::CLOSE, {"MainMenu"}, 1},
        {"refused for good: the settings prompt", STATUS::DENIED, ANSWER::REFUSE, nullptr, BSTATE::CLOSE, {"MainMenu", "SettingPermission"}, 0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        RuntimePermissions::Set(c.status, c.answer);
        // A denied opening raises this flag and the next opening lowers it, as the test after this
        // one shows. Starting from false keeps a case independent of the one before it.
        mBrowser->isOpeningSettingPopup = false;
        // The clean-up at the end of the loop sends close_file_browser itself, so without this the
        // closes of a case would include that one.
        mEvents.clear();
        OpenBrowser();
        if (c.press) {
            ASSERT_TRUE(Press(c.press));
            Frames(2);
        }
        // A closing view fades out over several frames and counts as shown until then.
        Frames(20);
        EXPECT_EQ(mBrowser->GetState(), c.state);
        EXPECT_EQ(ShownViews(), c.shown);
        EXPECT_EQ(CountEvents("close_file_browser"), c.closes);
        // The permission panel is part of the browser's own view, so "FileBrowser" is among the
        // shown views in both open states. These two objects tell them apart, and in the CLOSE
        // state both must be inactive.
        const bool browsing = c.state == BSTATE::BROWSE_FILES;
        EXPECT_EQ(Active(mBrowser->FileBrowser), browsing);
        EXPECT_EQ(Active(mBrowser->FileBrowserPopup), c.state == BSTATE::POPUP_REQUEST_PERMISSION);
        if (browsing) EXPECT_EQ(RowTitles(), (std::vector<std::string>{FileBrowserItem::MakeTitle(FileListing::FileName(mMusic.Path()))}));
        // The events are sent without asking which view is up, since a case may end in the
        // browser, in the settings prompt or already at the menu.
        mScreens.Graph->OnGameEvent("close_file_browser");
        mScreens.Graph->OnGameEvent("close_delete_song");
        mScreens.Graph->OnGameEvent("open_game_setting");
        Frames(20);
        // The next case starts by pressing the menu's import entry, so the loop stops here if a
        // view is still open.
        ASSERT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
    }
}

// Each case opens the browser twice. The first opening finds the permission denied, raises
// isOpeningSettingPopup and shows the prompt; the second lowers the flag and follows the status
// set in between: GRANTED browses, DENIED closes.
TEST_F(ImportFixture, AfterTheSettingsTheBrowserAsksOnceMore)
{
    struct Case { const char* name; STATUS afterSettings; BSTATE state; };
    const Case CASES[] = {
        {"turned on in the settings", STATUS::GRANTED, BSTATE::BROWSE_FILES},
        {"still off", STATUS::DENIED, BSTATE::CLOSE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        RuntimePermissions::Set(STATUS::DENIED, ANSWER::REFUSE);
        OpenBrowser();
        ASSERT_TRUE(RunUntilShown("SettingPermission", 30));
        EXPECT_TRUE(mBrowser->isOpeningSettingPopup);
        // Compared as a difference, so the check does not depend on what an earlier case left in
        // the counter.
        const int opened = RuntimePermissions::GetSettingsOpenedCount();
        ASSERT_TRUE(Press("SettingPermission/Settings"));
        Frames(20);
        EXPECT_EQ(RuntimePermissions::GetSettingsOpenedCount(), opened + 1);
        EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));

        // The status changes while the browser is closed, as it does when a player switches the
        // permission in the system settings and comes back.
        RuntimePermissions::Set(c.afterSettings, ANSWER::REFUSE);
        OpenBrowser();
        Frames(20);
        EXPECT_FALSE(mBrowser->isOpeningSettingPopup);
        EXPECT_EQ(mBrowser->GetState(), c.state);
        mScreens.Graph->OnGameEvent("close_file_browser");
        Frames(20);
    }
}

// The steps form one walk and each starts where the one before ended: the depth goes 0, 1, 2, 1,
// 2, 1, 0. A step cannot be moved or dropped without changing those after it.
TEST_F(ImportFixture, FoldersAreWalkedByRowsAndByTheBackKey)
{
    // B Side is made before A Side and holds only a subfolder, so the expected order has to come
    // from the listing and not from creation.
    Song("B Side/deep/inner.mp3");
    Song("A Side/One.mp3");
    // A file of exactly MIN_FILE_BYTES is still too small, so A Side must offer ONE alone.
    Song("A Side/small.mp3", FileListing::MIN_FILE_BYTES);
    Song("top.mp3");
    std::filesystem::create_directories(mMusic.File(".hidden"));
    const std::string root = FileListing::FileName(mMusic.Path());
    OpenBrowser();

    struct Step { const char* name; std::string press; bool back; int deep; std::vector<std::string> rows; };
    // The parent row comes first, then the folders, then the songs without their extension. The
    // same list is expected on the way down and on both ways back up.
    const std::vector<std::string> top = {"BACK...", "A SIDE", "B SIDE", "TOP"};
    const Step STEPS[] = {
        {"the roots", "", false, 0, {FileBrowserItem::MakeTitle(root)}},
        {"into the root", "FileBrowser/Row_" + root, false, 1, top},
        {"into a folder", "FileBrowser/Row_B Side", false, 2, {"BACK...", "DEEP"}},
        {"the parent row", "FileBrowser/Row_Back", false, 1, top},
        {"a folder's songs", "FileBrowser/Row_A Side", false, 2, {"BACK...", "ONE"}},
        {"back key: up a level", "", true, 1, top},
        {"back key again: the roots", "", true, 0, {FileBrowserItem::MakeTitle(root)}},
    };
    for (const Step& s : STEPS) {
        SCOPED_TRACE(s.name);
        if (!s.press.empty()) ASSERT_TRUE(Press(s.press));
        if (s.back) {
            // The last field is the back key. Input is taken in by a frame, so one runs before the
            // frames that let the rows change.
            mInput.Push({false, glm::vec2(0.0f), true});
            Frames(1);
        }
        Frames(3);
        EXPECT_EQ(mBrowser->GetState(), BSTATE::BROWSE_FILES);
        EXPECT_EQ(mBrowser->GetDeep(), s.deep);
        EXPECT_EQ(RowTitles(), s.rows);
    }
    // At the roots the back key closes the browser.
    mEvents.clear();
    mInput.Push({false, glm::vec2(0.0f), true});
    Frames(20);
    EXPECT_EQ(CountEvents("close_file_browser"), 1u);
    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
    // Nothing clears the tracking in this test, so a count of one also shows that the two earlier
    // back keys, which only went up a level, were not reported.
    EXPECT_EQ(mTracking.Count("back:File Browser"), 1u);
    EXPECT_FALSE(mGame->IsShowExitPopup()) << "the menu under the browser did not take the key too";
}

// The long ASCII title keeps 25 characters and gains three dots. The last case does the same with
// two-byte letters, so the cut must count characters: counting bytes would keep about half as many
// and could split a letter.
TEST_F(ImportFixture, RowTitlesAreUpperCaseAndShortEnoughForARow)
{
    struct Case { const char* name; const char* title; };
    const Case CASES[] = {
        {"0", "INTERNAL STORAGE"},
        {"Night Drive", "NIGHT DRIVE"},
        {"\xc3\xa9t\xc3\xa9 song", "\xc3\xa9T\xc3\xa9 SONG"},          // only ASCII letters change case
        {"A very long song title that goes on and on", "A VERY LONG SONG TITLE TH..."},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9..."},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileBrowserItem::MakeTitle(c.name), c.title);
    }
}

// The names run from s0 to s9999 without a repeat (folder 12, file 34 gives s1234), because the
// search lists a file name only once and a repeat would lower the total.
TEST_F(ImportFixture, TheSearchRunsOnAWorkerWhileFramesGoOn)
{
    // 10,000 songs in 100 folders, a link back to the top and a broken link on the way.
    for (int folder = 0; folder < 100; ++folder)
        for (int file = 0; file < 100; ++file)
            Song("f" + std::to_string(folder) + "/s" + std::to_string(folder * 100 + file) + ".mp3");
    std::filesystem::create_directory_symlink(mMusic.Path(), mMusic.File("f5/loop"));
    std::filesystem::create_directory_symlink(mMusic.File("nowhere"), mMusic.File("f6/broken"));
    // The fixture turns this off. It must be on before the browser opens, which then starts
    // searching at once instead of showing the roots.
    Config::Remote.General.UseAutoSearch = true;
    OpenBrowser();
    ASSERT_EQ(mBrowser->GetState(), BSTATE::SEARCH_FILES);

    // The limit ends the loop if the search never does; the ASSERT after it then reports that.
    int frames = 0;
    // Each flag starts true and is combined with every frame's reading, so a single wrong frame
    // leaves it false to the end.
    bool wheelShown = true, listHidden = true, buttonHidden = true;
    while (mBrowser->IsSearching() && frames < 100000) {
        wheelShown = wheelShown && Active(mBrowser->FileBrowserLoadingIcon);
        listHidden = listHidden && !Active(&mBrowser->ScrollViewContent->GetGameObject());
        buttonHidden = buttonHidden && !Active(&mBrowser->FileBrowserSearch->GetGameObject());
        Frames(1);
        ++frames;
    }
    EXPECT_GT(frames, 0) << "the walk took no frame: it ran on the main thread";
    EXPECT_TRUE(wheelShown && listHidden && buttonHidden);
    ASSERT_FALSE(mBrowser->IsSearching());
    // The rows come a few per frame; the list stops at what a finger scrolls, with a note for the rest.
    EXPECT_LE(mBrowser->GetRows().size(), static_cast<size_t>(FileBrowserControl::ROWS_PER_FRAME));
    // Twenty frames at ROWS_PER_FRAME rows each must be enough to reach MAX_LISTED_FILES, so a
    // change to either constant may need more frames here.
    Frames(20);
    EXPECT_EQ(mBrowser->GetRows().size(), FileBrowserControl::MAX_LISTED_FILES);
    // The text counts everything found, not the rows, which stop at MAX_LISTED_FILES.
    EXPECT_EQ(mBrowser->FileBrowserLocation->GetText(), "10000 SONGS FOUND");
    EXPECT_EQ(RowTitles().front(), "S0");                   // by file name: "s0.mp3" < "s1.mp3" < "s10.mp3"
    EXPECT_FALSE(Active(mBrowser->FileBrowserSearchNotFound));
    EXPECT_TRUE(Active(&mBrowser->FileBrowserSearch->GetGameObject()));
}

TEST_F(ImportFixture, ASearchThatFindsNothingShowsTheNotFoundMark)
{
    // Each file fails one rule only: the first has the right extension but just 1000 bytes, the
    // second is large enough but no mp3.
    Song("quiet/short.mp3", 1000);
    Song("quiet/notes.txt");
    OpenBrowser();
    ASSERT_TRUE(Press("FileBrowser/Search"));
    ASSERT_TRUE(RunUntilSearched());
    // An empty result stays in the search state with its mark; the browser does not fall back to
    // the roots.
    EXPECT_EQ(mBrowser->GetState(), BSTATE::SEARCH_FILES);
    EXPECT_TRUE(mBrowser->GetRows().empty());
    EXPECT_TRUE(Active(mBrowser->FileBrowserSearchNotFound));
}

TEST_F(ImportFixture, ClosingTheBrowserMidSearchStopsTheWalk)
{
    // Many files make the walk last, so that the press on Close can come while it is still going.
    for (int i = 0; i < 3000; ++i) Song("many/s" + std::to_string(i) + ".mp3");
    OpenBrowser();
    ASSERT_TRUE(Press("FileBrowser/Search"));
    ASSERT_TRUE(Press("FileBrowser/Close"));
    Frames(20);
    EXPECT_EQ(mBrowser->GetState(), BSTATE::CLOSE);
    EXPECT_FALSE(mBrowser->IsSearching());
    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_TRUE(mProfile->ImportSongFree()) << "closing without a choice keeps the free import";

    // Opened again while its hide still fades: a showing all the same.
    OpenBrowser();
    ASSERT_TRUE(Press("FileBrowser/Close"));
    // One frame starts the hide but does not finish it. The opening that follows has to win over
    // the fade and begin again at the roots, where the one row is the music folder.
    Frames(1);
    OpenBrowser();
    EXPECT_EQ(mBrowser->GetState(), BSTATE::BROWSE_FILES);
    EXPECT_EQ(mBrowser->GetRows().size(), 1u);
}
