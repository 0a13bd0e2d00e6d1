/*
 * Drives the streaming asset loader through whole requests against a local HTTP server, one
 * temporary folder standing for the packaged assets and another for the cache. A request only
 * moves on while frames run, so each test starts one, pumps frames until the callback has fired,
 * then checks the answer, the log lines, the server's request counts and what is left in the cache
 * folder. Content tests go through LoadContent, while audio, text and connectivity tests call the
 * loader directly and collect the result in an Answers object. The loader reads the test-build
 * flag once, when it is made, so that flag must be set before the first call to Instance() in a
 * test.
 */
#include "game/assets/StreamingAssetLoader.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "engine/web/LocalHttpServer.h"
#include "engine/web/Web.h"
#include "game/config/Config.h"
#include "game/content/CryptoHelper.h"
#include "game/content/MidiBuilder.h"

namespace {

// Ends in a slash because the tests append bare file names to it.
const std::string AUDIO_DATA = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/";

// Reads in binary so the bytes compare exactly with what the server sent. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Three SuperEasy notes (keys 60, 62, 64), a tempo track first.
std::string ContentFile()
{
    // Event times are MIDI deltas, each counted from the event before, so the three notes start at
    // ticks 0, 480 and 960. A tempo of 500000 microseconds per quarter note is 120 beats a minute.
    const Bytes midi = MidiFile({
        Join({Tempo(0, 500000), EndOfTrack()}),
        Join({NoteOn(0, 60), NoteOff(240, 60), NoteOn(240, 62), NoteOff(240, 62), NoteOn(240, 64), NoteOff(240, 64), EndOfTrack()}),
    });
    // The loader expects encrypted content, so the MIDI bytes are encrypted here. The tests serve
    // this string as the response body and also compare it with the cached file, which shows that
    // the cache keeps the encrypted form.
    const std::vector<uint8_t> bytes = CryptoHelper::EnCryptContentFile(midi);
    return std::string(bytes.begin(), bytes.end());
}

// Counts the direct entries of a folder, subfolders included as one each, without going into them.
// The folder must exist, as the iterator throws otherwise.
size_t FileCount(const std::string& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

// Counts the answers a request gives, so "exactly once" can be checked after the routine has ended.
template <typename T> struct Answers {
    // Check this before trusting `last`: a failed request answers with an empty optional, a null
    // pointer or false, which is also what `last` holds when no answer has come.
    int count = 0;
    T last{};
    // The returned callback keeps a pointer to this object, so the object must stay in place and
    // outlive the request.
    auto Callback()
    {
        return [this](T value) {
            ++count;
            last = std::move(value);
        };
    }
};

// Gives each test its own folders, server and log record, with the engine's paths pointed at those
// folders.
class StreamingAssetLoaderTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Must come before anything calls Instance(), because the loader copies this flag when it
        // is made and later changes do not reach it.
        Config::IS_TEST_BUILD = false;
        Paths::SetAssetsFolder(mAssets.Path());
        Paths::SetPersistentDataFolder(mData.Path());
        // The tests pass "Audios" as the packaged folder, and some write files straight into it,
        // which would fail if it did not exist.
        std::filesystem::create_directories(mAssets.File("Audios"));
        // Ties web polling to the frame driver, so the frames run by RunUntil also carry the
        // requests forward.
        mDriver.AddServiceHook(Web::Poll);
        // The sink captures this fixture, so TearDown has to remove it before mLog goes away.
        mSink = Log::AddSink([this](LogSeverity, std::string_view line) { mLog.emplace_back(line); });
        mContent = ContentFile();
    }
    void TearDown() override
    {
        // The sink goes first because it points into this fixture. The flag and the two paths are
        // static and would otherwise carry over into the next test, and the base fixture is taken
        // down last, mirroring SetUp.
        Log::RemoveSink(mSink);
        Config::IS_TEST_BUILD = false;
        Paths::SetAssetsFolder("");
        Paths::SetPersistentDataFolder("");
        EngineFixture::TearDown();
    }

    // Runs frames until `done` holds, a few more so a second answer would show, within a real-time bound.
    template <typename Done> bool RunUntil(Done done, double seconds = 10.0)
    {
        // The limit uses the real clock, not frame time, because the server answers in real time.
        // The short sleep in the loop leaves processor time for it.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            mDriver.RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        mDriver.RunFrames(3, 1.0f / 60.0f);
        // Asked again after the extra frames, so a condition met only during those frames still
        // counts as success.
        return done();
    }

