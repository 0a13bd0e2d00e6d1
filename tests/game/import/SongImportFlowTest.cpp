/*
 * Takes an imported song through its life on the real screens: a file is picked in the browser or
 * dropped on the menu, becomes song 0, is played and is deleted again. The fixture's helpers are
 * the steps of that path and work on cell 0, so the import comes first and the menu has to show
 * again before the next step. A log sink tells an analysed run from a cached one, and is cleared
 * just before the run being judged.
 */
#include <filesystem>
#include <mutex>
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "game/data/SongCategory.h"
#include "game/import/ImportFixture.h"
#include "game/screens/Loading.h"

namespace {

// Warning and error lines, and whether the beat detector read its cache or analysed.
struct LogWatch {
    LogWatch()
    {
        // The sink holds this object's address, so the watch has to stay where it was built until
        // the destructor removes the sink.
        token = Log::AddSink([this](LogSeverity severity, std::string_view line) {
            std::lock_guard lock(mutex);
            if (severity == LogSeverity::WARNING || severity == LogSeverity::ERROR) problems.emplace_back(line);
            // The counts hang on the detector's exact wording: if its log lines are reworded, both
            // stay at 0 and the cache test fails.
            if (line.find("load notes from save file") != std::string_view::npos) ++fromCache;
            if (line.find("load notes by Analyze") != std::string_view::npos) ++analysed;
        });
    }
    ~LogWatch() { Log::RemoveSink(token); }
    void Clear()
    {
        std::lock_guard lock(mutex);
        problems.clear();
        fromCache = analysed = 0;
    }
    std::mutex mutex;
    std::vector<std::string> problems;
    int fromCache = 0;
    int analysed = 0;
    int token = 0;
};

} // namespace

class SongImportFlow : public ImportFixture {
protected:
    // The file chosen in the browser, as a player would: the browser opened, the folder walked, the row pressed.
    void ImportThroughTheBrowser(const std::string& path)
    {
        OpenBrowser();
        // Each press goes one level down. A file in a subfolder takes three: the music folder's
        // row, the subfolder's row, then the file's. A file directly in the music folder skips the
        // middle one. Just the parent folder is pressed, so a path two folders deep would not be
        // reached.
        ASSERT_TRUE(Press("FileBrowser/Row_" + FileListing::FileName(mMusic.Path())));
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (folder != mMusic.Path()) ASSERT_TRUE(Press("FileBrowser/Row_" + FileListing::FileName(folder)));
        Frames(2);
        ASSERT_TRUE(Press("FileBrowser/Row_" + FileListing::FileName(path)));
        SettleLoads();
    }
    // The first cell's play button, then frames until the run is ready or its load failed.
    STATE PlayFirstCell()
    {
        const SongInfoPtr song = mScreens.MainMenu->GetCell(0)->GetSongInfo();
        Press("MainMenu/Song_" + song->ID + "/Play");
        // The inner wait looks for the ready state alone, so a failed load has to be checked for
        // between its rounds. If neither state comes in 60 rounds, the state reached so far is
        // returned and the caller's comparison fails.
        for (int i = 0; i < 60; ++i) {
            RunUntilState(STATE::INGAME_TOUCH_TO_PLAY, 100, 0.5);
            if (mGame->GetState() == STATE::INGAME_TOUCH_TO_PLAY || mGame->GetState() == STATE::INGAME_LOAD_FAIL) break;
        }
        return mGame->GetState();
    }
    void BackToTheMenu()
    {
        mGame->Home("");
        mScreens.Graph->OnGameEvent("home");
        ASSERT_TRUE(RunUntilShown("MainMenu"));
        SettleLoads();                 // the menu's preview: a cell takes no play while its song loads
    }
    void DeleteFirstCell()
    {
        const SongInfoPtr song = mScreens.MainMenu->GetCell(0)->GetSongInfo();
        ASSERT_TRUE(Press("MainMenu/Song_" + song->ID));
        ASSERT_TRUE(RunUntilShown("DeleteSong", 60));
        ASSERT_TRUE(Press("DeleteSong/Delete"));
        Frames(20);
    }

