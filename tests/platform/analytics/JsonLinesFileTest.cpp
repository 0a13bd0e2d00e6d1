/*
 * Exercises JsonLinesFile on real files in a temporary folder. Lines go in through Open and Append
 * and are judged through the static readers, once for rotation under a size limit and once for a
 * file whose last line lacks its newline.
 */
#include "platform/analytics/JsonLinesFile.h"

#include <gtest/gtest.h>
#include "common/TempDir.h"
#include "engine/Files.h"

TEST(JsonLinesFile, RotationKeepsTheNewestLinesWithinTheBound)
{
    TempDir dir;
    const std::string path = dir.File("engine.jsonl");
    JsonLinesFile file;
    ASSERT_TRUE(file.Open(path, 100, 2));
    // With its newline a line takes 8 bytes up to n=9 and 9 bytes after that, 350 in all, so three
    // files of at most 100 bytes must lose the oldest lines.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(file.Append("{\"n\":" + std::to_string(i) + "}"));
    file.Close();

    EXPECT_FALSE(Files::Exists(path + ".3"));                      // only two old files are kept
    for (const std::string& name : {path, path + ".1", path + ".2"}) EXPECT_LE(Files::Size(name).value_or(0), 100u);
    const std::vector<std::string> history = JsonLinesFile::ReadHistory(path, 2);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back(), "{\"n\":39}");
    for (size_t i = 1; i < history.size(); ++i) {                  // consecutive: nothing lost inside the window
        SCOPED_TRACE(history[i]);
        // substr(5) skips the characters {"n": and stoi stops at the closing brace, so {"n":39}
        // gives 39.
        EXPECT_EQ(std::stoi(history[i].substr(5)), std::stoi(history[i - 1].substr(5)) + 1);
    }
}

TEST(JsonLinesFile, TornTailIsDroppedOnReadAndCutBeforeTheNextLine)
{
    struct Case { const char* name; const char* text; std::vector<std::string> lines; };
    const Case CASES[] = {
        {"whole lines", "{\"a\":1}\n{\"b\":2}\n", {"{\"a\":1}", "{\"b\":2}"}},
        {"torn last line", "{\"a\":1}\n{\"b\":", {"{\"a\":1}"}},
        {"only a torn line", "{\"b\"", {}},
        {"empty file", "", {}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("cloud.jsonl");
        ASSERT_TRUE(Files::WriteText(path, c.text));
        EXPECT_EQ(JsonLinesFile::ReadLines(path), c.lines);

        JsonLinesFile file;
        ASSERT_TRUE(file.Open(path, 0, 0));                        // opening cuts the torn tail
        ASSERT_TRUE(file.Append("{\"c\":3}"));
        // If the tail stayed, the append would run into it and leave the single broken line
        // {"b":{"c":3}.
        std::vector<std::string> expected = c.lines;
        expected.push_back("{\"c\":3}");
        EXPECT_EQ(JsonLinesFile::ReadLines(path), expected);
    }
}
