/*
 * Runs BeatDetector from clip to note list and checks its two ways of answering: a slow one that
 * analyses the audio on a worker and writes the times to a cache file, and a quick one that reads
 * this file back. Generate starts a request and then drives engine frames until the callback has
 * answered, since a finished analysis is delivered while frames run. Scripted analyses stand in
 * for the real one where a test needs known onsets or a failure. The cache goes to a temporary
 * folder, and captured log lines show which way was taken.
 */
#include "game/content/BeatDetector.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <new>
#include <thread>
#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "engine/audio/Mp3Decoder.h"
#include "game/data/SongInfo.h"

namespace {

const std::string AUDIO_DATA = std::string(TUMBLEROO_SOURCE_DIR) + "/tests/engine/audio/data/";

std::vector<NoteData> Notes(std::initializer_list<float> times)
{
    // The size before the push is the order number, so three times get the orders 0, 1 and 2, the
    // same numbering that DataToNote gives by position.
    std::vector<NoteData> notes;
    for (float t : times) {
        NoteData note;
        note.timeAppear = t;
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
    }
    return notes;
}

std::vector<float> Times(const std::vector<NoteData>& notes)
{
    std::vector<float> times;
    for (const NoteData& n : notes) times.push_back(n.timeAppear);
    return times;
}

std::string Repeat(const std::string& part, size_t count)
{
    std::string text;
    for (size_t k = 0; k < count; ++k) text += part;
    return text;
}

// An analysis whose worker runs out of memory.
class StarvedAnalysis : public OnsetAnalysis {
public:
    std::vector<Onset> Analyze(const float*, size_t, int, const Progress&) const override { throw std::bad_alloc(); }
};

// A detector that takes a few frames, reports progress on the way and answers the onsets it was given.
class ScriptedAnalysis : public OnsetAnalysis {
public:
    explicit ScriptedAnalysis(std::vector<float> times) : mTimes(std::move(times)) {}
    std::vector<Onset> Analyze(const float*, size_t, int, const Progress& progress) const override
    {
        // Analyze is const and runs on a worker while the test thread reads the count, hence a
        // mutable atomic. The tests compare it to prove that a cached song is not analysed again.
        ++runs;
        // Ten sleeps of 3 ms keep the work going for at least 30 ms, long enough for GenerateNotes
        // to return before there is an answer. When progress returns false the steps stop early,
        // but the onsets are still returned.
        for (int step = 1; step <= 10; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            if (!progress(static_cast<float>(step) / 10.0f)) break;
        }
        std::vector<Onset> onsets;
        for (float t : mTimes) onsets.push_back({t, 1.0f});
        return onsets;
    }
    mutable std::atomic<int> runs{0};

private:
    std::vector<float> mTimes;
};

class BeatDetectorTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Cache paths are built under this folder, so it has to be set before a test calls GetPath
        // or GenerateNotes.
        Paths::SetPersistentDataFolder(mData.Path());
        // Added after the base SetUp, so lines logged during that are not in mLog; one test counts
        // the lines exactly. The sink captures this and must be removed before the fixture goes
        // away.
        mSink = Log::AddSink([this](LogSeverity, std::string_view line) { mLog.emplace_back(line); });
        mSong.ID = "0123456789abcdef0123456789abcdef01234567";
    }
    void TearDown() override
    {
        Log::RemoveSink(mSink);
        Paths::SetPersistentDataFolder("");
        EngineFixture::TearDown();
    }

    BeatDetector* MakeDetector(std::shared_ptr<const OnsetAnalysis> analysis)
    {
        GameObject* object = SceneManager::Active().CreateGameObject("BeatDetector");
        OnsetAnalyzer* analyzer = object->AddComponent<OnsetAnalyzer>();
        // With a null analysis the analyzer keeps the one it starts with, which is how the test on
        // a real file gets real onset detection.
        if (analysis) analyzer->SetAnalysis(std::move(analysis));
        BeatDetector* detector = object->AddComponent<BeatDetector>();
        detector->analyzer = analyzer;
        return detector;
    }

    // Answers are counted rather than flagged, so that a callback run twice is noticed. The notes
    // stay nullopt when the load fails, which differs from an empty list for a song without
    // onsets.
    struct Result {
        int answers = 0;
        int progressCalls = 0;
        bool answeredAtOnce = false;
        std::optional<std::vector<NoteData>> notes;
    };
    Result Generate(BeatDetector& detector, AudioClipPtr clip)
    {
        Result result;
        detector.GenerateNotes(
            std::move(clip), mSong, [&result](float p) { ++result.progressCalls; EXPECT_GE(p, 0.0f); EXPECT_LE(p, 1.0f); },
            [&result](std::optional<std::vector<NoteData>> notes) {
                ++result.answers;
                result.notes = std::move(notes);
            });
        // Read before any frame has run, so it is true only if the callback was called inside
        // GenerateNotes itself, as happens on a cache hit.
        result.answeredAtOnce = result.answers > 0;
        // The limit turns an answer that does not come into a failed expectation after ten seconds
        // instead of a test that hangs.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (result.answers == 0 && std::chrono::steady_clock::now() < end) {
            mDriver.RunFrame(1.0f / 60.0f);
            // Frame time is simulated, so without a real pause the loop would spin through frames
            // while the worker still sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Three frames beyond the first answer give a wrong second one the chance to arrive and be
        // counted.
        mDriver.RunFrames(3, 1.0f / 60.0f);
        return result;
    }

    bool Logged(const std::string& line) const { return std::count(mLog.begin(), mLog.end(), line) > 0; }
    std::string CacheText() const
    {
        // Binary mode compares the bytes as stored. A file that cannot be opened also gives an
        // empty string, so tests that expect empty text check separately that the file exists.
        std::ifstream in(BeatDetector::GetPath(mSong.ID), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir mData;
    SongInfo mSong;
    // 44100 zero samples. The scripted analyses ignore the samples, so the content matters to none
    // of the tests that use this clip.
    AudioClipPtr mClip = std::make_shared<const AudioClip>("silence", 1, 44100, std::vector<float>(44100));
    std::vector<std::string> mLog;
    int mSink = 0;
};

}  // namespace