    // Matches a whole line exactly; use LoggedStartingWith when the end of the line, such as an
    // error reason, is not fixed.
    bool Logged(const std::string& line) const { return std::find(mLog.begin(), mLog.end(), line) != mLog.end(); }
    bool LoggedStartingWith(const std::string& prefix) const
    {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test that does not scan the rest of the line.
        return std::any_of(mLog.begin(), mLog.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    // Loads one content file from start to finish and returns its notes, or an empty optional if
    // the load failed. It also checks on each call that exactly one answer came, so the tests
    // built on it need not repeat that.
    std::optional<std::vector<NoteData>> LoadContent(const std::string& file, int* answers = nullptr, int* progressCalls = nullptr)
    {
        Answers<std::optional<std::vector<NoteData>>> got;
        int progress = 0;
        StreamingAssetLoader::Instance()->LoadNolvariContentFile(file, "Audios", Difficulty::SuperEasy,
                                                                 [&progress](float p) {
                                                                     // Progress is a fraction, and a value outside 0 to 1
                                                                     // fails the calling test even when the load itself
                                                                     // succeeds.
                                                                     EXPECT_GE(p, 0.0f);
                                                                     EXPECT_LE(p, 1.0f);
                                                                     ++progress;
                                                                 },
                                                                 got.Callback());
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // this method has to return one.
        EXPECT_TRUE(RunUntil([&] { return got.count > 0; }));
        EXPECT_EQ(got.count, 1);
        if (answers) *answers = got.count;
        if (progressCalls) *progressCalls = progress;
        return got.last;
    }

    // Packaged assets live in mAssets; mData is the persistent data folder where the loader puts
    // its cache, so an empty mData means nothing was cached.
    TempDir mAssets;
    TempDir mData;
    LocalHttpServer mServer;
    std::vector<std::string> mLog;
    int mSink = 0;
    // The encrypted three-note song from ContentFile, made once per test.
    std::string mContent;
};

}  // namespace

TEST_F(StreamingAssetLoaderTest, NetworkContentIsCachedOnceItLoadsAndReadFromTheCacheNextTime)
{
    mServer.SetRoute("/songs/song1.bin", LocalHttpServer::Answer(200, mContent));
    const std::string url = mServer.Url("/songs/song1.bin");

    int progressCalls = 0;
    std::optional<std::vector<NoteData>> first = LoadContent(url, nullptr, &progressCalls);
    ASSERT_TRUE(first);
    // One note for each of the three in ContentFile, so decryption, MIDI reading and the SuperEasy
    // key range all worked.
    EXPECT_EQ(first->size(), 3u);
    EXPECT_GE(progressCalls, 1);
    EXPECT_TRUE(Logged("StreamingAssetLoader load file from cloud " + url));
    // The cache file is named after the last segment of the address and holds the downloaded bytes
    // unchanged.
    EXPECT_EQ(ReadAll(mData.File("song1.bin")), mContent);
    EXPECT_EQ(FileCount(mData.Path()), 1u);              // no temporary file left beside it

    std::optional<std::vector<NoteData>> second = LoadContent(url);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), 3u);
    EXPECT_TRUE(Logged("StreamingAssetLoader load file from cache song1.bin"));
    // Still one request after two loads, which proves the second one never reached the server.
    EXPECT_EQ(mServer.CountOf("GET /songs/song1.bin"), 1);
    // Once cached, a network address resolves to a file address inside the cache folder.
    EXPECT_EQ(StreamingAssetLoader::Instance()->GetPath("Audios", url), "file:///" + mData.File("song1.bin"));
}

