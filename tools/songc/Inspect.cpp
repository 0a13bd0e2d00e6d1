// songc inspect — a readable summary of a content or MIDI file: what the reader sees and what each difficulty gets.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <variant>
#include "engine/CommandLine.h"
#include "game/content/BinaryContentFile.h"
#include "game/content/ContentNoteGenerator.h"
#include "game/content/NoteGeneration.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;

constexpr const char* ABOUT =
    "Summarises a MIDI file (.mid) or content file (.bin, decrypted first): format, tracks, resolution, tempo,\n"
    "event counts by kind, and per difficulty the note count and the first and last note times. Keys played in\n"
    "no difficulty's band are listed too: the game counts them as Easy.\n";

// Indexed by the same 0 to 4 as perDifficulty and the band limits, so the order must match
// Difficulty.
constexpr const char* DIFFICULTY_NAMES[] = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"};

// The switch has no default; a value outside the three formats falls out of it and prints as "?".
const char* FormatName(BinaryContentHelper::MidiFormat format)
{
    switch (format) {
    case BinaryContentHelper::MidiFormat::SingleTrack: return "single track (0)";
    case BinaryContentHelper::MidiFormat::MultiTrack: return "multi track (1)";
    case BinaryContentHelper::MidiFormat::MultiSong: return "multi song (2)";
    }
    return "?";
}

// The meta kind is tested first and settles the name; only an event whose meta kind is None goes
// on to the channel switch. An event with neither kind gets the catch-all text at the end. The
// returned text is also the key under which RunInspect counts, so two kinds sharing a name would
// share a count.
const char* KindName(const BinaryContentEvent& event)
{
    switch (event.midiMetaEvent) {
    case Meta::None: break;
    case Meta::Sequence_Number: return "sequence number";
    case Meta::Text_Event: return "text";
    case Meta::Copyright_Notice: return "copyright";
    case Meta::Sequence_Or_Track_Name: return "track name";
    case Meta::Instrument_Name: return "instrument name";
    case Meta::Lyric_Text: return "lyric";
    case Meta::Marker_Text: return "marker";
    case Meta::Cue_Point: return "cue point";
    case Meta::Midi_Channel_Prefix_Assignment: return "channel prefix";
    case Meta::End_of_Track: return "end of track";
    case Meta::Tempo: return "tempo";
    case Meta::Smpte_Offset: return "SMPTE offset";
    case Meta::Time_Signature: return "time signature";
    case Meta::Key_Signature: return "key signature";
    case Meta::Sequencer_Specific_Event: return "sequencer specific";
    case Meta::Unknown: return "unknown meta";
    }
    switch (event.midiChannelEvent) {
    case Channel::Note_On: return "note on";
    case Channel::Note_Off: return "note off";
    case Channel::Note_Aftertouch: return "note aftertouch";
    case Channel::Controller: return "controller";
    case Channel::Program_Change: return "program change";
    case Channel::Channel_Aftertouch: return "channel aftertouch";
    case Channel::Pitch_Bend: return "pitch bend";
    case Channel::None: case Channel::Unknown: break;
    }
    return "other (system exclusive, unknown meta)";
}

// The map keeps its keys sorted, so the list comes out alphabetically whatever order the events
// had: two "tempo" and five "note on" give "note on 5, tempo 2". An empty map gives an empty
// string, and callers then leave out the colon before it.
std::string CountsText(const std::map<std::string, size_t>& counts)
{
    std::string text;
    for (const auto& [name, count] : counts) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return text;
}

} // namespace