// Seven significant digits, not decimals: 123.456789 becomes 123.4568 while one third keeps seven
// places. Trailing zeros are dropped, so 2.0 is written as 2, and very small values use an
// exponent.
TEST(BeatDetectorCacheText, NoteToDataWritesEachTimeWithSevenDigitsAndAComma)
{
    struct Case { const char* name; std::vector<NoteData> notes; std::string text; };
    const Case CASES[] = {
        {"three notes", Notes({0.5f, 1.25f, 2.0f}), "0.5,1.25,2,"},
        {"no notes", {}, ""},
        {"seven significant digits", Notes({123.456789f, 0.1f, 1.0f / 3.0f}), "123.4568,0.1,0.3333333,"},
        {"tiny and zero", Notes({0.00001f, 0.0f}), "1e-05,0,"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BeatDetector::NoteToData(c.notes), c.text);
    }
}

// A comma ends a value, so text after the last one is dropped: "3.5" gives an empty list, not a
// failure. One bad part rejects the whole text, as does a count above MAX_NOTES_PER_SONG.
TEST(BeatDetectorCacheText, DataToNoteReadsEveryPartBeforeTheLastComma)
{
    struct Case { const char* name; std::string text; std::optional<std::vector<float>> times; };
    const Case CASES[] = {
        {"written by NoteToData", "0.5,1.25,2,", std::vector<float>{0.5f, 1.25f, 2.0f}},
        {"no final comma loses the last value", "0.5,1.25,2", std::vector<float>{0.5f, 1.25f}},
        {"empty text", "", std::vector<float>{}},
        {"one value, no comma", "3.5", std::vector<float>{}},
        {"exponent", "1e-05,", std::vector<float>{0.00001f}},
        {"not a number", "0.5,abc,", std::nullopt},
        {"empty part", "0.5,,2,", std::nullopt},
        {"decimal comma of another locale", "0;5,", std::nullopt},
        {"as many notes as a song may have", Repeat("1,", MAX_NOTES_PER_SONG), std::vector<float>(MAX_NOTES_PER_SONG, 1.0f)},
        {"more notes than a song may have", Repeat("1,", MAX_NOTES_PER_SONG + 1), std::nullopt},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::optional<std::vector<NoteData>> notes = BeatDetector::DataToNote(c.text);
        ASSERT_EQ(notes.has_value(), c.times.has_value());
        if (!notes) continue;
        EXPECT_EQ(Times(*notes), *c.times);
        for (size_t i = 0; i < notes->size(); ++i) {
            // The text holds only times. The order comes from the position and the other fields
            // have to come back with their defaults.
            EXPECT_EQ((*notes)[i].noteOrder, static_cast<int32_t>(i));
            EXPECT_EQ((*notes)[i].type, NoteDataType::Single);
            EXPECT_EQ((*notes)[i].nodeID, 0);
            EXPECT_EQ((*notes)[i].duration, 0.0f);
        }
    }
}

