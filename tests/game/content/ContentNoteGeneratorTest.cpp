/*
 * Checks how the bytes of a MIDI file become the timed note list of one difficulty. Most tests
 * build a tiny file event by event, run it through Generate and compare the delivered notes with
 * ticks worked out by hand. Three outcomes are kept apart: a list, possibly empty, goes to the
 * complete callback; empty input goes to the error callback; content that cannot be played throws
 * ContentError. Event times are deltas from the event before, so the expected ticks are running
 * sums within a track.
 */
#include "game/content/ContentNoteGenerator.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "common/AllocationCounter.h"
#include "engine/Log.h"
#include "game/content/ContentError.h"
#include "tests/game/content/MidiBuilder.h"

namespace {

// The list delivered by OnComplete; fails the test when none is delivered.
std::vector<NoteData> Generate(const Bytes& midi, Difficulty difficulty)
{
    // The optional tells "never delivered" from "delivered an empty list". Only the first is a
    // failure, and tests of empty bands rely on that.
    std::optional<std::vector<NoteData>> delivered;
    // The lambda writes to a local that is read right after the call, so GenerateNotes has to call
    // back before it returns. A reported error becomes a test failure here, and a thrown
    // ContentError is left to escape and fail the test.
    ContentNoteGenerator().GenerateNotes(midi, difficulty, nullptr, [&](std::vector<NoteData> notes) { delivered = std::move(notes); },
                                         [](const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_TRUE(delivered.has_value());
    return delivered.value_or(std::vector<NoteData>{});
}

// A conductor track and a note track, as the content files are laid out.
Bytes TwoTracks(const Bytes& notes, uint16_t division = 480)
{
    // The first track has a name but no tempo, so unless a test puts one in its notes, a beat
    // lasts MIDI's default 0.5 seconds.
    return MidiFile({Join({Ev(0, {0xFF, 0x03, 0x01, 'c'}), EndOfTrack()}), Join({notes, EndOfTrack()})}, division);
}

} // namespace

TEST(ContentNoteGenerator, HeldNotesAreTimedInSecondsAndHeldPastEightySixTicks)
{
    struct Case { const char* name; uint32_t onTick, heldTicks; uint16_t division; float timeAppear, duration; NoteDataType type; };
    // Expected seconds are ticks * 0.5 / division. A note-on at tick 960 with 480 ticks a beat
    // appears at 1.0 s. Held for 87 ticks, a note is Multi with its real length of about 0.09 s;
    // at 86 ticks it is Single and its duration is exactly 0, not the short time it lasted.
    const Case CASES[] = {
        {"a beat at the default tempo", 960, 480, 480, 960 * 0.5f / 480, 0.5f, NoteDataType::Multi},
        {"86 ticks is short", 0, 86, 480, 0.0f, 0.0f, NoteDataType::Single},
        {"87 ticks is held", 480, 87, 480, 0.5f, 87 * 0.5f / 480, NoteDataType::Multi},
        {"the threshold is in ticks, not seconds", 0, 90, 96, 0.0f, 90 * 0.5f / 96, NoteDataType::Multi},
        {"a short note", 123, 0, 480, 123 * 0.5f / 480, 0.0f, NoteDataType::Single},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // The note-off's delta counts from the note-on, so heldTicks is the note's length whatever
        // onTick is.
        const std::vector<NoteData> notes =
            Generate(TwoTracks(Join({NoteOn(c.onTick, 62), NoteOff(c.heldTicks, 62)}), c.division), Difficulty::SuperEasy);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_FLOAT_EQ(notes[0].timeAppear, c.timeAppear);
        EXPECT_FLOAT_EQ(notes[0].duration, c.duration);
        EXPECT_EQ(notes[0].type, c.type);
        EXPECT_EQ(notes[0].nodeID, 62);
        // Key 62 is two above 60, the lowest key of the SuperEasy band, which gives string 2.
        EXPECT_EQ(notes[0].stringIndex, 2);
        EXPECT_EQ(notes[0].noteOrder, 0);
        EXPECT_FALSE(notes[0].isSlash);
        EXPECT_FALSE(notes[0].isShake);
        EXPECT_EQ(notes[0].numberNoteID, 0);
    }
}

TEST(ContentNoteGenerator, EachKeyBelongsToTheFirstBandHoldingItOrElseEasy)
{
    struct Case { uint8_t key; Difficulty difficulty; };
    // The keys sit on both sides of the band edges: 60 to 64 is SuperEasy, 84 to 88 Normal, 96 to
    // 102 Advanced and 120 to 124 SuperHard. The keys just outside, such as 59, 65, 89 and 103,
    // fall back to Easy. 255 is above the highest MIDI key, 127, and still gets an answer.
    const Case CASES[] = {
        {0, Difficulty::Easy}, {59, Difficulty::Easy}, {60, Difficulty::SuperEasy}, {64, Difficulty::SuperEasy},
        {65, Difficulty::Easy}, {72, Difficulty::Easy}, {84, Difficulty::Normal}, {88, Difficulty::Normal},
        {89, Difficulty::Easy}, {96, Difficulty::Advanced}, {100, Difficulty::Advanced}, {101, Difficulty::Advanced},
        {102, Difficulty::Advanced}, {103, Difficulty::Easy}, {120, Difficulty::SuperHard}, {124, Difficulty::SuperHard},
        {125, Difficulty::Easy}, {255, Difficulty::Easy},
    };
    for (const Case& c : CASES) {
        // Widened to int because a uint8_t would be streamed as a character, not as a number.
        SCOPED_TRACE(int{c.key});
        EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(c.key), c.difficulty);
    }

    // Key 103 is in no band, so it is played at Easy next to Easy's own keys.
    const Bytes midi = TwoTracks(Join({NoteOn(0, 103), NoteOff(10, 103), NoteOn(0, 74), NoteOff(10, 74), NoteOn(0, 101),
                                       NoteOff(10, 101), NoteOn(0, 62), NoteOff(10, 62)}));
    const std::vector<NoteData> easy = Generate(midi, Difficulty::Easy);
    ASSERT_EQ(easy.size(), 2u);
    EXPECT_EQ(easy[0].nodeID, 103);
    EXPECT_EQ(easy[1].nodeID, 74);
    EXPECT_EQ(easy[1].noteOrder, 1);
    const std::vector<NoteData> advanced = Generate(midi, Difficulty::Advanced);
    ASSERT_EQ(advanced.size(), 1u);
    EXPECT_EQ(advanced[0].nodeID, 101);
    EXPECT_TRUE(Generate(midi, Difficulty::Normal).empty());  // an empty band is an empty list, not an error
}

TEST(ContentNoteGenerator, NotesComeInOrderOfTheirEndsWithOneStackPerKey)
{
    // Track 1 holds key 60 long and closes it after 61 ends; the second track plays 60 on another channel.
    const Bytes midi = MidiFile({
        Join({Tempo(0, 250000), EndOfTrack()}),
        Join({NoteOn(0, 60), NoteOn(10, 61), NoteOff(10, 61), NoteOff(480, 60), EndOfTrack()}),
        Join({NoteOn(600, 60, 90, 5), NoteOn(100, 60, 90, 5), NoteOff(100, 60, 2), NoteOff(100, 60, 5), EndOfTrack()}),
    });
    const std::vector<NoteData> notes = Generate(midi, Difficulty::SuperEasy);
    // The tempo of 250000 microseconds makes a beat 0.25 s, and a beat has 480 ticks.
    const float TICK = 0.25f / 480;
    struct Expected { int key; float timeAppear, duration; };
    // In the last track the note-ons fall at ticks 600 and 700 and the note-offs at 800 and 900.
    // Closing the newest first pairs 700 with 800 and 600 with 900, so the lengths are 100 and
    // 300. Closing the oldest first would give 200 and 200. Key 61 lasts only 10 ticks, so its
    // duration is 0.
    const Expected EXPECTED[] = {
        {61, 10 * TICK, 0.0f},            // starts later, ends first
        {60, 0.0f, 500 * TICK},
        {60, 700 * TICK, 100 * TICK},     // the newest pending note-on is closed first, whatever the channel
        {60, 600 * TICK, 300 * TICK},
    };
    // Has to stop the test on a mismatch, since the loop indexes EXPECTED by the position in
    // notes.
    ASSERT_EQ(notes.size(), std::size(EXPECTED));
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(notes[i].nodeID, EXPECTED[i].key);
        EXPECT_FLOAT_EQ(notes[i].timeAppear, EXPECTED[i].timeAppear);
        EXPECT_FLOAT_EQ(notes[i].duration, EXPECTED[i].duration);
        EXPECT_EQ(notes[i].noteOrder, static_cast<int32_t>(i));
    }
}

