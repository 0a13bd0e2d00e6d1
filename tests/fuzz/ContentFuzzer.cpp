// ContentFuzzer — libFuzzer target for the content file reader and the note generator: any bytes must either load
// or fail with a ContentError, never crash, hang or break the notes' invariants.
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

void ExerciseGenerator(std::span<const uint8_t> bytes, Difficulty difficulty)
{
    bool completed = false;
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
        },
        [&](const std::string&) { Require(bytes.empty()); });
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