    // Built with the fixture, before SetUp, so it also hears start-up lines; tests clear it before
    // they count.
    LogWatch mLog;
};

TEST_F(SongImportFlow, AChosenFileBecomesTheFirstSongRightAfterTheImportEntry)
{
    // The path carries a leading dash, quotes, spaces, an apostrophe and two-byte UTF-8 letters,
    // which must come through the row names, the song's name and the tracking event unchanged.
    const std::string path = RealSong("-my \"songs\"/Night \xc3\xa9t\xc3\xa9 it's.mp3");
    const size_t songsBefore = mSongs->GetSongs()->size();
    ASSERT_TRUE(mProfile->ImportSongFree());
    ImportThroughTheBrowser(path);

    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
    ASSERT_EQ(mSongs->GetSongs()->size(), songsBefore + 1);
    const SongInfoPtr song = mSongs->GetSong(0);
    EXPECT_EQ(song->ID, SongImport::PathToID(path));
    EXPECT_EQ(song->Name, "Night \xc3\xa9t\xc3\xa9 it's");
    EXPECT_TRUE(SongCategory::IsMySong(song->Category));
    SelectSong* cell = mScreens.MainMenu->GetCell(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetSongInfo(), song) << "cell 0 shows song 0";
    EXPECT_EQ(cell->GetTransform().GetSiblingIndex(), 1u) << "right after the import entry";
    EXPECT_FALSE(mProfile->ImportSongFree()) << "the import took the free trial";
    EXPECT_EQ(mProfile->ImportSongCount(), 1);
    EXPECT_EQ(mProfile->LuckyEventImportSongCount(), 1);
    EXPECT_EQ(mTracking.Count("song_import:Night \xc3\xa9t\xc3\xa9 it's:1"), 1u);

    // The same file again is not offered, and choosing it anyway makes no second record.
    mProfile->SetImportSongFree(true);
    OpenBrowser();
    ASSERT_TRUE(Press("FileBrowser/Row_" + FileListing::FileName(mMusic.Path())));
    ASSERT_TRUE(Press("FileBrowser/Row_-my \"songs\""));
    Frames(3);
    EXPECT_EQ(RowTitles(), (std::vector<std::string>{"BACK..."}));
    // Goes round the browser's list. The import was set free again above, so it is the song
    // already being there that stops a second record, not the gate.
    mScreens.MainMenu->OnFileSelect(path);
    EXPECT_EQ(mSongs->GetSongs()->size(), songsBefore + 1);
}