TEST(ContentNoteGenerator, OnlyTheFirstTempoFoundCounts)
{
    // The first track's tempo comes later in time than the second's, but it is found first.
    const Bytes midi = MidiFile({
        Join({Tempo(1000, 1000000), EndOfTrack()}),
        Join({Tempo(0, 250000), NoteOn(480, 60), NoteOff(10, 60), Tempo(0, 2000000), EndOfTrack()}),
    });
    const std::vector<NoteData> notes = Generate(midi, Difficulty::SuperEasy);
    ASSERT_EQ(notes.size(), 1u);
    // Tempo 1000000 is one second a beat, so tick 480 is at 1.0 s even though that tempo event
    // stands at tick 1000, after the note. The second track's tempos would have given 0.25 s or
    // 2.0 s.
    EXPECT_FLOAT_EQ(notes[0].timeAppear, 1.0f);
}

TEST(ContentNoteGenerator, NotesOutsideTheBandStillClosePendingNoteOns)
{
    // By running sum, key 72 sounds from tick 0 to 10 and again from 25 to 35, with key 62 from 10
    // to 20 between them. SuperEasy gets only the 62, Easy the two 72s.
    const Bytes midi = TwoTracks(Join({NoteOn(0, 72), NoteOff(10, 72), NoteOn(0, 62), NoteOff(10, 62), NoteOn(5, 72), NoteOff(10, 72)}));
    EXPECT_EQ(Generate(midi, Difficulty::SuperEasy).size(), 1u);
    const std::vector<NoteData> easy = Generate(midi, Difficulty::Easy);
    ASSERT_EQ(easy.size(), 2u);
    EXPECT_FLOAT_EQ(easy[1].timeAppear, 25 * 0.5f / 480);  // paired with its own note-on, not the first one
}