// Loads the file once and uses its bytes twice: NoteGeneration turns them into notes for each
// difficulty, and BinaryContentFile opens them for the header, tracks and events. The report is
// then printed from top to bottom, with the note table built from the lists gathered at the start.
int RunInspect(int argc, char** argv)
{
    std::string path;
    const CommandLine line({"songc inspect", ABOUT}, {{"FILE", "", "", CommandLine::Text(path)}});
    if (std::optional<int> exitCode = line.ParseOrExitCode(argc, argv)) return *exitCode;
    return RunReportingErrors([&] {
        // Declared before file and kept until the body ends, because content owns the bytes that
        // midi points to and file is opened on them in BORROW mode.
        const LoadedContent content = LoadContent(path);
        // Every difficulty is generated before anything is printed, so a failure prints only its error line.
        std::vector<NoteData> perDifficulty[5];
        for (int d = 0; d < 5; ++d) {
            // A separate flag records success, because a delivered list may be empty and would
            // look the same as no delivery. An empty list is not an error here; it becomes a row
            // of dashes in the table.
            bool delivered = false;
            std::string reason;
            NoteGeneration::LoadMidiContent(
                content.midi, static_cast<Difficulty>(d),
                [&](std::vector<NoteData> notes) { perDifficulty[d] = std::move(notes); delivered = true; },
                [&](const std::string& message) { reason = message; });
            // ReportFailure returns 1, which becomes the exit code; the first difficulty that
            // fails ends the command.
            if (!delivered) return ReportFailure(reason);
        }
        const BinaryContentFile file(content.midi, BinaryContentFile::STORAGE::BORROW);
        const BinaryContentHeader& header = file.MidiHeader();

        std::printf("file: %s\n", path.c_str());
        if (content.encrypted)
            std::printf("stored: content file, %zu bytes, holding %zu bytes of MIDI\n", content.storedSize, content.midi.size());
        else
            std::printf("stored: plain MIDI file, %zu bytes\n", content.storedSize);
        std::printf("format: %s, %zu tracks\n", FormatName(header.MidiFormat), file.tracks.size());
        // The suffix is added only when the header's time format is the SMPTE one; the number
        // itself is printed the same way in both cases.
        std::printf("resolution: %d ticks per quarter note%s\n", header.deltaTicksPerQuarterNote,
                    header.TimeFormat == BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                        ? " (the header asks for SMPTE time; it is read as ticks per quarter note)" : "");

        const std::vector<BinaryContentEvent> tempos = file.getAllMidiEventsofType(Channel::None, Meta::Tempo, true);
        if (tempos.empty()) {
            std::printf("tempo: none in the file; 500000 us per quarter note (120 BPM)\n");
        } else {
            const uint32_t mpqn = std::get<uint32_t>(tempos[0].Parameter(0));
            // A minute is 60000000 microseconds, so 500000 per quarter note gives 120 BPM. The
            // division drops the fraction: 700000 prints 85, not 85.7. A tempo of zero prints 0
            // BPM instead of dividing by zero.
            std::printf("tempo: %u us per quarter note (%u BPM) from the first tempo event", mpqn, mpqn ? 60000000u / mpqn : 0u);
            if (tempos.size() > 1) std::printf("; %zu later tempo events are ignored", tempos.size() - 1);
            std::printf("\n");
        }

        std::map<std::string, size_t> allCounts;
        // A set, so a key played many times is listed once and the keys come out in ascending
        // order.
        std::set<int> keysOutside;
        size_t allEvents = 0;
        for (size_t t = 0; t < file.tracks.size(); ++t) {
            const BinaryContentTrack& track = file.tracks[t];
            std::map<std::string, size_t> counts;
            uint64_t lastTick = 0;
            for (const BinaryContentEvent& event : track.midiEvents) {
                ++counts[KindName(event)];
                ++allCounts[KindName(event)];
                // Overwritten by each event, so after the loop it holds the start-relative time of
                // the last event in the track; a track without events stays at 0.
                lastTick = event.deltaTimeFromStart;
                if (event.midiChannelEvent == Channel::Note_On && event.midiMetaEvent == Meta::None) {
                    const uint8_t key = event.parameter1;
                    const Difficulty d = ContentNoteGenerator::GetSuitableDifficulty(key);
                    const size_t band = static_cast<size_t>(d);
                    // GetSuitableDifficulty returns a difficulty even for a key that fits no band,
                    // so its answer alone does not show the misfit. Comparing the key with that
                    // difficulty's own limits does; both limits belong to the band.
                    if (key < ContentNoteGenerator::lowestNotes[band] || key > ContentNoteGenerator::highestNotes[band])
                        keysOutside.insert(key);
                }
            }
            allEvents += track.midiEvents.size();
            // The quotes are separate arguments so that an unnamed track prints no empty pair.
            // lastTick is cast because uint64_t is not unsigned long long on every platform, and
            // %llu requires that type.
            std::printf("track %zu%s%s%s: %zu events, %u note-on messages, %llu ticks long%s%s\n", t,
                        track.trackName.empty() ? "" : " \"", track.trackName.c_str(), track.trackName.empty() ? "" : "\"",
                        track.midiEvents.size(), track.notesPlayed,
                        static_cast<unsigned long long>(lastTick),
                        counts.empty() ? "" : ": ", CountsText(counts).c_str());
        }
        std::printf("events: %zu%s%s\n", allEvents, allCounts.empty() ? "" : ": ", CountsText(allCounts).c_str());

        // The widths here must match those in both row formats below, or the columns no longer
        // line up. The key band follows the last column without a heading.
        std::printf("%-10s %7s %12s %12s %7s\n", "difficulty", "notes", "first (s)", "last (s)", "held");
        for (int d = 0; d < 5; ++d) {
            const std::vector<NoteData>& notes = perDifficulty[d];
            const std::string band = std::to_string(ContentNoteGenerator::lowestNotes[d]) + "-" +
                                     std::to_string(ContentNoteGenerator::highestNotes[d]);
            // Handled apart because minmax_element on an empty list returns the end iterator,
            // which must not be dereferenced. The dashes take the place of times that do not
            // exist.
            if (notes.empty()) {
                std::printf("%-10s %7d %12s %12s %7d   keys %s\n", DIFFICULTY_NAMES[d], 0, "-", "-", 0, band.c_str());
                continue;
            }
            // Searches by time instead of taking the front and back, so the result does not depend
            // on the order in which the notes were delivered.
            auto [first, last] = std::minmax_element(notes.begin(), notes.end(), [](const NoteData& a, const NoteData& b) {
                return a.timeAppear < b.timeAppear;
            });
            // The "held" column counts the notes of type Multi; Single notes appear only in the
            // total.
            const long held = std::count_if(notes.begin(), notes.end(), [](const NoteData& n) { return n.type == NoteDataType::Multi; });
            std::printf("%-10s %7zu %12.3f %12.3f %7ld   keys %s\n", DIFFICULTY_NAMES[d], notes.size(), first->timeAppear,
                        last->timeAppear, held, band.c_str());
        }
        // Each key brings its own leading space, so keys 20 and 110 give " 20 110" right after the
        // colon; " none" carries the same space.
        std::string outside;
        for (int key : keysOutside) outside += " " + std::to_string(key);
        std::printf("keys outside every band (counted as Easy):%s\n", outside.empty() ? " none" : outside.c_str());
        return 0;
    });
}
