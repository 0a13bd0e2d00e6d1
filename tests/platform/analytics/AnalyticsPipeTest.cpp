/*
 * Runs the analytics pipe against a local collector and a temporary folder, then compares what
 * arrived with what is on disk. Submitted events go to a file named after their destination, and
 * those meant for upload also wait in an outbox until their batch is accepted or refused for good.
 * Events carry numbers, so loss, repetition and changed order show up. The pipe works in the
 * background, so the checks come after a wait for writing or sending.
 */
#include "platform/analytics/AnalyticsPipe.h"

#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include "common/TempDir.h"
#include "common/TestCollector.h"
#include "engine/Files.h"
#include "platform/analytics/JsonLinesFile.h"

namespace {

AnalyticsPipeOptions Options(const TempDir& dir, const std::string& url, size_t batch)
{
    AnalyticsPipeOptions options;
    options.folder = dir.Path();
    options.collectorUrl = url;
    options.batchMaxEvents = batch;
    // Short retry delays let the pipe find a recovered collector quickly, which keeps the tests
    // with a failing collector short.
    options.retryMinSeconds = 0.05;
    options.retryMaxSeconds = 0.2;
    options.requestTimeoutSeconds = 5.0;
    return options;
}

// Runs from the first number up to but not including the second, as Range does. The final true
// asks for upload; the number in "i" is what Numbers reads back.
void SubmitNumbered(AnalyticsPipe& pipe, int from, int to)
{
    for (int i = from; i < to; ++i) pipe.Submit("engine", "event_" + std::to_string(i), AnalyticParams{{"i", i}}, true);
}

// The events' "i" in arrival order.
std::vector<int> Numbers(const std::vector<nlohmann::json>& events)
{
    std::vector<int> numbers;
    for (const nlohmann::json& event : events) numbers.push_back(event.at("parameters").at("i").get<int>());
    return numbers;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> numbers;
    for (int i = from; i < to; ++i) numbers.push_back(i);
    return numbers;
}

// Polls with a generous deadline.
template <typename P> bool PollUntil(P done, double seconds = 60.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked once more after the deadline, so a condition that came true during the last sleep
    // still counts.
    return done();
}

// A port nothing listens on (just freed by a collector of our own).
int FreePort()
{
    TestCollector probe;
    return probe.Port();
}

} // namespace

TEST(AnalyticsPipe, CollectorGetsEveryUploadedEventOnceInOrderInBatches)
{
    TempDir dir;
    TestCollector collector;
    ASSERT_TRUE(collector.IsListening());
    AnalyticsPipe pipe;
    ASSERT_TRUE(pipe.Start(Options(dir, collector.Url(), 7)));
    SubmitNumbered(pipe, 0, 50);
    for (int i = 0; i < 5; ++i) pipe.Submit("social", "liked", AnalyticParams{{"i", i}}, false);
    ASSERT_TRUE(pipe.WaitSent(60.0));
    pipe.Stop();

    EXPECT_EQ(Numbers(collector.Events()), Range(0, 50));          // the social events stay in their file
    for (const nlohmann::json& batch : collector.Batches()) EXPECT_LE(batch.at("events").size(), 7u);
    uint64_t seq = 0;
    for (const nlohmann::json& event : collector.Events()) {
        EXPECT_EQ(event.at("seq").get<uint64_t>(), ++seq);
        EXPECT_EQ(event.at("destination"), "engine");
    }
    // Uploading empties the outbox but leaves the destination's own file whole.
    EXPECT_EQ(JsonLinesFile::ReadLines(dir.File("engine.jsonl")).size(), 50u);
    EXPECT_EQ(JsonLinesFile::ReadLines(dir.File("social.jsonl")).size(), 5u);
    EXPECT_TRUE(JsonLinesFile::ReadLines(dir.File("outbox.jsonl")).empty());
}

TEST(AnalyticsPipe, WhileTheCollectorIsDownEventsWaitOnDiskAcrossARestart)
{
    TempDir dir;
    const int port = FreePort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    {
        AnalyticsPipe pipe;
        AnalyticsPipeOptions options = Options(dir, url, 8);
        // The pipe is destroyed while the collector is down, so a flush at exit cannot succeed and
        // needs no long wait.
        options.exitFlushSeconds = 0.5;
        ASSERT_TRUE(pipe.Start(options));
        SubmitNumbered(pipe, 0, 20);
        pipe.WaitWritten();
        ASSERT_TRUE(PollUntil([&] { return pipe.GetStats().failedPosts >= 1; }));
        // A failed post removes nothing: the 20 events are still waiting.
        EXPECT_EQ(pipe.GetStats().waiting, 20u);
    }                                                              // a clean exit with the collector still down

    AnalyticsPipe pipe;
    ASSERT_TRUE(pipe.Start(Options(dir, url, 8)));
    SubmitNumbered(pipe, 20, 25);
    // Opened after the second pipe has started, on the port its URL already names. The 20 events
    // left on disk must arrive before the five new ones.
    TestCollector collector(port);
    ASSERT_TRUE(collector.IsListening());
    ASSERT_TRUE(pipe.WaitSent(60.0));
    EXPECT_EQ(Numbers(collector.Events()), Range(0, 25));
}

