#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "engine/Files.h"
#include "platform/storage/DeviceStorage.h"
#include "platform/storage/RuntimePermissions.h"

TEST(DeviceStorage, TheMusicFolderIsReadFromTheUserDirsFile)
{
    struct Case { const char* name; const char* text; const char* music; };
    const Case CASES[] = {
        {"under home", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/u/Music"},
        {"absolute, UTF-8", "XDG_MUSIC_DIR=\"/data/M\xc3\xbasica\"", "/data/M\xc3\xbasica"},
        {"indented", "  XDG_MUSIC_DIR=\"$HOME/Tunes\"", "/home/u/Tunes"},
        {"home itself means none", "XDG_MUSIC_DIR=\"$HOME/\"", ""},
        {"unquoted", "XDG_MUSIC_DIR=$HOME/Music", ""},
        {"absent", "XDG_VIDEOS_DIR=\"$HOME/Videos\"", ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceStorage::ParseMusicDir(c.text, "/home/u"), c.music);
    }
}

TEST(DeviceStorage, DesktopRootsAreTheExtraRootsTheMusicFolderAndHomeThatExist)
{
    TempDir dir;
    const std::string home = dir.File("home");
    // The leading dash, blanks, quotes and a non-ASCII letter show that a root's name is taken
    // literally.
    const std::string extra = dir.File("-extra \"roots\" \xc3\xa9");
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directories(home + "/My Music");
    std::filesystem::create_directories(extra);
    ASSERT_TRUE(Files::WriteText(home + "/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/My Music\"\n"));
    // The extra roots are separated by colons. This list holds the folder with a trailing slash, a
    // missing folder, an empty entry and the folder again, and must shrink to one root.
    ScopedEnv h("HOME", home), c("XDG_CONFIG_HOME", home + "/.config"), u("USER", "nobody-here"),
        e(DeviceStorage::EXTRA_ROOTS, extra + "/:" + dir.File("missing") + "::" + extra);
    const std::vector<std::string> roots = DeviceStorage::GetDesktopRoots();
    // The extra root once, without its trailing slash; the user has no media mounted.
    EXPECT_EQ(roots, (std::vector<std::string>{extra, home + "/My Music", home}));
}

TEST(RuntimePermissions, TheStandInPlaysThePhonesAnswers)
{
    struct Case { const char* text; RuntimePermissions::STATUS check, afterRequest; };
    using S = RuntimePermissions::STATUS;
    const Case CASES[] = {
        {"granted", S::GRANTED, S::GRANTED},
        {"denied", S::DENIED, S::DENIED},
        {"ask", S::SHOULD_ASK, S::GRANTED},
        {"ask-refuse", S::SHOULD_ASK, S::SHOULD_ASK},
        {"bogus", S::GRANTED, S::GRANTED},      // an unknown text: the desktop's own answer, and a log line
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        ScopedEnv env(RuntimePermissions::ENVIRONMENT, c.text);
        RuntimePermissions::Reset();
        EXPECT_EQ(RuntimePermissions::Check(RuntimePermissions::READ_EXTERNAL_STORAGE), c.check);
        EXPECT_EQ(RuntimePermissions::Request(RuntimePermissions::READ_EXTERNAL_STORAGE), c.afterRequest);
        // The answer to a request has to last: after "ask" the check changes from SHOULD_ASK to
        // GRANTED, while "ask-refuse" may be asked again.
        EXPECT_EQ(RuntimePermissions::Check(RuntimePermissions::READ_EXTERNAL_STORAGE), c.afterRequest);
    }
    // The loop's ScopedEnv is already gone, so this reset happens with the original environment
    // back in place.
    RuntimePermissions::Reset();
}
