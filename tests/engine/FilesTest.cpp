/*
 * Puts one table of paths through both the reason text and the read itself, which must agree:
 * bytes come back exactly when there is no reason against it.
 */
#include "engine/Files.h"

#include <sys/stat.h>
#include <gtest/gtest.h>
#include "common/TempDir.h"

TEST(Files, ReadsOnlyRegularFilesAndSaysWhyNot)
{
    TempDir dir;
    const std::string file = dir.File("song.json");
    ASSERT_TRUE(Files::WriteText(file, "{}"));
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case { const char* name; std::string path; const char* why; };
    const Case CASES[] = {
        {"regular file", file, ""},
        {"missing", dir.File("nothing.json"), "there is no such file"},
        {"folder", dir.Path(), "it is a folder"},
        {"FIFO without a writer", fifo, "it is a FIFO, not a regular file"},   // opening it would block
        {"device", "/dev/zero", "it is a device, not a regular file"},       // reading it would never end
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::WhyUnreadable(c.path), c.why);
        // The first character of the expected reason decides: it is the terminator for the regular
        // file, so that row alone must yield bytes.
        EXPECT_EQ(Files::ReadBytes(c.path).has_value(), *c.why == '\0');
    }
}
