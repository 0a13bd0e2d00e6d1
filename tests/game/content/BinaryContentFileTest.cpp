/*
 * Feeds hand-built MIDI bytes to BinaryContentFile and checks what it reads, what it refuses and
 * how often it allocates. The builder helpers put events, tracks and a header together, the
 * constructor parses the whole result, and the tests then look at the tracks and their events. A
 * file that cannot be read throws from the constructor, and LoadFailure turns that into a cause
 * text that tables can compare. CombinedTrack merges the tracks on demand and rewrites the
 * sampleTime of events that the tracks share, so the order of reading and merging matters in the
 * tests that use it.
 */
#include "game/content/BinaryContentFile.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "common/AllocationCounter.h"
#include "game/content/ContentError.h"
#include "tests/game/content/MidiBuilder.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;

// The cause of the load failure, or "" when the file loaded.
std::string LoadFailure(const Bytes& bytes)
{
    // Only MidiLoadError is turned into a cause. Another exception type escapes and fails the
    // test, so a broken file may not surface as, say, a range error. The message is the same for
    // all failures and only Cause tells them apart.
    try {
        BinaryContentFile file(bytes);
        return "";
    } catch (const MidiLoadError& e) {
        EXPECT_STREQ(e.what(), "Midi Failed to Load!");
        return e.Cause();
    }
}

