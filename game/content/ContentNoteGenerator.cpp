#include "game/content/ContentNoteGenerator.h"

#include <variant>
#include "engine/Log.h"
#include "game/content/BinaryContentFile.h"
#include "game/content/ContentError.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;

constexpr float MICROSECONDS_PER_SECOND = 1000000.0f;

} // namespace

Difficulty ContentNoteGenerator::GetSuitableDifficulty(uint8_t note)
{
    for (size_t d = 0; d < lowestNotes.size(); ++d)
        if (note >= lowestNotes[d] && note <= highestNotes[d]) return static_cast<Difficulty>(d);
    return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError)
{
    if (source.empty()) {
        Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
        if (OnError) OnError("MIDI file is empty");
        return;
    }
    BinaryContentFile file(source);

    // Only the first tempo counts: the charts were timed against it, later changes included.
    const std::vector<BinaryContentEvent*> tempos = file.getAllMidiEventsofType(Channel::None, Meta::Tempo, false);
    if (!tempos.empty()) {
        const ContentParameter microseconds = tempos[0]->Parameter(0);
        if (const uint32_t* value = std::get_if<uint32_t>(&microseconds)) file.SetMicroSecondsPerQuarterNote(*value);
    }
    const int32_t ticksPerQuarterNote = file.MidiHeader().deltaTicksPerQuarterNote;
    if (ticksPerQuarterNote == 0) throw ContentError("MIDI resolution of 0 ticks per quarter note");
    const float secondsPerTick = (static_cast<float>(file.MPQN) / MICROSECONDS_PER_SECOND) /
                                 static_cast<float>(ticksPerQuarterNote);

    // A single track is already in time order, so it serves as the combined track; no tracks, no notes.
    static const std::vector<BinaryContentEvent*> NO_EVENTS;
    const BinaryContentTrack* combined = file.CombinedTrack();
    const std::vector<BinaryContentEvent*>& events =
        combined ? combined->midiEvents : (file.tracks.size() == 1 ? file.tracks[0].midiEvents : NO_EVENTS);

    // One stack per key across all channels and tracks: two channels playing one key close each other's notes.
    std::array<std::vector<const BinaryContentEvent*>, 256> pending;
    std::vector<NoteData> notes;
    for (const BinaryContentEvent* event : events) {
        if (event->midiMetaEvent != Meta::None) continue;
        const uint8_t key = event->parameter1;
        if (event->midiChannelEvent == Channel::Note_On) {
            pending[key].push_back(event);
        } else if (event->midiChannelEvent == Channel::Note_Off) {
            if (pending[key].empty())
                throw ContentError("Note off for key " + std::to_string(key) + " at tick " +
                                   std::to_string(event->deltaTimeFromStart) + " has no note on to close");
            const BinaryContentEvent* noteOn = pending[key].back();
            pending[key].pop_back();
            if (GetSuitableDifficulty(key) != difficulty) continue;
            if (notes.size() == MAX_NOTES_PER_SONG)
                throw ContentError("Too many notes: the chart holds more than " + std::to_string(MAX_NOTES_PER_SONG) +
                                   " at this difficulty");
            const uint64_t held = event->deltaTimeFromStart - noteOn->deltaTimeFromStart;
            NoteData& note = notes.emplace_back();
            note.duration = held > HELD_NOTE_TICKS ? secondsPerTick * static_cast<float>(held) : 0.0f;
            note.nodeID = key;
            note.type = note.duration > 0.0f ? NoteDataType::Multi : NoteDataType::Single;
            note.stringIndex = key % 12;
            note.timeAppear = secondsPerTick * static_cast<float>(noteOn->deltaTimeFromStart);
            note.noteOrder = static_cast<int32_t>(notes.size() - 1);
        }
    }
    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(std::move(notes));
}
