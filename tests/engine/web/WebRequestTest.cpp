#include "engine/web/WebRequest.h"
#include <gtest/gtest.h>
#include <chrono>
#include <fstream>
#include <thread>
#include "common/LyingMp3.h"
#include "common/TempDir.h"
#include "engine/web/Web.h"
#include "engine/web/LocalHttpServer.h"

namespace {

const std::string AUDIO_DATA = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/";

// Polls as the frame driver would, until the request is done or the bound runs out.
bool PollUntilDone(const WebRequest& request, double seconds = 10.0)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
        Web::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.IsDone();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(WebRequest, GetAnswersEachOutcomeOnce)
{
    LocalHttpServer server;
    TempDir dir;
    const std::string spaced = dir.File("a song #1.txt");
    std::ofstream(spaced) << "local text";
    server.SetRoute("/ok", LocalHttpServer::Answer(200, "hello"));
    server.SetRoute("/slow", LocalHttpServer::Delayed(5.0, "late"));
    LocalHttpServer::Route cut = LocalHttpServer::Answer(200, std::string(100000, 'x'));
    cut.cutAfter = 5000;
    server.SetRoute("/cut", cut);
    server.SetRoute("/drip", LocalHttpServer::Dripping(std::string(2000, 'd'), 0.02));    // 40 s if let run
    LocalHttpServer::Route toFile = LocalHttpServer::Answer(302, "");
    toFile.extraHeaders = "Location: file:///etc/hostname\r\n";
    server.SetRoute("/to-file", toFile);
    LocalHttpServer closed;
    const std::string closedUrl = closed.Url("/gone");
    closed.Stop();

    struct Case {
        const char* name;
        std::string url;
        double timeout;
        WebRequest::RESULT result;
        long code;
        std::string body;
    };
    const Case CASES[] = {
        {"200", server.Url("/ok"), 0.0, WebRequest::RESULT::SUCCESS, 200, "hello"},
        {"404", server.Url("/missing"), 0.0, WebRequest::RESULT::PROTOCOL_ERROR, 404, "not found"},
        {"nobody listening", closedUrl, 0.0, WebRequest::RESULT::CONNECTION_ERROR, 0, ""},
        {"time-out", server.Url("/slow"), 0.3, WebRequest::RESULT::CONNECTION_ERROR, 0, ""},
        {"cut short", server.Url("/cut"), 0.0, WebRequest::RESULT::CONNECTION_ERROR, 200, ""},
        {"drips past its deadline", server.Url("/drip"), 0.5, WebRequest::RESULT::CONNECTION_ERROR, 200, ""},
        {"redirect to a local file", server.Url("/to-file"), 0.0, WebRequest::RESULT::CONNECTION_ERROR, 302, ""},
        {"file address, raw path", "file://" + spaced, 0.0, WebRequest::RESULT::SUCCESS, 0, "local text"},
        {"file:/// plus absolute path", "file:///" + spaced, 0.0, WebRequest::RESULT::SUCCESS, 0, "local text"},
        {"plain path", spaced, 0.0, WebRequest::RESULT::SUCCESS, 0, "local text"},
        {"missing file", "file://" + dir.File("none.txt"), 0.0, WebRequest::RESULT::CONNECTION_ERROR, 0, ""},
        {"other scheme", "ftp://127.0.0.1/x", 0.0, WebRequest::RESULT::CONNECTION_ERROR, 0, ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        WebRequest::Options options;
        options.timeoutSeconds = c.timeout;
        auto request = WebRequest::Get(c.url, options);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->GetResult(), c.result) << request->GetError();
        EXPECT_EQ(request->GetResponseCode(), c.code);
        EXPECT_EQ(request->GetText(), c.body);
        EXPECT_EQ(request->GetError().empty(), c.result == WebRequest::RESULT::SUCCESS);
        EXPECT_EQ(request->IsNetworkError(), c.result == WebRequest::RESULT::CONNECTION_ERROR);
        EXPECT_EQ(request->IsHttpError(), c.result == WebRequest::RESULT::PROTOCOL_ERROR);
    }
}

TEST(WebRequest, DoneOnlyAfterThePollOfAFrame)
{
    LocalHttpServer server;
    server.SetRoute("/ok", LocalHttpServer::Answer(200, "hello"));
    auto request = WebRequest::Get(server.Url("/ok"));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Web::GetPendingCount() > 0 && server.CountOf("GET /ok") == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));    // the transfer has long ended on the worker
    EXPECT_FALSE(request->IsDone());
    EXPECT_TRUE(request->GetData().empty());
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->GetText(), "hello");
}