TEST(ContentNoteGenerator, SingleTrackFilesAndNeverClosedNotesAreAccepted)
{
    // One track is already in time order, so it stands in for the combined track.
    const std::vector<NoteData> single =
        Generate(MidiFile({Join({NoteOn(0, 60), NoteOn(0, 61), NoteOff(240, 60), EndOfTrack()})}), Difficulty::SuperEasy);
    ASSERT_EQ(single.size(), 1u);  // 61 is never closed, so it is no note
    EXPECT_EQ(single[0].nodeID, 60);
    // A valid header that declares no tracks gives an empty list through the complete callback,
    // unlike a file of zero bytes, which is an error.
    EXPECT_TRUE(Generate(HeaderChunk(1, 0, 480), Difficulty::SuperEasy).empty());
}

TEST(ContentNoteGenerator, CallsProgressOnceWithTheListThenComplete)
{
    // One shared list for the three callbacks, so the comparison also checks their order and that
    // none is called twice.
    std::vector<std::string> calls;
    ContentNoteGenerator().GenerateNotes(
        TwoTracks(Join({NoteOn(0, 60), NoteOff(10, 60)})), Difficulty::SuperEasy,
        [&](float progress, const std::vector<NoteData>& notes) {
            // The size shows that progress sees the list while it is still filled: had it been
            // moved into the complete callback first, this would read 0. std::to_string prints a
            // float with six decimals, hence "1.000000".
            calls.push_back("progress " + std::to_string(progress) + " " + std::to_string(notes.size()));
        },
        [&](std::vector<NoteData> notes) { calls.push_back("complete " + std::to_string(notes.size())); },
        [&](const std::string& message) { calls.push_back("error " + message); });
    EXPECT_EQ(calls, (std::vector<std::string>{"progress 1.000000 1", "complete 1"}));
}