TEST_F(StreamingAssetLoaderTest, FailedContentAnswersAbsentOnceAndCachesNothing)
{
    // Shortened so that the route delayed by 20 seconds fails well inside the 10 seconds RunUntil
    // allows.
    StreamingAssetLoader::Instance()->StallTimeout = 0.5f;
    LocalHttpServer::Route cut = LocalHttpServer::Answer(200, mContent);
    // Half a body behind a 200 status: the status alone must not be enough for the loader to
    // accept or cache the data.
    cut.cutAfter = mContent.size() / 2;
    mServer.SetRoute("/cut.bin", cut);
    mServer.SetRoute("/slow.bin", LocalHttpServer::Delayed(20.0, mContent));
    mServer.SetRoute("/plain.bin", LocalHttpServer::Answer(200, "not encrypted, not MIDI, just text!"));
    mServer.SetRoute("/empty.bin", LocalHttpServer::Answer(200, ""));
    // A server is started only to obtain an address and then stopped, which leaves a port where
    // nobody listens.
    LocalHttpServer closed;
    const std::string closedUrl = closed.Url("/song.bin");
    closed.Stop();

    struct Case { const char* name; std::string url; };
    const Case CASES[] = {
        {"404", mServer.Url("/missing.bin")},
        {"nobody listening", closedUrl},
        {"server stalls", mServer.Url("/slow.bin")},
        {"download cut short", mServer.Url("/cut.bin")},
        {"decryption fails", mServer.Url("/plain.bin")},
        {"empty body", mServer.Url("/empty.bin")},
        {"missing packaged file", "nothing-here.bin"},
        {"missing local file", "file:///" + mAssets.File("none.bin")},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LoadContent(c.url));
        // Checked after each case, so a partial or temporary file is pinned to the failure that
        // left it.
        EXPECT_EQ(FileCount(mData.Path()), 0u);
    }
}

TEST_F(StreamingAssetLoaderTest, HostileFileNameIsFetchedButNeverCached)
{
    // Any path gets good content, so the loads below succeed and only the cache name is in
    // question.
    mServer.SetFallback(LocalHttpServer::Answer(200, mContent));
    const std::string CASES[] = {
        mServer.Url("/songs/"),               // empty name
        mServer.Url("/songs/.."),             // parent folder
        mServer.Url("/songs/."),
        mServer.Url("/songs/..\\..\\escape.bin"),
    };
    for (const std::string& url : CASES) {
        SCOPED_TRACE(url);
        // No cache name can be made from these addresses. That stops the caching but not the load,
        // which still has to return notes.
        EXPECT_FALSE(StreamingAssetLoader::GetCacheFileName(url));
        // The server's request list grows across the cases, so each case compares with its own
        // starting count.
        const int before = static_cast<int>(mServer.Requests().size());
        ASSERT_TRUE(LoadContent(url));
        ASSERT_TRUE(LoadContent(url));       // again from the network: there is no cache entry to read
        EXPECT_EQ(static_cast<int>(mServer.Requests().size()), before + 2);
        EXPECT_EQ(FileCount(mData.Path()), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mData.Path()).parent_path() / "escape.bin"));
}

TEST_F(StreamingAssetLoaderTest, TestBuildNeverReadsTheCacheButStillWritesIt)
{
    mServer.SetRoute("/song2.bin", LocalHttpServer::Answer(200, mContent));
    const std::string url = mServer.Url("/song2.bin");
    // This text is not valid content, so a load that read it instead of the network would fail. It
    // also lets the last check show that the file gets overwritten.
    std::ofstream(mData.File("song2.bin")) << "stale";
    Config::IS_TEST_BUILD = true;
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();
    Config::IS_TEST_BUILD = false;                       // read once, when the loader was made
    EXPECT_FALSE(loader->IsUseCache());

    ASSERT_TRUE(LoadContent(url));
    ASSERT_TRUE(LoadContent(url));
    // Two loads, two requests: the good copy written by the first load is not read by the second.
    EXPECT_EQ(mServer.CountOf("GET /song2.bin"), 2);
    EXPECT_TRUE(Logged("StreamingAssetLoader load file with cache is disabled " + url));
    EXPECT_EQ(ReadAll(mData.File("song2.bin")), mContent);
}

TEST_F(StreamingAssetLoaderTest, FailedCacheWriteFailsTheContentLoad)
{
    mServer.SetRoute("/song3.bin", LocalHttpServer::Answer(200, mContent));
    std::filesystem::create_directories(mData.File("song3.bin"));    // a folder where the file would go
    Config::IS_TEST_BUILD = true;                                     // so the folder is not read as the cache
    // The content itself is valid, so the missing answer comes from the failed write. The loader
    // is first made inside LoadContent, after the flag above was set.
    EXPECT_FALSE(LoadContent(mServer.Url("/song3.bin")));
}