TEST_F(BeatDetectorTest, AnAnalysisThatRunsOutOfMemoryFailsTheLoadAndCachesNothing)
{
    BeatDetector* detector = MakeDetector(std::make_shared<StarvedAnalysis>());
    Result result = Generate(*detector, mClip);
    EXPECT_EQ(result.answers, 1);
    EXPECT_FALSE(result.notes.has_value());
    // A file left behind here would be taken for a finished result by the next load of the same
    // song.
    EXPECT_FALSE(std::filesystem::exists(BeatDetector::GetPath(mSong.ID)));
}

TEST_F(BeatDetectorTest, AnalysesOnceThenReadsTheDatFileWithoutAnalysing)
{
    auto analysis = std::make_shared<ScriptedAnalysis>(std::vector<float>{0.25f, 1.0f / 3.0f, 12.3456789f});
    BeatDetector* detector = MakeDetector(analysis);

    Result first = Generate(*detector, mClip);
    EXPECT_FALSE(first.answeredAtOnce);
    EXPECT_EQ(first.answers, 1);
    EXPECT_GE(first.progressCalls, 1);
    EXPECT_EQ(analysis->runs, 1);
    ASSERT_TRUE(first.notes);
    EXPECT_EQ(CacheText(), "0.25,0.3333333,12.34568,");
    EXPECT_TRUE(Logged("BeatDetector load notes by Analyze"));

    // Same song ID, so the file written by the first call is used: no progress, no second run, and
    // the answer comes before GenerateNotes returns.
    Result second = Generate(*detector, mClip);
    EXPECT_TRUE(second.answeredAtOnce);
    EXPECT_EQ(second.answers, 1);
    EXPECT_EQ(second.progressCalls, 0);
    EXPECT_EQ(analysis->runs, 1);
    EXPECT_TRUE(Logged("BeatDetector load notes from save file"));
    ASSERT_TRUE(second.notes);
    ASSERT_EQ(second.notes->size(), first.notes->size());
    for (size_t i = 0; i < first.notes->size(); ++i) {
        // Rounding to seven digits moves a time slightly: 12.3456789 comes back as 12.34568, about
        // 0.0000011 off, within the relative tolerance of about 0.0000123.
        EXPECT_NEAR((*second.notes)[i].timeAppear, (*first.notes)[i].timeAppear, std::fabs((*first.notes)[i].timeAppear) * 1e-6f);
        EXPECT_EQ((*second.notes)[i].noteOrder, static_cast<int32_t>(i));
    }
}

TEST_F(BeatDetectorTest, NoOnsetsWriteAnEmptyFileThatReadsBackAsAnEmptyList)
{
    auto analysis = std::make_shared<ScriptedAnalysis>(std::vector<float>{});
    BeatDetector* detector = MakeDetector(analysis);
    Result first = Generate(*detector, mClip);
    ASSERT_TRUE(first.notes);
    EXPECT_TRUE(first.notes->empty());
    EXPECT_TRUE(Files::Exists(BeatDetector::GetPath(mSong.ID)));
    EXPECT_EQ(CacheText(), "");

    // An empty file means that the song was analysed and has no notes. If it were treated as a
    // missing cache, such a song would be analysed on each load.
    Result second = Generate(*detector, mClip);
    EXPECT_TRUE(second.answeredAtOnce);
    ASSERT_TRUE(second.notes);
    EXPECT_TRUE(second.notes->empty());
    EXPECT_EQ(analysis->runs, 1);
}