TEST(AnalyticsPipe, ARefusedBatchIsDroppedAndARetryableAnswerIsRetried)
{
    struct Case { const char* name; int status; bool delivered; };
    const Case CASES[] = {{"bad request", 400, false}, {"too many requests", 429, true}, {"server error", 503, true}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TestCollector collector;
        collector.SetStatus(c.status);
        AnalyticsPipe pipe;
        ASSERT_TRUE(pipe.Start(Options(dir, collector.Url(), 10)));
        SubmitNumbered(pipe, 0, 3);
        pipe.WaitWritten();
        if (!c.delivered) {
            // WaitSent succeeds although nothing was delivered: a batch refused with 400 is
            // dropped and no longer waits.
            ASSERT_TRUE(pipe.WaitSent(60.0));
            collector.SetStatus(200);
        } else {
            ASSERT_TRUE(PollUntil([&] { return pipe.GetStats().failedPosts >= 1; }));
            EXPECT_EQ(pipe.GetStats().waiting, 3u);
            collector.SetStatus(200);
            ASSERT_TRUE(pipe.WaitSent(60.0));
        }
        // A retried batch was posted at least twice yet gives 3 events, as the collector records
        // those it accepts.
        EXPECT_EQ(collector.Events().size(), c.delivered ? 3u : 0u);
    }
}

TEST(AnalyticsPipe, AKilledWriterLeavesWholeLinesAndLosesAtMostTheBatchInFlight)
{
    TempDir dir;
    TestCollector collector;
    ASSERT_TRUE(collector.IsListening());
    const size_t BATCH = 10;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Built after the fork, because a child process gets just the thread that called fork;
        // threads started by a pipe in the parent would be missing here.
        AnalyticsPipe pipe;
        pipe.Start(Options(dir, collector.Url(), BATCH));
        // A pause of 1 ms at every fifth event makes 40000 pauses, at least 40 s in all, while the
        // parent waits for just 100 events.
        for (int i = 0; i < 200000; ++i) {                        // killed long before the end
            pipe.Submit("engine", "event_" + std::to_string(i), AnalyticParams{{"i", i}, {"pad", std::string(200, 'x')}}, true);
            if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));   // a busy game, not a flood
        }
        ::_exit(0);
    }
    // Kept in a variable and asserted after the kill, so a timeout does not leave the child
    // running.
    const bool arrived = collector.WaitForEvents(100, 60.0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(arrived);

    for (const char* name : {"engine.jsonl", "outbox.jsonl"}) {
        SCOPED_TRACE(name);
        const std::string text = Files::ReadText(dir.File(name)).value_or("");
        ASSERT_FALSE(text.empty());
        for (const std::string& line : JsonLinesFile::ReadLines(dir.File(name)))
            EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
        // A kill mid-write would show as a torn tail; the reader would drop it, but there is none to drop.
        EXPECT_EQ(text.back(), '\n');
    }
    // Read before the next pipe starts, so the list holds what the killed process wrote.
    const std::vector<std::string> written = JsonLinesFile::ReadLines(dir.File("engine.jsonl"));

    // The next start sends what the killed one left.
    AnalyticsPipe pipe;
    ASSERT_TRUE(pipe.Start(Options(dir, collector.Url(), BATCH)));
    ASSERT_TRUE(pipe.WaitSent(60.0));
    pipe.Stop();

    std::map<int, int> times;
    for (int i : Numbers(collector.Events())) ++times[i];
    size_t twice = 0;
    for (const std::string& line : written) {
        const int i = nlohmann::json::parse(line).at("parameters").at("i").get<int>();
        SCOPED_TRACE(i);
        EXPECT_GE(times[i], 1);                                    // every written event reached the collector
        if (times[i] > 1) ++twice;
    }
    // A batch can reach the collector just before the kill, with its events still in the outbox;
    // the next start then sends them again.
    EXPECT_LE(twice, BATCH);                                       // again only the batch the kill interrupted
}