TEST_F(StreamingAssetLoaderTest, PackagedAndLocalFilesLoadWithoutTheCache)
{
    std::ofstream(mAssets.File("Audios/song.bin"), std::ios::binary) << mContent;
    std::filesystem::copy_file(AUDIO_DATA + "tone_22k_mono.mp3", mAssets.File("Audios/song.mp3"));
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();

    EXPECT_EQ(loader->GetPath("Audios", "song.bin"), mAssets.Path() + "/Audios/song.bin");
    std::optional<std::vector<NoteData>> packaged = LoadContent("song.bin");
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged->size(), 3u);
    EXPECT_TRUE(Logged("StreamingAssetLoader load file from streaming assets path song.bin"));

    // Cleared because the packaged load above has just logged a line with the very prefix that
    // must be absent below.
    mLog.clear();
    const std::string local = "file:///" + mAssets.File("Audios/song.bin");
    // An address that already names a local file comes back unchanged, whatever folder is passed.
    EXPECT_EQ(loader->GetPath("Audios", local), local);
    ASSERT_TRUE(LoadContent(local));
    EXPECT_FALSE(LoggedStartingWith("StreamingAssetLoader load file"));

    Answers<AudioClipPtr> clip;
    loader->LoadAudioClip("song.mp3", "Audios", [](float) {}, clip.Callback());
    ASSERT_TRUE(RunUntil([&] { return clip.count > 0; }));
    EXPECT_EQ(clip.count, 1);
    ASSERT_NE(clip.last, nullptr);
    // Matches the 22 kHz source file, so the clip was really decoded at its own rate.
    EXPECT_EQ(clip.last->GetFrequency(), 22050);
    EXPECT_EQ(FileCount(mData.Path()), 0u);
}