TEST(ContentNoteGenerator, EmptyContentIsReportedThroughOnErrorWithAWarning)
{
    std::vector<std::string> warnings;
    // The sink writes into a local vector by reference, so it must be removed before the test
    // ends. Lines of other severities are left out so that they cannot upset the count.
    const int sink = Log::AddSink([&](LogSeverity severity, std::string_view line) {
        if (severity == LogSeverity::WARNING) warnings.emplace_back(line);
    });
    std::vector<std::string> calls;
    ContentNoteGenerator().GenerateNotes(
        Bytes{}, Difficulty::Easy, [&](float, const std::vector<NoteData>&) { calls.push_back("progress"); },
        [&](std::vector<NoteData>) { calls.push_back("complete"); },
        [&](const std::string& message) { calls.push_back(message); });
    ContentNoteGenerator().GenerateNotes(Bytes{}, Difficulty::Easy, nullptr, nullptr, nullptr);  // callbacks may be empty
    Log::RemoveSink(sink);
    // The message is the only entry, so neither progress nor complete was called for the empty
    // input.
    EXPECT_EQ(calls, (std::vector<std::string>{"MIDI file is empty"}));
    // One warning for each of the two calls: the log line does not depend on there being an error
    // callback.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Trying to parse note data from empty MIDI content, stopping progress...");
}

TEST(ContentNoteGenerator, AChartOverTheNoteCapFailsAndOtherBandsDoNotCount)
{
    // One-tick SuperEasy notes under running status: a note-on and its velocity-0 note-off, three bytes each.
    auto chart = [](size_t notes) {
        // Read as delta 0, status 0x90, key 60, velocity 100, then delta 1, key 60, velocity 0.
        // The status byte appears only here; the events appended below reuse it.
        Bytes events{0x00, 0x90, 60, 100, 0x01, 60, 0};
        // The first note takes 7 bytes and each later one 6, so n notes need 7 + 6(n - 1) = 6n +
        // 1.
        events.reserve(6 * notes + 1);
        for (size_t k = 1; k < notes; ++k) events.insert(events.end(), {0x00, 60, 100, 0x01, 60, 0});
        return TwoTracks(events);
    };
    // No value in delivered means that the call is expected to throw.
    struct Case { const char* name; size_t notes; Difficulty difficulty; std::optional<size_t> delivered; };
    // With the cap at 90000, a chart of 90000 passes and one of 90001 throws. The same 90001 notes
    // asked for at Easy give an empty list, because the cap counts only the notes of the requested
    // difficulty.
    const Case CASES[] = {
        {"at the cap", MAX_NOTES_PER_SONG, Difficulty::SuperEasy, MAX_NOTES_PER_SONG},
        {"one over", MAX_NOTES_PER_SONG + 1, Difficulty::SuperEasy, std::nullopt},
        {"over, in a band not asked for", MAX_NOTES_PER_SONG + 1, Difficulty::Easy, 0u},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Bytes midi = chart(c.notes);
        if (c.delivered) {
            EXPECT_EQ(Generate(midi, c.difficulty).size(), *c.delivered);
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared. The
        // complete callback fails the test if a list is delivered before the throw.
        try {
            ContentNoteGenerator().GenerateNotes(midi, c.difficulty, nullptr, [](std::vector<NoteData>) { ADD_FAILURE(); }, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), "Too many notes: the chart holds more than 90000 at this difficulty");
        }
    }
}

