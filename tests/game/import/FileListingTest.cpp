/*
 * Checks the folder listing, the already-imported test and the recursive search on real files,
 * folders and links in a temporary folder. Sized builds the trees, Names cuts paths down to file
 * names for comparing, and SearchAll runs one search with a new state and sorts what it found.
 * Search only appends to its result in walking order, so the order of the names means something
 * only after the sort, while the path kept for a repeated name shows which folder was walked
 * first.
 */
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "game/import/FileListing.h"

namespace fs = std::filesystem;

namespace {

// A file of that many bytes that takes no room on the disk.
void Sized(const std::string& path, uintmax_t bytes)
{
    // Opening a file for writing creates no folders, so the parents have to exist first.
    fs::create_directories(fs::path(path).parent_path());
    { std::FILE* file = std::fopen(path.c_str(), "wb"); ASSERT_NE(file, nullptr); std::fclose(file); }
    // resize_file needs an existing file, which is why an empty one is created and closed before
    // it is stretched.
    fs::resize_file(path, bytes);
}

// The size limit is exclusive, so this is the smallest size that gets listed.
constexpr uintmax_t BIG = FileListing::MIN_FILE_BYTES + 1;

std::vector<std::string> Names(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(FileListing::FileName(path));
    return names;
}

std::vector<std::string> SearchAll(const std::string& root, const std::vector<std::string>& imported = {})
{
    // A new state for each call, so nothing one search has noted can hide files from the next.
    FileListing::SearchState state;
    // Only the address is kept, so the list must outlive the search. The default argument does: it
    // lasts until the full expression with the call has ended.
    state.imported = &imported;
    std::vector<std::string> results;
    FileListing::Search(results, root, 0, state);
    FileListing::SortByFileName(results);
    return results;
}

} // namespace

TEST(FileListing, AFolderOffersItsOwnMp3FilesOverHalfAMegabyte)
{
    TempDir dir;
    const std::string at = dir.Path();
    struct Case { const char* name; uintmax_t bytes; bool listed; };
    const Case CASES[] = {
        {"exactly.mp3", FileListing::MIN_FILE_BYTES, false},
        {"one more.mp3", BIG, true},
        {".hidden.mp3", BIG, false},
        {"song.wav", BIG, false},
        {"shout.MP3", BIG, false},           // its record's address adds ".mp3", which would name another file
        {"-dash 'q' \"qq\" \xc3\xa9t\xc3\xa9.mp3", BIG, true},
        {"sub/deeper.mp3", BIG, false},      // a subfolder's files are its own
    };
    for (const Case& c : CASES) Sized(at + "/" + c.name, c.bytes);
    fs::create_symlink(at + "/one more.mp3", at + "/link.mp3");      // a link to a song is a song
    fs::create_symlink(at + "/nowhere.mp3", at + "/broken.mp3");
    // A folder whose name ends in .mp3 must not pass for a song.
    fs::create_directories(at + "/folder.mp3");

    // The names come back in byte order: '-' sorts before 'l', and 'l' before 'o'. The broken link
    // is left out without an error.
    const std::vector<std::string> files = FileListing::GetFiles(at);
    EXPECT_EQ(Names(files), (std::vector<std::string>{"-dash 'q' \"qq\" \xc3\xa9t\xc3\xa9.mp3", "link.mp3", "one more.mp3"}));
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    for (const std::string& file : files) EXPECT_EQ(file.rfind(at + "/", 0), 0u) << "full paths";
    EXPECT_TRUE(FileListing::GetFiles(at + "/missing").empty());
}

TEST(FileListing, FoldersAreListedByNameWithoutDotFolders)
{
    TempDir dir;
    const std::string at = dir.Path();
    // Made out of order on purpose. The expected list is in byte order, with digits before
    // capitals and capitals before small letters, so "Android" comes before "a".
    for (const char* name : {"b", "A", ".cache", "a", "Android", "0"}) fs::create_directories(at + "/" + name);
    // A link to a folder is listed like a folder, while a link that leads nowhere is dropped, as
    // is the plain file below.
    fs::create_directory_symlink(at + "/b", at + "/c-link");
    fs::create_directory_symlink(at + "/nowhere", at + "/d-broken");
    Sized(at + "/file", 10);
    EXPECT_EQ(Names(FileListing::GetDirectoryInfo(at)), (std::vector<std::string>{"0", "A", "Android", "a", "b", "c-link"}));
    EXPECT_TRUE(FileListing::GetDirectoryInfo(at + "/missing").empty());
}