TEST_F(StreamingAssetLoaderTest, NetworkAudioIsDecodedCachedOnlyWhenGoodAndReadFromTheCache)
{
    mServer.SetRoute("/a/tone.mp3", LocalHttpServer::Answer(200, ReadAll(AUDIO_DATA + "tone_48k_stereo.mp3")));
    // A 200 answer whose body is not audio. The repeated byte never forms the run of set bits that
    // starts an MPEG frame, so the decoder finds nothing to decode.
    mServer.SetRoute("/a/noise.mp3", LocalHttpServer::Answer(200, std::string(8000, 'z')));
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();

    struct Case { const char* name; std::string url; bool good; };
    // The order matters: the second case can only come from the cache because the first one filled
    // it.
    const Case CASES[] = {
        {"audio", mServer.Url("/a/tone.mp3"), true},
        {"same audio, from the cache", mServer.Url("/a/tone.mp3"), true},
        {"not audio", mServer.Url("/a/noise.mp3"), false},
        {"404", mServer.Url("/a/missing.mp3"), false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Answers<AudioClipPtr> clip;
        int progress = 0;
        loader->LoadAudioClip(c.url, "Audios", [&progress](float) { ++progress; }, clip.Callback());
        ASSERT_TRUE(RunUntil([&] { return clip.count > 0; }));
        EXPECT_EQ(clip.count, 1);
        // Progress is reported at least once in every case, including the cached load and the two
        // that fail.
        EXPECT_GE(progress, 1);
        EXPECT_EQ(clip.last != nullptr, c.good);
        if (clip.last) {
            EXPECT_EQ(clip.last->GetFrequency(), 48000);
        }
    }
    EXPECT_EQ(mServer.CountOf("GET /a/tone.mp3"), 1);
    EXPECT_TRUE(Logged("StreamingAssetLoader load file from cache tone.mp3"));
    // Only tone.mp3 is kept; neither the undecodable body nor the 404 leaves a file.
    EXPECT_EQ(FileCount(mData.Path()), 1u);
}

TEST_F(StreamingAssetLoaderTest, TextHasATimeOutAndIsNeverCached)
{
    mServer.SetRoute("/t/hello.txt", LocalHttpServer::Answer(200, "hello"));
    mServer.SetRoute("/t/slow.txt", LocalHttpServer::Delayed(20.0, "late"));
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();
    // Far below the 20-second delay of the slow route, so that case ends by time-out and not by a
    // late answer.
    loader->TextTimeout = 0.3f;

    struct Case { const char* name; std::string url; std::optional<std::string> text; };
    const Case CASES[] = {
        {"200", mServer.Url("/t/hello.txt"), "hello"},
        {"404", mServer.Url("/t/missing.txt"), std::nullopt},
        {"time-out", mServer.Url("/t/slow.txt"), std::nullopt},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Answers<std::optional<std::string>> text;
        loader->LoadString(c.url, "Audios", text.Callback());
        ASSERT_TRUE(RunUntil([&] { return text.count > 0; }));
        EXPECT_EQ(text.count, 1);
        // Compares optionals, so it checks both whether a text came and what it says.
        EXPECT_EQ(text.last, c.text);
    }
    EXPECT_EQ(FileCount(mData.Path()), 0u);
}

TEST_F(StreamingAssetLoaderTest, CheckInternetAsksTheConfiguredAddress)
{
    mServer.SetRoute("/up", LocalHttpServer::Answer(200, ""));
    mServer.SetRoute("/stuck", LocalHttpServer::Delayed(20.0, ""));
    LocalHttpServer closed;
    const std::string closedUrl = closed.Url("/up");
    closed.Stop();
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();
    loader->InternetCheckTimeout = 0.3f;

    struct Case { const char* name; std::string address; bool online; };
    const Case CASES[] = {
        {"answers", mServer.Url("/up"), true},
        {"HTTP error", mServer.Url("/down"), false},
        {"nobody listening", closedUrl, false},
        {"time-out", mServer.Url("/stuck"), false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        loader->InternetCheckAddress = c.address;
        // Starts out false, the same as an offline answer, so the count is what proves that an
        // answer was given.
        Answers<bool> online;
        loader->CheckInternet(online.Callback());
        ASSERT_TRUE(RunUntil([&] { return online.count > 0; }));
        EXPECT_EQ(online.count, 1);
        EXPECT_EQ(online.last, c.online);
    }
    // The check sends a HEAD request, which brings no body. The closed server's address has the
    // same path, but that request does not go to mServer and is not counted.
    EXPECT_EQ(mServer.CountOf("HEAD /up"), 1);
}

TEST_F(StreamingAssetLoaderTest, ADownloadThatDripsPastItsDeadlineAnswersAbsentOnce)
{
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();
    loader->DownloadTimeout = 0.5f;          // a byte every 20 ms keeps the 30 s stall limit from ever tripping
    // At 0.02 seconds a byte, the 2000 extra bytes alone would take 40 seconds, so neither
    // download can finish before the half-second deadline.
    mServer.SetRoute("/drip/song.bin", LocalHttpServer::Dripping(mContent + std::string(2000, 'x'), 0.02));
    mServer.SetRoute("/drip/song.mp3", LocalHttpServer::Dripping(std::string(2000, 'x'), 0.02));

    Answers<std::optional<std::vector<NoteData>>> notes;
    Answers<AudioClipPtr> clip;
    // Both requests are in flight together, so each must keep its own deadline and give its own
    // answer.
    loader->LoadNolvariContentFile(mServer.Url("/drip/song.bin"), "Audios", Difficulty::SuperEasy, [](float) {}, notes.Callback());
    loader->LoadAudioClip(mServer.Url("/drip/song.mp3"), "Audios", [](float) {}, clip.Callback());
    ASSERT_TRUE(RunUntil([&] { return notes.count > 0 && clip.count > 0; }));
    EXPECT_EQ(notes.count, 1);
    EXPECT_FALSE(notes.last);
    EXPECT_EQ(clip.count, 1);
    EXPECT_EQ(clip.last, nullptr);
    EXPECT_EQ(FileCount(mData.Path()), 0u);
    // One deadline line for each of the two downloads.
    EXPECT_EQ(std::count_if(mLog.begin(), mLog.end(), [](const std::string& l) { return l.find("deadline") != std::string::npos; }), 2);
}

TEST_F(StreamingAssetLoaderTest, AddressesAreLoggedWithoutCredentialsOrQuery)
{
    mServer.SetFallback(LocalHttpServer::Answer(200, mContent));
    LocalHttpServer junk;
    junk.SetFallback(LocalHttpServer::Answer(200, "neither encrypted nor MIDI nor MPEG audio"));
    LocalHttpServer closed;
    const std::string closedUrl = closed.Url("/gone.bin");
    closed.Stop();
    auto secret = [](const std::string& url) {            // http://127.0.0.1:port/path -> with a user, a password, a key
        // The first 7 characters are the scheme and its slashes, so the user part lands just
        // before the host, and the query and fragment go at the end.
        return url.substr(0, 7) + "player:hunter2@" + url.substr(7) + "?token=s3cr3t#frag";
    };
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();

    ASSERT_TRUE(LoadContent(secret(mServer.Url("/s/song.bin"))));
    // The log below names the cache entry plain song.bin, so the query and fragment are not part
    // of the cache file name.
    ASSERT_TRUE(LoadContent(secret(mServer.Url("/s/song.bin"))));            // again, from the cache
    EXPECT_FALSE(LoadContent(secret(closedUrl)));
    EXPECT_FALSE(LoadContent(secret(junk.Url("/s/junk.bin"))));
    Answers<AudioClipPtr> clip;
    loader->LoadAudioClip(secret(junk.Url("/s/junk.mp3")), "Audios", [](float) {}, clip.Callback());
    ASSERT_TRUE(RunUntil([&] { return clip.count > 0; }));
    Answers<std::optional<std::string>> text;
    loader->LoadString(secret(closedUrl), "Audios", text.Callback());
    ASSERT_TRUE(RunUntil([&] { return text.count > 0; }));

    EXPECT_TRUE(Logged("StreamingAssetLoader load file from cloud " + mServer.Url("/s/song.bin")));
    EXPECT_TRUE(Logged("StreamingAssetLoader load file from cache song.bin"));
    // Each kind of failure has its own message, so the failing loads above are chosen to reach all
    // four. Only the start is compared, because the reason after the colon may vary.
    EXPECT_TRUE(LoggedStartingWith("StreamingAssetLoader: cannot load " + closedUrl + ": "));
    EXPECT_TRUE(LoggedStartingWith("StreamingAssetLoader: cannot read content " + junk.Url("/s/junk.bin") + ": "));
    EXPECT_TRUE(LoggedStartingWith("StreamingAssetLoader: cannot load audio " + junk.Url("/s/junk.mp3") + ": "));
    EXPECT_TRUE(LoggedStartingWith("StreamingAssetLoader: cannot load text " + closedUrl + ": "));
    // Looks through the whole log, not just the lines expected above, so a leak in any other
    // message also fails.
    for (const std::string& line : mLog) {
        SCOPED_TRACE(line);
        for (const char* leak : {"player", "hunter2", "token", "s3cr3t", "frag"}) EXPECT_EQ(line.find(leak), std::string::npos);
    }
}

TEST_F(StreamingAssetLoaderTest, OnlyNamesInsideThePackagedFolderAndNetworkOrDeviceAddressesAreFetched)
{
    std::filesystem::create_directories(mAssets.File("Audios/pack"));
    // All four files hold good content, so a refused address that points at one of them is refused
    // for its form and not because nothing is there. From Audios, both parent-segment cases lead
    // to the real outside.bin.
    for (const char* name : {"Audios/song.bin", "Audios/pack/song.bin", "Audios/a..b.bin", "outside.bin"})
        std::ofstream(mAssets.File(name), std::ios::binary) << mContent;
    const std::string outside = mAssets.File("outside.bin");     // beside the packaged folder, not in it
    mServer.SetRoute("/n/song.bin", LocalHttpServer::Answer(200, mContent));

    // `catalogue` is whether a song catalogue may use the address, `loads` whether the loader
    // fetches it. They differ only for the device address.
    struct Case { const char* name; std::string url; bool catalogue; bool loads; };
    const Case CASES[] = {
        {"packaged name", "song.bin", true, true},
        {"packaged subfolder", "pack/song.bin", true, true},
        {"two dots inside a name", "a..b.bin", true, true},
        {"network address", mServer.Url("/n/song.bin"), true, true},
        {"device address: imported songs only", "file:///" + outside, false, true},
        {"parent segment", "../outside.bin", false, false},
        {"parent segment further in", "pack/../../outside.bin", false, false},
        {"absolute path", outside, false, false},
        {"file address with a host", "file://localhost" + outside, false, false},
        {"other scheme", "ftp://127.0.0.1/outside.bin", false, false},
        {"scheme without slashes", "file:" + outside, false, false},
        {"drive letter", "c:outside.bin", false, false},
        {"backslashes", "..\\outside.bin", false, false},
        {"control character", "song.bin\n", false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Each case must see only its own refusal line.
        mLog.clear();
        EXPECT_EQ(StreamingAssetLoader::IsCataloguePath(c.url), c.catalogue);
        EXPECT_EQ(LoadContent(c.url).has_value(), c.loads);
        // A refusal is logged exactly when the load fails, so these failures come from the address
        // check and not from a later step.
        EXPECT_EQ(LoggedStartingWith("StreamingAssetLoader: refusing "), !c.loads);
    }
}