TEST(ContentNoteGenerator, UnplayableContentThrowsAndDeliversNothing)
{
    struct Case { const char* name; Bytes midi; };
    // The cases run at SuperEasy, yet key 30 belongs to Easy: an unmatched note-off spoils the
    // file whichever band is asked for. A zero resolution leaves no way to turn ticks into
    // seconds. The broken file ends inside the header's length field.
    const Case CASES[] = {
        {"note-off with no note-on", TwoTracks(Join({NoteOn(0, 60), NoteOff(10, 60), NoteOff(10, 60)}))},
        {"note-off of an out-of-band key with no note-on", TwoTracks(NoteOff(0, 30))},
        {"tempo of zero", TwoTracks(Join({Tempo(0, 0), NoteOn(0, 60), NoteOff(10, 60)}))},
        {"resolution of zero", TwoTracks(Join({NoteOn(0, 60), NoteOff(10, 60)}), 0)},
        {"broken file", Bytes{'M', 'T', 'h', 'd', 0}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // Shared by the three callbacks. The error callback must stay silent too, since this kind
        // of failure is told by the exception alone.
        bool called = false;
        EXPECT_THROW(ContentNoteGenerator().GenerateNotes(
                         c.midi, Difficulty::SuperEasy, [&](float, const std::vector<NoteData>&) { called = true; },
                         [&](std::vector<NoteData>) { called = true; }, [&](const std::string&) { called = true; }),
                     ContentError);
        EXPECT_FALSE(called);
    }
}

TEST(ContentNoteGenerator, GeneratingAllocatesNoMoreForAHundredTimesTheNotes)
{
    // Nothing per event or per note: the list is sized once from the file's note-on counts.
    const ContentNoteGenerator::CompleteCallback keep = [](std::vector<NoteData> notes) { EXPECT_FALSE(notes.empty()); };
    // BusySong has keys for each difficulty listed, such as 60 to 64, 72 to 76, 84 to 88 and 122,
    // so the callback's check for a non-empty list holds.
    for (const Difficulty difficulty : {Difficulty::SuperEasy, Difficulty::Easy, Difficulty::Normal, Difficulty::SuperHard}) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        long counts[2] = {};
        // Songs and callback are built before counting starts, so the counter covers the
        // generator's call and not the test's own vectors.
        const Bytes songs[2] = {BusySong(36), BusySong(3600)};
        for (int i = 0; i < 2; ++i) {
            AllocationCounter::Start();
            ContentNoteGenerator().GenerateNotes(songs[i], difficulty, nullptr, keep, nullptr);
            counts[i] = AllocationCounter::Stop();
        }
        // The count need not be zero, only the same for 36 and 3600 bars. A list that grew as
        // notes were added would reallocate more often for the longer song.
        EXPECT_EQ(counts[1], counts[0]);
    }
}

TEST(ContentNoteGenerator, ANoteOffMayCloseANoteOnOfAnotherTrack)
{
    // Key 30 (no band) is opened in one track and closed in another: no track closes it alone, the merge does.
    // Whether the other keys are merged or left out, the band's notes are the same and nothing fails.
    const Bytes midi = MidiFile({
        Join({NoteOn(0, 30), NoteOn(5, 62), NoteOff(100, 62), EndOfTrack()}),
        Join({NoteOff(20, 30), NoteOn(0, 61), NoteOff(200, 61), EndOfTrack()}),
    });
    const std::vector<NoteData> notes = Generate(midi, Difficulty::SuperEasy);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].nodeID, 62);  // ends at tick 105, before 61 at 220
    EXPECT_EQ(notes[1].nodeID, 61);
    // Key 61's note-on has delta 0 but follows key 30's note-off at tick 20, so it starts at tick
    // 20.
    EXPECT_FLOAT_EQ(notes[1].timeAppear, 20 * 0.5f / 480);
    ASSERT_EQ(Generate(midi, Difficulty::Easy).size(), 1u);  // key 30 itself, paired across the tracks
}