TEST(FileListing, AFileIsAddedWhenAnImportedSongsPathHoldsItsName)
{
    // Records hold paths without the extension, so a file's name is compared without it too:
    // "Night" is found inside ".../Night Drive", but "Day Drive" is in neither path.
    const std::vector<std::string> imported = {"file:////music/Night Drive", "file:////music/B"};
    struct Case { const char* path; bool added; };
    const Case CASES[] = {
        {"/elsewhere/Night Drive.mp3", true},     // another folder, the same name: hidden all the same
        {"/music/Night.mp3", true},               // a part of a longer name counts
        {"/music/Day Drive.mp3", false},
        {"/music/B.mp3", true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileListing::IsAdded(c.path, imported), c.added);
    }
    EXPECT_FALSE(FileListing::IsAdded("/music/B.mp3", {}));
}

TEST(FileListing, SearchWalksSubfoldersFirstAndListsEachFileNameOnce)
{
    TempDir dir;
    const std::string at = dir.Path();
    Sized(at + "/same.mp3", BIG);                 // the root's own files come after its subfolders'
    // Subfolders are walked before a folder's own files, so this copy is met first and the root's
    // same.mp3 is dropped as a repeat.
    Sized(at + "/x/same.mp3", BIG + 1);
    Sized(at + "/x/only.mp3", BIG);
    Sized(at + "/ANDROID/data.mp3", BIG);         // not searched, in any letter case
    Sized(at + "/y/Android/x/deep.mp3", BIG);
    Sized(at + "/y/mine.mp3", BIG);
    Sized(at + "/.hidden/secret.mp3", BIG);
    fs::create_directory_symlink(at, at + "/x/loop");          // back to the root: walked once
    fs::create_directory_symlink(at + "/nowhere", at + "/y/broken");

    const std::vector<std::string> results = SearchAll(at);
    EXPECT_EQ(Names(results), (std::vector<std::string>{"mine.mp3", "only.mp3", "same.mp3"}));
    ASSERT_EQ(results.size(), 3u);
    // Index 2 is same.mp3 after sorting; its path shows which of the two copies was kept.
    EXPECT_EQ(results[2], at + "/x/same.mp3");
    EXPECT_EQ(Names(SearchAll(at, {"file:///" + at + "/x/only"})), (std::vector<std::string>{"mine.mp3", "same.mp3"}));
}

TEST(FileListing, SearchReachesTenLevelsBelowTheStartFolder)
{
    TempDir dir;
    std::string folder = dir.Path();
    // The start folder has depth 0 and folder dN has depth N, so level10.mp3 lies in the last
    // folder searched and level11.mp3 one below it.
    for (int depth = 1; depth <= 11; ++depth) {
        folder += "/d" + std::to_string(depth);
        Sized(folder + "/level" + std::to_string(depth) + ".mp3", BIG);
    }
    const std::vector<std::string> names = Names(SearchAll(dir.Path()));
    EXPECT_EQ(names.size(), 10u);
    EXPECT_NE(std::find(names.begin(), names.end(), "level10.mp3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "level11.mp3"), names.end());
}

TEST(FileListing, ACancelledSearchStopsBeforeTheNextFolder)
{
    TempDir dir;
    for (const char* name : {"a/one.mp3", "b/two.mp3"}) Sized(dir.File(name), BIG);
    // Already set before the call, so the result does not depend on timing: not even the start
    // folder is walked. SearchAll leaves the pointer unset, and its searches run to their end.
    std::atomic<bool> cancel{true};
    FileListing::SearchState state;
    state.cancel = &cancel;
    std::vector<std::string> results;
    FileListing::Search(results, dir.Path(), 0, state);
    EXPECT_TRUE(results.empty());
}