TEST(WebRequest, HeadAsksForHeadersOnly)
{
    LocalHttpServer server;
    server.SetRoute("/ok", LocalHttpServer::Answer(200, "a body that must not arrive"));
    auto ok = WebRequest::Head(server.Url("/ok"), {5.0});
    auto missing = WebRequest::Head(server.Url("/missing"), {5.0});
    ASSERT_TRUE(PollUntilDone(*ok));
    ASSERT_TRUE(PollUntilDone(*missing));
    EXPECT_TRUE(ok->IsSuccess());
    EXPECT_TRUE(ok->GetData().empty());
    EXPECT_TRUE(missing->IsHttpError());
    EXPECT_EQ(server.CountOf("HEAD /ok"), 1);
}

TEST(WebRequest, StalledServerEndsTheRequestWithoutATimeOut)
{
    LocalHttpServer server;
    server.SetRoute("/stall", LocalHttpServer::Delayed(30.0, "never"));
    WebRequest::Options options;
    options.stallSeconds = 0.5;
    auto request = WebRequest::Get(server.Url("/stall"), options);
    ASSERT_TRUE(PollUntilDone(*request, 10.0));
    EXPECT_TRUE(request->IsNetworkError());
}

TEST(WebRequest, ProgressRisesToOneWhileABodyArrives)
{
    LocalHttpServer server;
    LocalHttpServer::Route slow = LocalHttpServer::Answer(200, std::string(64 * 1024, 'p'));
    slow.chunkBytes = 4096;
    slow.chunkPause = 0.02;
    server.SetRoute("/big", slow);
    auto request = WebRequest::Get(server.Url("/big"));
    std::vector<float> seen;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
        Web::Poll();
        seen.push_back(request->GetDownloadProgress());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetData().size(), 64u * 1024u);
    EXPECT_FLOAT_EQ(request->GetDownloadProgress(), 1.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.1f && p < 0.9f; }));
}

TEST(WebRequest, AudioRequestDecodesOrFailsCleanly)
{
    LocalHttpServer server;
    server.SetRoute("/tone.mp3", LocalHttpServer::Answer(200, ReadAll(AUDIO_DATA + "tone_22k_mono.mp3")));
    server.SetRoute("/text.mp3", LocalHttpServer::Answer(200, std::string(5000, 'n')));
    // Its header claims more audio than memory holds: the decoder thread must answer it, not die of it.
    const std::string tone = ReadAll(AUDIO_DATA + "tone_22k_mono.mp3");
    const std::vector<uint8_t> liar = WithClaimedFrames(std::vector<uint8_t>(tone.begin(), tone.end()), 0xFFFFFFF0u);
    server.SetRoute("/liar.mp3", LocalHttpServer::Answer(200, std::string(liar.begin(), liar.end())));

    auto good = WebRequest::GetAudioClip(server.Url("/tone.mp3"));
    auto bad = WebRequest::GetAudioClip(server.Url("/text.mp3"));
    auto lying = WebRequest::GetAudioClip(server.Url("/liar.mp3"));
    auto local = WebRequest::GetAudioClip("file://" + AUDIO_DATA + "click_44k_stereo.mp3");
    ASSERT_TRUE(PollUntilDone(*good));
    ASSERT_TRUE(PollUntilDone(*bad));
    ASSERT_TRUE(PollUntilDone(*lying));
    ASSERT_TRUE(PollUntilDone(*local));

    ASSERT_TRUE(good->IsSuccess()) << good->GetError();
    ASSERT_NE(good->GetAudioClip(), nullptr);
    EXPECT_EQ(good->GetAudioClip()->GetFrequency(), 22050);
    EXPECT_EQ(good->GetAudioClip()->GetName(), "tone");
    EXPECT_EQ(bad->GetResult(), WebRequest::RESULT::DATA_PROCESSING_ERROR);
    EXPECT_EQ(bad->GetAudioClip(), nullptr);
    ASSERT_NE(local->GetAudioClip(), nullptr);
    EXPECT_EQ(local->GetAudioClip()->GetChannels(), 2);
    ASSERT_TRUE(lying->IsSuccess()) << lying->GetError();
    EXPECT_NEAR(lying->GetAudioClip()->GetLength(), 1.0f, 0.05f);
}
