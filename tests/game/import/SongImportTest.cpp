/*
 * Pins down the two steps that turn a path into a song record: PathToID hashes the path's bytes,
 * and MakeSongInfo checks the file and fills in the record or gives null. The identifier depends
 * on the path alone, so no file is needed for it, while the record tests build real files, a
 * folder and a dead link.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "game/config/Config.h"
#include "game/import/SongImport.h"

// Values from `printf '%s' PATH | sha1sum`: the identifier is the SHA-1 of the path's UTF-8 bytes.
TEST(SongImport, PathToIdIsTheSha1OfThePathsBytesInLowerCaseHex)
{
    struct Case { const char* path; const char* id; };
    const Case CASES[] = {
        {"/storage/emulated/0/Music/Song.mp3", "0ec6969be26378641e6f4655eefd88236388eade"},
        {"/home/zo\xc3\xab/M\xc3\xbasica/Canci\xc3\xb3n \xc3\xb1.mp3", "7a15a373b9ced61749391882dd502e4e6de78e9c"},
        {"/tmp/-dash/it's \"quoted\" \xe6\x97\xa5\xe6\x9c\xac.mp3", "0d6218e52ad58df55239206506d45ac573f206ce"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SongImport::PathToID(c.path), c.id);
    }
    EXPECT_NE(SongImport::PathToID("/a/Song.mp3"), SongImport::PathToID("/b/Song.mp3"));   // same name, other folder
}

TEST(SongImport, ARecordIsMadeOnlyForAnExistingMp3AtAnAbsolutePath)
{
    // Keeps lines below ERROR off the test output, as most paths here are refused on purpose.
    Log::SetMinimumStderrSeverity(LogSeverity::ERROR);
    TempDir dir;
    const std::string folder = dir.File("-my \"songs\" \xc3\xa9t\xc3\xa9");
    // Also creates the parent folder, which the files written next need.
    std::filesystem::create_directories(folder + "/folder.mp3");
    for (const char* name : {"It's Song.mp3", "notes.txt", "Upper.MP3"}) ASSERT_TRUE(Files::WriteText(folder + "/" + name, "x"));
    std::filesystem::create_symlink(folder + "/gone.mp3", folder + "/dead.mp3");

    Config::Remote.Obstacle.Max = 7;
    const SongInfoPtr song = SongImport::MakeSongInfo(folder + "/It's Song.mp3");
    // The configuration is shared by the whole program. It is put back before the first ASSERT, so
    // a failure cannot leave the 7 behind for later tests.
    Config::Remote = RemoteConfigData{};
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->ID, SongImport::PathToID(folder + "/It's Song.mp3"));
    EXPECT_EQ(song->Name, "It's Song");
    EXPECT_EQ(song->Path, "file:///" + folder + "/It's Song");     // four slashes: the folder is absolute
    EXPECT_EQ(song->Category, "all,my songs");
    EXPECT_EQ(song->Tag, "hidden");
    EXPECT_FALSE(song->Locked);
    EXPECT_EQ(song->ObstacleMax, 7);

    // Each path breaks one rule: relative, wrong extension, capital extension, no such file, a
    // folder, a link to nothing.
    for (const std::string& bad : {std::string("Song.mp3"), folder + "/notes.txt", folder + "/Upper.MP3", folder + "/missing.mp3",
                                   folder + "/folder.mp3", folder + "/dead.mp3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SongImport::MakeSongInfo(bad), nullptr);
    }
}