TEST_F(BeatDetectorTest, OnsetsAfter999SecondsAreNotNotes)
{
    BeatDetector* detector = MakeDetector(std::make_shared<ScriptedAnalysis>(std::vector<float>{5.0f, 998.5f, 999.5f, 1200.0f}));
    Result result = Generate(*detector, mClip);
    ASSERT_TRUE(result.notes);
    EXPECT_EQ(Times(*result.notes), (std::vector<float>{5.0f, 998.5f}));
}

TEST_F(BeatDetectorTest, CacheThatIsNotNumbersIsAnalysedAgainAndReplaced)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the detector reads it. The first value is valid, yet it must not survive as a
    // partial list.
    std::ofstream(BeatDetector::GetPath(mSong.ID)) << "0.5,oops,";
    auto analysis = std::make_shared<ScriptedAnalysis>(std::vector<float>{1.5f});
    BeatDetector* detector = MakeDetector(analysis);
    Result result = Generate(*detector, mClip);
    EXPECT_FALSE(result.answeredAtOnce);
    EXPECT_EQ(analysis->runs, 1);
    ASSERT_TRUE(result.notes);
    EXPECT_EQ(Times(*result.notes), (std::vector<float>{1.5f}));
    EXPECT_EQ(CacheText(), "1.5,");
    // The log tells the whole story in order: the file was tried, it was bad, the song was analysed.
    ASSERT_EQ(mLog.size(), 3u);
    EXPECT_EQ(mLog[0], "BeatDetector load notes from save file");
    EXPECT_NE(mLog[1].find("is not a list of times"), std::string::npos);
    EXPECT_EQ(mLog[2], "BeatDetector load notes by Analyze");
}

TEST_F(BeatDetectorTest, SecondAnalysisReplacesTheFirstCaller)
{
    BeatDetector* detector = MakeDetector(std::make_shared<ScriptedAnalysis>(std::vector<float>{2.0f}));
    int firstAnswers = 0;
    // A null progress callback is accepted. This request is still running when the next one
    // starts, and its answer callback must then stay silent.
    detector->GenerateNotes(mClip, mSong, nullptr, [&firstAnswers](std::optional<std::vector<NoteData>>) { ++firstAnswers; });
    // A different ID gives the second request its own cache path, so the file checked at the end
    // belongs to that request.
    mSong.ID = "another-song";
    Result second = Generate(*detector, mClip);
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(second.answers, 1);
    EXPECT_TRUE(Files::Exists(BeatDetector::GetPath("another-song")));
}

TEST_F(BeatDetectorTest, DefaultDetectorFindsThePlucksOfARealFile)
{
    AudioClipPtr clip = Mp3Decoder::DecodeFile(AUDIO_DATA + "plucks_44k_stereo.mp3");
    ASSERT_NE(clip, nullptr);
    BeatDetector* detector = MakeDetector(nullptr);
    Result result = Generate(*detector, clip);
    ASSERT_TRUE(result.notes);
    // The plucks lie at 0.5, 1.0 and so on up to 3.5 seconds, and a note within 25 ms counts as a
    // match.
    for (int i = 0; i < 7; ++i) {
        const float pluck = 0.5f + 0.5f * static_cast<float>(i);
        SCOPED_TRACE(pluck);
        EXPECT_TRUE(std::any_of(result.notes->begin(), result.notes->end(),
                                [pluck](const NoteData& n) { return std::fabs(n.timeAppear - pluck) < 0.025f; }));
    }
    EXPECT_LE(result.notes->size(), 9u);     // the plucks, and at most the start of the noise floor and one more
}