TEST_F(SongImportFlow, TheFirstRunAnalysesAndCachesTheNextReadsTheCacheAndDeletingRemovesAll)
{
    const std::string path = RealSong("Plucks.mp3");
    ImportThroughTheBrowser(path);
    const std::string id = SongImport::PathToID(path);
    const std::string cache = BeatDetector::GetPath(id);
    ASSERT_FALSE(Files::Exists(cache));

    mLog.Clear();
    ASSERT_EQ(PlayFirstCell(), STATE::INGAME_TOUCH_TO_PLAY);
    EXPECT_EQ(mLog.analysed, 1);
    ASSERT_TRUE(Files::Exists(cache));
    const std::optional<std::vector<NoteData>> cached = BeatDetector::GetNotesFromLocalFile(id);
    ASSERT_TRUE(cached);
    EXPECT_GT(cached->size(), 10u);

    BackToTheMenu();
    mLog.Clear();
    ASSERT_EQ(PlayFirstCell(), STATE::INGAME_TOUCH_TO_PLAY);
    EXPECT_EQ(mLog.fromCache, 1);
    EXPECT_EQ(mLog.analysed, 0);

    BackToTheMenu();
    const size_t songs = mSongs->GetSongs()->size();
    DeleteFirstCell();
    EXPECT_EQ(mSongs->GetSongs()->size(), songs - 1);
    // A non-negative index is not taken as proof that the song is there: it counts as found when
    // the song at that index also carries the id.
    EXPECT_EQ(mSongs->GetSongIndexById(id) >= 0 && mSongs->GetSong(mSongs->GetSongIndexById(id))->ID == id, false);
    EXPECT_TRUE(mProfile->GetMySongs().empty());
    for (SelectSong* cell : mScreens.MainMenu->GetCells()) EXPECT_NE(cell->GetSongInfo()->ID, id);
    EXPECT_FALSE(Files::Exists(cache));
    EXPECT_EQ(ShownViews(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_FALSE(mBrowser->IsAdded(path)) << "the browser offers the file again";
}

TEST_F(SongImportFlow, AFileThatIsNoSongEndsInTheErrorPanelAndCanBeDeleted)
{
    struct Case { const char* name; std::string path; };
    const std::string noise = Song("Not Audio.mp3", 600000);
    ASSERT_TRUE(Files::WriteText(noise, std::string(600000, 'x')));
    const std::string shortSong = mMusic.File("Two Seconds.mp3");
    std::filesystem::copy_file(std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/click_44k_stereo.mp3", shortSong);
    const Case CASES[] = {{"not audio", noise}, {"two seconds", shortSong}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // The import spends the free turn, as the first test shows, so each case has to grant it
        // again.
        mProfile->SetImportSongFree(true);
        mScreens.MainMenu->OnFileSelect(c.path);          // the browser hides a file this small; a drop does not
        const std::string id = SongImport::PathToID(c.path);
        ASSERT_EQ(mSongs->GetSong(0)->ID, id);
        EXPECT_EQ(mSongs->GetSong(0)->Path, "file:///" + c.path.substr(0, c.path.size() - 4)) << "a whole record";

        // Cleared after the import, so the single problem line expected below comes from the play
        // attempt.
        mLog.Clear();
        EXPECT_EQ(PlayFirstCell(), STATE::INGAME_LOAD_FAIL);
        Frames(20);
        EXPECT_TRUE(Shown("Loading"));
        EXPECT_TRUE(Active(mScreens.Loading->LoadingError));
        {
            std::lock_guard lock(mLog.mutex);
            EXPECT_EQ(mLog.problems.size(), 1u) << "one line says why";
        }
        EXPECT_EQ(mLog.analysed, 0);
        EXPECT_FALSE(Files::Exists(BeatDetector::GetPath(id))) << "nothing cached";

        // A failed load is left by the Loading panel's own way home, with its own event and screen
        // name, so BackToTheMenu does not fit here.
        mScreens.Graph->OnGameEvent("home_loading");
        mGame->Home("Loading");
        ASSERT_TRUE(RunUntilShown("MainMenu"));
        Frames(20);
        DeleteFirstCell();
        EXPECT_TRUE(mProfile->GetMySongs().empty());
    }
}

TEST_F(SongImportFlow, ADroppedFileIsImportedOnlyOnTheSongListWhileTheImportIsFree)
{
    const std::string path = RealSong("Dropped.mp3");
    const size_t songs = mSongs->GetSongs()->size();
    // Three drops of one file follow: with the import not free, with the browser open, and with
    // neither in the way. The last one succeeds, which shows that the conditions and not the file
    // stopped the first two.
    mProfile->SetImportSongFree(false);
    mScreens.MainMenu->OnFileDropped(path);
    EXPECT_EQ(mSongs->GetSongs()->size(), songs) << "the video gate grants nothing without a video";
    EXPECT_EQ(mTracking.Count("click:song import"), 1u);
    Frames(20);
    ASSERT_TRUE(Press("Loading/Panel/Close"));            // no video here: the wait's error, closed by the player
    Frames(20);
    EXPECT_FALSE(mScreens.Popups->IsVisible("Loading"));

    mProfile->SetImportSongFree(true);
    OpenBrowser();
    mScreens.MainMenu->OnFileDropped(path);
    EXPECT_EQ(mSongs->GetSongs()->size(), songs) << "not while the browser covers the list";
    mScreens.Graph->OnGameEvent("close_file_browser");
    Frames(20);

    mScreens.MainMenu->OnFileDropped(path);
    EXPECT_EQ(mSongs->GetSongs()->size(), songs + 1);
    EXPECT_EQ(mSongs->GetSong(0)->ID, SongImport::PathToID(path));
}