// A small two-track file with a bit of everything the reader handles.
Bytes SmallFixture()
{
    // The first track mixes a text, a tempo, a note ended under running status and an exclusive
    // message; the second plays on channel 9. Cutting these bytes at successive points therefore
    // stops the reader inside many kinds of event.
    return MidiFile({
        Join({Ev(0, {0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd'}), Tempo(0, 500000), NoteOn(0, 60), Ev(240, {60, 0}),
              Ev(0, {0xF0, 0x03, 0x7E, 0x01, 0xF7}), NoteOn(10, 62), NoteOff(480, 62), EndOfTrack()}),
        Join({Ev(0, {0xC9, 0x10}), NoteOn(120, 72, 90, 9), NoteOff(100, 72, 9), EndOfTrack()}),
    });
}

} // namespace

TEST(BinaryContentFile, ReadsHeaderAndEventsOfEveryKind)
{
    const Bytes file = MidiFile({Join({
        Ev(0, {0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd'}),
        Tempo(0, 0x07A120),
        Ev(0, {0xFF, 0x58, 0x04, 6, 3, 24, 8}),
        Ev(0, {0xFF, 0x20, 0x01, 0x05}),
        Ev(0, {0xFF, 0x7F, 0x02, 0x41, 0x42}),
        Ev(0, {0xFF, 0x05, 0x02, 'l', 'a'}),
        Ev(0, {0xFF, 0x06, 0x01, 'm'}),
        Ev(5, {0x93, 60, 100}),   // note on, channel 3
        Ev(5, {60, 0}),           // running status: velocity 0 is a note off
        Ev(5, {0xB3, 7, 99}),
        Ev(5, {0xC3, 12}),
        Ev(5, {0xD3, 44}),
        Ev(5, {0xE3, 0x40, 0x00}),
        Ev(5, {0xA3, 61, 33}),
        EndOfTrack(0),
        NoteOn(7, 64),            // the reader does not stop at the end-of-track event
    })}, 0x81E0);                 // top bit set: SMPTE time is recorded, the rest is the resolution

    BinaryContentFile midi(file);
    EXPECT_EQ(midi.MidiHeader().MidiFormat, BinaryContentHelper::MidiFormat::SingleTrack);
    // 0x81E0 splits into the top bit, which selects this time format, and the remaining 0x01E0,
    // which is 480 ticks.
    EXPECT_EQ(midi.MidiHeader().TimeFormat, BinaryContentHelper::MidiTimeFormat::FamesPerSecond);
    EXPECT_EQ(midi.MidiHeader().deltaTicksPerQuarterNote, 0x01E0);
    ASSERT_EQ(midi.tracks.size(), 1u);
    const BinaryContentTrack& track = midi.tracks[0];
    // Seven meta events, seven channel events, the end-of-track event and the note behind it make
    // sixteen.
    ASSERT_EQ(track.midiEvents.size(), 16u);
    EXPECT_EQ(track.trackName, "Lead");
    EXPECT_EQ(track.lyricText, "la");
    EXPECT_EQ(track.markerText, "m");
    EXPECT_EQ(track.notesPlayed, 3u);  // the velocity-0 note-on counts
    // Both program lists start with 0 although the file has no change to program 0; the change to
    // 12 is added behind it.
    EXPECT_EQ(track.programs, (std::vector<uint8_t>{0, 12}));
    EXPECT_EQ(track.drumPrograms, (std::vector<uint8_t>{0}));
    // Seven channel events of 5 ticks reach tick 35, and the note after the end-of-track event
    // adds 7.
    EXPECT_EQ(track.totalTime, 42u);

    // The slots are what Parameter(0) and Parameter(1) return, and an empty one stands for a slot
    // without a value. They are separate from the raw parameter1 and parameter2 bytes: for a note
    // the first slot is the channel, while parameter1 is the key.
    struct Expected { Meta meta; Channel channel; uint8_t parameter1, parameter2; ContentParameter slot0, slot1; };
    const Expected EXPECTED[] = {
        {Meta::Sequence_Or_Track_Name, Channel::None, 4, 0, uint8_t{4}, std::string("Lead")},
        {Meta::Tempo, Channel::None, 0, 0, uint32_t{500000}, {}},
        {Meta::Time_Signature, Channel::None, 0, 0, uint8_t{6}, uint8_t{3}},
        {Meta::Midi_Channel_Prefix_Assignment, Channel::None, 1, 0, uint8_t{1}, uint8_t{5}},
        {Meta::Sequencer_Specific_Event, Channel::None, 0, 0, std::vector<uint8_t>{0x41, 0x42}, {}},
        {Meta::Lyric_Text, Channel::None, 0, 0, std::string("la"), {}},
        {Meta::Marker_Text, Channel::None, 0, 0, std::string("m"), {}},
        {Meta::None, Channel::Note_On, 60, 100, uint8_t{3}, uint8_t{60}},
        {Meta::None, Channel::Note_Off, 60, 0, uint8_t{3}, uint8_t{60}},
        {Meta::None, Channel::Controller, 7, 99, uint8_t{3}, uint8_t{7}},
        {Meta::None, Channel::Program_Change, 12, 0, uint8_t{3}, uint8_t{12}},
        {Meta::None, Channel::Channel_Aftertouch, 44, 0, uint8_t{3}, {}},
        {Meta::None, Channel::Pitch_Bend, 0x40, 0, uint8_t{3}, (0 + 128.0 * 0x40 - 8192.0) / 8192.0},
        {Meta::None, Channel::Note_Aftertouch, 61, 33, uint8_t{3}, {}},
        {Meta::End_of_Track, Channel::None, 0, 0, {}, {}},
        {Meta::None, Channel::Note_On, 64, 100, uint8_t{0}, uint8_t{64}},
    };
    for (size_t i = 0; i < std::size(EXPECTED); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        const BinaryContentEvent event = track.midiEvents[i];
        EXPECT_EQ(event.midiMetaEvent, EXPECTED[i].meta);
        EXPECT_EQ(event.midiChannelEvent, EXPECTED[i].channel);
        EXPECT_EQ(event.parameter1, EXPECTED[i].parameter1);
        EXPECT_EQ(event.parameter2, EXPECTED[i].parameter2);
        EXPECT_EQ(event.Parameter(0), EXPECTED[i].slot0);
        EXPECT_EQ(event.Parameter(1), EXPECTED[i].slot1);
        EXPECT_EQ(event.isChannelEvent(), EXPECTED[i].meta == Meta::None);
    }
    EXPECT_EQ(track.midiEvents[1].Parameter(4), ContentParameter(uint8_t{3}));  // the tempo's length byte
    // The four data bytes of the time signature fill slots 0 to 3, so the last slot holds the
    // final byte, 8.
    EXPECT_EQ(track.midiEvents[2].Parameter(3), ContentParameter(uint8_t{8}));
    // Time from the start adds up the deltas: event 8 is the second of the 5-tick events, hence
    // 10.
    EXPECT_EQ(track.midiEvents[8].deltaTimeFromStart, 10u);
    EXPECT_EQ(track.midiEvents[15].deltaTimeFromStart, 42u);
    EXPECT_EQ(track.midiEvents[15].deltaTime, 7u);
}

TEST(BinaryContentFile, ProgramsKeepFirstAppearanceAndSplitOffThePercussionChannel)
{
    BinaryContentFile midi(MidiFile({Join({Ev(0, {0xC0, 5}), Ev(0, {0xC9, 10}), Ev(0, {0xC1, 5}), Ev(0, {0xC2, 0}),
                                           Ev(0, {0xC9, 3}), Ev(0, {0xC0, 7})})}));
    // Program 5 appears on two channels but is listed once, and the change to 0 adds nothing
    // because the list already starts with it. Changes on channel 9 go to the drum list in the
    // order they appear, 10 before 3, without sorting.
    EXPECT_EQ(midi.tracks[0].programs, (std::vector<uint8_t>{0, 5, 7}));
    EXPECT_EQ(midi.tracks[0].drumPrograms, (std::vector<uint8_t>{0, 10, 3}));
}

TEST(BinaryContentFile, SystemExclusiveIsSkippedByItsLength)
{
    // An escape packet (F7) carries arbitrary bytes, even status bytes; only its length tells where it ends.
    BinaryContentFile midi(MidiFile({Join({Ev(0, {0xF0, 0x03, 0x7E, 0x01, 0xF7}), Ev(0, {0xF7, 0x02, 0xF8, 0x90}),
                                           Ev(0, {0xF4, 0x11, 0x22, 0xF7}), NoteOn(3, 61)})}));
    const BinaryContentTrack& track = midi.tracks[0];
    // Skipped messages still count as events, with neither a meta nor a channel kind. The F4
    // status has no length byte and is skipped up to the next F7. If a skip ended at the wrong
    // byte, the note would not be found as event 3.
    ASSERT_EQ(track.midiEvents.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(track.midiEvents[i].midiMetaEvent, Meta::None);
        EXPECT_EQ(track.midiEvents[i].midiChannelEvent, Channel::None);
    }
    EXPECT_EQ(track.midiEvents[3].midiChannelEvent, Channel::Note_On);
    EXPECT_EQ(track.midiEvents[3].parameter1, 61);
}

TEST(BinaryContentFile, RunningStatusSurvivesMetaEvents)
{
    // Stored files are read with the meta status running on: a data byte after a meta event starts another one.
    BinaryContentFile midi(MidiFile({Join({Ev(0, {0xFF, 0x01, 0x01, 'a'}), Ev(0, {0x01, 0x01, 'b'})})}));
    // The second event has no status byte of its own. With FF still running, its bytes read as
    // text type 1, length 1 and the letter b.
    ASSERT_EQ(midi.tracks[0].midiEvents.size(), 2u);
    EXPECT_EQ(midi.tracks[0].midiEvents[1].midiMetaEvent, Meta::Text_Event);
    EXPECT_EQ(midi.tracks[0].midiEvents[1].Parameter(1), ContentParameter(std::string("b")));
}

TEST(BinaryContentFile, TextsAreDecodedAsUtf8)
{
    // The length of 6 counts bytes, not characters. C3 A9 is a valid pair and stays, FF can't
    // occur in UTF-8, and E2 opens a three-byte sequence that the text cuts off, so the last two
    // each give one replacement character.
    BinaryContentFile midi(MidiFile({Join({Ev(0, {0xFF, 0x03, 0x06, 'C', 0xC3, 0xA9, 0xFF, 'x', 0xE2})})}));
    EXPECT_EQ(midi.tracks[0].trackName, "C\xC3\xA9\xEF\xBF\xBDx\xEF\xBF\xBD");  // broken bytes become U+FFFD
}

TEST(BinaryContentFile, BrokenFilesFailWithTheirCause)
{
    struct Case { const char* name; Bytes bytes; std::string cause; };
    // Promises a single track, so the cases that join their own chunk to it get past the header
    // and fail in the track.
    const Bytes header = HeaderChunk(1, 1, 480);
    // The counts and lengths sit at the edges of their types. 0x8001 is negative as a signed
    // 16-bit number, while 0x7FFF is the largest positive one and fails only when no second track
    // is found. A length of 0xFFFFFFFF would wrap if added to a 32-bit offset, so it must still be
    // reported as running past the file. Four delta bytes with the top bit set are refused
    // whatever follows them.
    const Case CASES[] = {
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0}, "Not a valid midi file!"},
        {"shorter than a tag", Bytes{'M', 'T'}, "Not a valid midi file!"},
        {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "Unexpected end of file"},
        {"negative track count", HeaderChunk(1, 0x8001, 480), "Negative track count"},
        {"wrong track tag", Join({header, Bytes{'M', 'T', 'r', 'x', 0, 0, 0, 0}}), "Invalid track!"},
        {"track count higher than the tracks", Join({HeaderChunk(1, 2, 480), TrackChunk(EndOfTrack())}), "Invalid track!"},
        {"the most tracks a header can claim", Join({HeaderChunk(1, 0x7FFF, 480), TrackChunk(EndOfTrack())}), "Invalid track!"},
        {"track length past the file", Join({header, Bytes{'M', 'T', 'r', 'k', 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x90}}),
         "Track chunk runs past the end of the file"},
        {"the longest track length a chunk can claim", Join({header, Bytes{'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00}}),
         "Track chunk runs past the end of the file"},
        {"five-byte delta time", MidiFile({Bytes{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}}), "Invalid Var Int"},
        {"delta time cut by the track end", MidiFile({Join({NoteOn(0, 60), Bytes{0x81}})}), "Event runs past the end of its track"},
        {"delta time with no event", MidiFile({Join({NoteOn(0, 60), Bytes{0x00}})}), "Event runs past the end of its track"},
        {"note cut by the track end", MidiFile({Bytes{0x00, 0x90, 60}}), "Event runs past the end of its track"},
        {"tempo cut by the track end", MidiFile({Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}}), "Event runs past the end of its track"},
        {"text longer than the track", MidiFile({Bytes{0x00, 0xFF, 0x01, 0x40, 'a'}}), "Event runs past the end of its track"},
        {"exclusive longer than the track", MidiFile({Bytes{0x00, 0xF0, 0x7F, 0x01}}), "Event runs past the end of its track"},
        {"undefined status with no end", MidiFile({Bytes{0x00, 0xF4, 0x01, 0x02}}), "Event runs past the end of its track"},
        {"data before any status", MidiFile({Bytes{0x00, 60, 100}}), "Invalid track!"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadFailure(c.bytes), c.cause);
    }
}

TEST(BinaryContentFile, EveryCutOfAFileFailsCleanly)
{
    const Bytes whole = SmallFixture();
    // The whole file has to load first, otherwise the failures below would prove nothing about the
    // cuts.
    ASSERT_EQ(LoadFailure(whole), "");
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        // Any cause will do, because it depends on where the cut falls. The header and track
        // lengths still promise the full file, so no shorter piece may load.
        EXPECT_NE(LoadFailure(Bytes(whole.begin(), whole.begin() + size)), "");
    }
}

TEST(BinaryContentFile, AFileOfMoreEventsThanAnyChartFailsWhileItIsRead)
{
    // Two-byte events (program changes under running status), the densest a file can be.
    auto programChanges = [](size_t count) {
        // The first event needs three bytes because it carries the status; later ones are a delta
        // and a program number. That makes 2 * count + 1 bytes, as reserved below, and count must
        // be at least 1.
        Bytes events{0x00, 0xC0, 0x05};
        events.reserve(2 * count + 1);
        for (size_t k = 1; k < count; ++k) events.insert(events.end(), {0x00, 0x05});
        return MidiFile({events});
    };
    // The limit itself is allowed and one event more is not. Here the limit gives about four
    // million bytes of events, so a file's size alone does not show that it is within bounds.
    struct Case { const char* name; size_t events; std::string cause; };
    const Case CASES[] = {
        {"as many as a file may hold", BinaryContentFile::MAX_EVENTS, ""},
        {"one more", BinaryContentFile::MAX_EVENTS + 1, "Too many events: more than 2000000 in the file"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadFailure(programChanges(c.events)), c.cause);
    }
}

TEST(BinaryContentFile, ZeroTracksIsAnEmptyFile)
{
    BinaryContentFile midi(HeaderChunk(1, 0, 96));
    EXPECT_TRUE(midi.tracks.empty());
    EXPECT_EQ(midi.MidiHeader().deltaTicksPerQuarterNote, 96);
    // With no tracks there is nothing to merge, so callers of CombinedTrack have to handle null.
    EXPECT_EQ(midi.CombinedTrack(), nullptr);
}

TEST(BinaryContentFile, ReadDeltaTimeTakesUpToFourBytes)
{
    // Seven bits come from each byte and a clear top bit ends the number. 81 00 is 1 * 128 + 0 =
    // 0x80, and C0 80 00 is 0x40 shifted left by 14 bits, 0x100000. In 7F 55 the second byte is
    // not part of the number, so the size is 1.
    struct Case { Bytes bytes; uint32_t value; int size; };
    const Case CASES[] = {
        {{0x00}, 0, 1}, {{0x7F, 0x55}, 0x7F, 1}, {{0x81, 0x00}, 0x80, 2}, {{0xC0, 0x80, 0x00}, 0x100000, 3},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.value);
        int size = 0;
        EXPECT_EQ(BinaryContentFile::ReadDeltaTime(c.bytes, 0, size), c.value);
        EXPECT_EQ(size, c.size);
    }
    int size = 0;
    const Bytes fourContinued{0x80, 0x80, 0x80, 0x80};
    // EXPECT_THROW checks only the type, so the inner handler looks at the message and throws the
    // same exception on.
    EXPECT_THROW(
        {
            try {
                BinaryContentFile::ReadDeltaTime(fourContinued, 0, size);
            } catch (const ContentError& e) {
                EXPECT_STREQ(e.what(), "Invalid Var Int");
                throw;
            }
        },
        ContentError);
    // The top bit promises another byte but the data ends, which has to throw instead of reading
    // past the end.
    EXPECT_THROW(BinaryContentFile::ReadDeltaTime(Bytes{0x81}, 0, size), ContentError);
}

TEST(BinaryContentFile, CombinedTrackOrdersByTickThenTrackAndSharesTheEvents)
{
    BinaryContentFile midi(MidiFile({
        Join({Ev(0, {0xC0, 4}), NoteOn(100, 60), NoteOff(200, 60)}),        // ticks 0, 100, 300
        Join({NoteOn(100, 72), Ev(0, {0xC0, 9}), NoteOff(100, 72), Ev(50, {0xC9, 1})}),  // ticks 100, 100, 200, 250
    }));
    // Copied before the merge, because CombinedTrack changes sampleTime in the events that the
    // tracks share.
    const BinaryContentEvent firstOfSecondTrack = midi.tracks[1].midiEvents[0];
    const BinaryContentTrack* combined = midi.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->midiEvents.size(), 7u);

    struct Expected { size_t track, index; uint32_t sampleTime; };
    // In the merged order the events lie at ticks 0, 100, 100, 100, 200, 250 and 300, and
    // sampleTime is the distance to the event before: 0, 100, 0, 0, 100, 50, 50. At tick 100 the
    // first track goes first, then the second track's two events in file order.
    const Expected ORDER[] = {{0, 0, 0}, {0, 1, 100}, {1, 0, 0}, {1, 1, 0}, {1, 2, 100}, {1, 3, 50}, {0, 2, 50}};
    for (size_t i = 0; i < std::size(ORDER); ++i) {
        SCOPED_TRACE("combined event " + std::to_string(i));
        // The offset in the file identifies an event, so equal offsets show that both tracks refer
        // to the same bytes.
        EXPECT_EQ(combined->midiEvents[i].fileOffset, midi.tracks[ORDER[i].track].midiEvents[ORDER[i].index].fileOffset);
        EXPECT_EQ(combined->midiEvents[i].sampleTime, ORDER[i].sampleTime);
    }
    EXPECT_EQ(firstOfSecondTrack.sampleTime, 100u);    // as read, before the merge
    EXPECT_EQ(midi.tracks[1].midiEvents[0].sampleTime, 0u);  // rewritten: the tracks hold the same events
    EXPECT_EQ(midi.tracks[1].midiEvents[0].deltaTime, 100u); // as read, never changed
    EXPECT_EQ(midi.tracks[1].midiEvents[3].sampleTime, 50u);
    EXPECT_EQ(midi.tracks[0].midiEvents[2].sampleTime, 50u);
    // The first track ends at tick 300 and the second at 250; the merge takes the later end, not
    // the sum. Notes are added up, and the program lists are joined without repeating the leading
    // 0.
    EXPECT_EQ(combined->totalTime, 300u);
    EXPECT_EQ(combined->notesPlayed, 2u);
    EXPECT_EQ(combined->programs, (std::vector<uint8_t>{0, 4, 9}));
    EXPECT_EQ(combined->drumPrograms, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(midi.CombinedTrack(), combined);         // built once

    // The combined track is searched unless the tracks as read are asked for.
    const auto offs = midi.getAllMidiEventsofType(Channel::Note_Off, Meta::None, false);
    ASSERT_EQ(offs.size(), 2u);
    // In merged order the note off for 72 at tick 200 comes before the one for 60 at tick 300.
    EXPECT_EQ(offs[0].parameter1, 72);
    const auto originalOffs = midi.getAllMidiEventsofType(Channel::Note_Off, Meta::None, true);
    ASSERT_EQ(originalOffs.size(), 2u);
    // Searched track by track, the first track's note off comes first although it is later in
    // time.
    EXPECT_EQ(originalOffs[0].parameter1, 60);
}

TEST(BinaryContentFile, SingleTrackFileHasNoCombinedTrack)
{
    BinaryContentFile midi(MidiFile({Join({NoteOn(0, 60), NoteOff(10, 60)})}));
    // A lone track is already in order, so no merged copy is made and the caller gets null instead
    // of that track.
    EXPECT_EQ(midi.CombinedTrack(), nullptr);
    EXPECT_FALSE(midi.combinedTrack.has_value());
}

TEST(BinaryContentFile, TempoSetsBeatsPerMinuteAndRefusesZero)
{
    BinaryContentFile midi(MidiFile({EndOfTrack()}));
    // The file has no tempo event, so these are the starting values: 60,000,000 / 500,000 = 120.
    EXPECT_EQ(midi.BPM, 120u);
    EXPECT_EQ(midi.MicroSecondsPerQuarterNote(), 500000u);
    midi.SetMicroSecondsPerQuarterNote(700000);
    EXPECT_EQ(midi.MPQN, 700000u);
    // 60,000,000 / 700,000 is about 85.7 and is cut to 85, so the exact tempo can be had only from
    // MPQN.
    EXPECT_EQ(midi.BPM, 85u);  // integer division
    EXPECT_THROW(midi.SetMicroSecondsPerQuarterNote(0), ContentError);
    // Zero would be a divisor in the BPM calculation. It is refused before anything is stored, so
    // the earlier tempo stays in place.
    EXPECT_EQ(midi.MPQN, 700000u);
}

TEST(BinaryContentFile, ReadingAndWalkingAllocateNoMoreForAHundredTimesTheEvents)
{
    // Nothing is kept or made per event: what allocates depends on the tracks, so a file a hundred times as long
    // allocates exactly as often.
    struct Case { const char* name; std::function<void(const Bytes&)> run; };
    const Case CASES[] = {
        {"read, copying the bytes", [](const Bytes& bytes) { BinaryContentFile file(std::span<const uint8_t>(bytes)); }},
        {"read in place",
         [](const Bytes& bytes) {
             // BORROW reads the caller's bytes in place, so they must outlive the file. Here they
             // belong to the test and do.
             BinaryContentFile file(bytes, BinaryContentFile::STORAGE::BORROW);
             EXPECT_EQ(file.tracks[2].lyricText, "la la la la la la!");
             EXPECT_EQ(file.tracks[2].trackName, "busy");
         }},
        {"walk every track, then the combined track and every track in it",
         [](const Bytes& bytes) {
             BinaryContentFile file(bytes, BinaryContentFile::STORAGE::BORROW);
             // The sum makes the walk read a field of the events it passes, and the check at the
             // end shows that there was something to read.
             uint64_t sum = 0;
             for (const BinaryContentTrack& track : file.tracks)
                 for (const BinaryContentEvent& event : track.midiEvents) sum += event.deltaTimeFromStart;
             // Used without a null check because this song has several tracks. The merge happens
             // inside the measured part, so its allocations count too.
             for (const BinaryContentEvent& event : file.CombinedTrack()->midiEvents) sum += event.sampleTime;
             for (const BinaryContentTrack& track : file.tracks)
                 for (const BinaryContentEvent& event : track.midiEvents) sum += event.sampleTime;
             EXPECT_GT(sum, 0u);
         }},
        {"find the first tempo and the first lyric",
         [](const Bytes& bytes) {
             BinaryContentFile file(bytes, BinaryContentFile::STORAGE::BORROW);
             EXPECT_TRUE(file.FirstMidiEventOfType(Channel::None, Meta::Tempo, false));
             EXPECT_TRUE(file.FirstMidiEventOfType(Channel::None, Meta::Lyric_Text, true));
         }},
    };
    // Both songs are built before counting starts, so their own allocations stay out of the
    // result.
    const Bytes shortSong = BusySong(36);     // about a thousand events
    const Bytes longSong = BusySong(3600);    // about a hundred thousand
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        long counts[2] = {};
        for (int i = 0; i < 2; ++i) {
            AllocationCounter::Start();
            c.run(i == 0 ? shortSong : longSong);
            counts[i] = AllocationCounter::Stop();
        }
        // Exact equality rather than an upper limit: even a vector that doubles as it fills would
        // allocate a few more times for the longer song and be caught here.
        EXPECT_EQ(counts[1], counts[0]);
    }
}
