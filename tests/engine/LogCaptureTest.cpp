/*
 * Logs four lines into a three-entry capture, then checks what the snapshot holds and how the
 * version moves.
 */
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

TEST(LogCapture, KeepsTheNewestLinesWithTheirSeverity)
{
    LogCapture capture(3);
    const uint64_t start = capture.Version();
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    Log::Info("d");                                   // the oldest makes room
    const std::vector<LogCapture::Entry> kept = capture.Snapshot();
    // Fatal on a mismatch, since the checks below index entries 0 to 2.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].text, "b");
    EXPECT_EQ(kept[0].severity, LogSeverity::WARNING);
    EXPECT_EQ(kept[1].severity, LogSeverity::ERROR);
    EXPECT_EQ(kept[2].text, "d");
    EXPECT_TRUE(kept[2].stackTrace.empty());
    // Counts lines logged, not kept: four here, though only three remain.
    EXPECT_EQ(capture.Version(), start + 4);
    capture.Clear();
    EXPECT_TRUE(capture.Snapshot().empty());
    EXPECT_NE(capture.Version(), start + 4);          // a reader sees the clear
}
