// ContentFuzzer — libFuzzer target for the content file reader and the note generator: any bytes must either load
// or fail with a ContentError, never crash, hang or break the notes' invariants.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <variant>
#include "engine/Log.h"
#include "game/content/BinaryContentFile.h"
#include "game/content/ContentError.h"
#include "game/content/ContentNoteGenerator.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();  // libFuzzer reports the input that got here
}

void ExerciseReader(std::span<const uint8_t> bytes)
{
    BinaryContentFile file(bytes);
    size_t events = 0;
    for (const BinaryContentTrack& track : file.tracks) {
        uint64_t previous = 0;
        size_t walked = 0;
        for (const BinaryContentEvent& event : track.midiEvents) {
            Require(event.deltaTimeFromStart >= previous);
            previous = event.deltaTimeFromStart;
            for (const ContentParameter& parameter : event.Parameters())
                if (const std::string* text = std::get_if<std::string>(&parameter)) Require(text->size() <= 3 * 255);
            ++events;
            ++walked;
        }
        Require(walked == track.midiEvents.size());  // the events are decoded again on each walk: all of them
    }
    if (const BinaryContentTrack* combined = file.CombinedTrack()) {
        Require(combined->midiEvents.size() == events);
        // Merged in tick order: the rewritten delta times add up to each event's time within its own track.
        uint64_t tick = 0;
        size_t merged = 0;
        for (const BinaryContentEvent& event : combined->midiEvents) {
            tick += event.sampleTime;
            Require(tick == event.deltaTimeFromStart);
            ++merged;
        }
        Require(merged == events);
        Require(tick == combined->totalTime);
    }
    file.getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent::None, BinaryContentHelper::MidiMetaEvent::Tempo, false);
}

// The notes as the combined track's events imply them, walked event by event: the generator reads the reader's
// note index instead, and the two must agree. Nothing when there is no such list (the generator must then fail).
std::optional<std::vector<NoteData>> ReferenceNotes(std::span<const uint8_t> bytes, Difficulty difficulty)
{
    BinaryContentFile file(bytes, BinaryContentFile::STORAGE::BORROW);
    uint32_t mpqn = BinaryContentFile::DEFAULT_MPQN;
    if (auto tempo = file.FirstMidiEventOfType(BinaryContentHelper::MidiChannelEvent::None,
                                               BinaryContentHelper::MidiMetaEvent::Tempo, false))
        mpqn = std::get<uint32_t>(tempo->Parameter(0));
    const int32_t resolution = file.MidiHeader().deltaTicksPerQuarterNote;
    if (mpqn == 0 || resolution == 0) return std::nullopt;
    const float secondsPerTick = (static_cast<float>(mpqn) / 1000000.0f) / static_cast<float>(resolution);
    const BinaryContentTrack* combined = file.CombinedTrack();
    const BinaryContentTrack* track = combined ? combined : (file.tracks.size() == 1 ? &file.tracks[0] : nullptr);
    std::vector<NoteData> notes;
    if (!track) return notes;
    std::vector<uint64_t> pending[256];
    for (const BinaryContentEvent& event : track->midiEvents) {
        if (event.midiMetaEvent != BinaryContentHelper::MidiMetaEvent::None) continue;
        const uint8_t key = event.parameter1;
        if (event.midiChannelEvent == BinaryContentHelper::MidiChannelEvent::Note_On) {
            pending[key].push_back(event.deltaTimeFromStart);
        } else if (event.midiChannelEvent == BinaryContentHelper::MidiChannelEvent::Note_Off) {
            if (pending[key].empty()) return std::nullopt;
            const uint64_t on = pending[key].back();
            pending[key].pop_back();
            if (ContentNoteGenerator::GetSuitableDifficulty(key) != difficulty) continue;
            if (notes.size() == MAX_NOTES_PER_SONG) return std::nullopt;
            NoteData& note = notes.emplace_back();
            const uint64_t held = event.deltaTimeFromStart - on;
            note.duration = held > ContentNoteGenerator::HELD_NOTE_TICKS ? secondsPerTick * static_cast<float>(held) : 0.0f;
            note.nodeID = key;
            note.timeAppear = secondsPerTick * static_cast<float>(on);
        }
    }
    return notes;
}

void ExerciseGenerator(std::span<const uint8_t> bytes, Difficulty difficulty)
{
    std::optional<std::vector<NoteData>> reference;
    try {
        if (!bytes.empty()) reference = ReferenceNotes(bytes, difficulty);
    } catch (const ContentError&) {
    }
    bool completed = false;
    try {
        ContentNoteGenerator().GenerateNotes(
            bytes, difficulty, nullptr,
            [&](std::vector<NoteData> notes) {
                completed = true;
                for (size_t i = 0; i < notes.size(); ++i) {
                    const NoteData& note = notes[i];
                    Require(note.noteOrder == static_cast<int32_t>(i));
                    Require(std::isfinite(note.timeAppear) && note.timeAppear >= 0.0f);
                    Require(std::isfinite(note.duration) && note.duration >= 0.0f);
                    Require((note.type == NoteDataType::Multi) == (note.duration > 0.0f));
                    Require(note.nodeID >= 0 && note.nodeID <= 255 && note.stringIndex == note.nodeID % 12);
                    Require(ContentNoteGenerator::GetSuitableDifficulty(static_cast<uint8_t>(note.nodeID)) == difficulty);
                }
                Require(reference && reference->size() == notes.size());
                for (size_t i = 0; i < notes.size(); ++i) {
                    const NoteData& expected = (*reference)[i];
                    Require(notes[i].nodeID == expected.nodeID && notes[i].timeAppear == expected.timeAppear &&
                            notes[i].duration == expected.duration);
                }
            },
            [&](const std::string&) { Require(bytes.empty()); });
    } catch (const ContentError&) {
        Require(!reference);  // a failure the event by event walk does not see
        return;
    }
    Require(completed || bytes.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetStderr(false), true);
    (void)quiet;
    const std::span<const uint8_t> bytes(data, size);
    try {
        ExerciseReader(bytes);
    } catch (const ContentError&) {
    }
    try {
        ExerciseGenerator(bytes, static_cast<Difficulty>(size % 5));
    } catch (const ContentError&) {
    }
    return 0;
}
