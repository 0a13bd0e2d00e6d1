#include "game/content/ContentNoteGenerator.h"

#include <algorithm>
#include <optional>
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
    // The bytes outlive the file, so it reads them in place.
    BinaryContentFile file(source, BinaryContentFile::STORAGE::BORROW);

    // Only the first tempo counts: the charts were timed against it, later changes included.
    if (const std::optional<BinaryContentEvent> tempo = file.FirstMidiEventOfType(Channel::None, Meta::Tempo, false)) {
        const ContentParameter microseconds = tempo->Parameter(0);
        if (const uint32_t* value = std::get_if<uint32_t>(&microseconds)) file.SetMicroSecondsPerQuarterNote(*value);
    }
    const int32_t ticksPerQuarterNote = file.MidiHeader().deltaTicksPerQuarterNote;
    if (ticksPerQuarterNote == 0) throw ContentError("MIDI resolution of 0 ticks per quarter note");
    const float secondsPerTick = (static_cast<float>(file.MPQN) / MICROSECONDS_PER_SECOND) /
                                 static_cast<float>(ticksPerQuarterNote);

    // A single track is already in time order, so it serves as the combined track; no tracks, no notes.
    const BinaryContentTrack* combined = file.CombinedTrack();
    const BinaryContentTrack* track = combined ? combined : (file.tracks.size() == 1 ? &file.tracks[0] : nullptr);

    // Each note needs a note-on of its key, so the keys' note-on counts bound the list: one allocation.
    size_t bound = 0;
    for (int key = 0; key < 256; ++key)
        if (GetSuitableDifficulty(static_cast<uint8_t>(key)) == difficulty) bound += file.NoteOnCount(static_cast<uint8_t>(key));
    std::vector<NoteData> notes;
    notes.reserve(std::min(bound, MAX_NOTES_PER_SONG));

    // One stack of note-on ticks per key across all channels and tracks: two channels playing one key close each
    // other's notes.
    std::array<std::vector<uint64_t>, 256> pending;
    if (track) {
        constexpr uint32_t NOTES = (1u << static_cast<uint8_t>(Channel::Note_On)) | (1u << static_cast<uint8_t>(Channel::Note_Off));
        for (const BinaryContentEvent& event : track->midiEvents.OfChannelKinds(NOTES)) {
            const uint8_t key = event.parameter1;
            if (event.midiChannelEvent == Channel::Note_On) {
                pending[key].push_back(event.deltaTimeFromStart);
            } else if (event.midiChannelEvent == Channel::Note_Off) {
                if (pending[key].empty())
                    throw ContentError("Note off for key " + std::to_string(key) + " at tick " +
                                       std::to_string(event.deltaTimeFromStart) + " has no note on to close");
                const uint64_t onTick = pending[key].back();
                pending[key].pop_back();
                if (GetSuitableDifficulty(key) != difficulty) continue;
                if (notes.size() == MAX_NOTES_PER_SONG)
                    throw ContentError("Too many notes: the chart holds more than " + std::to_string(MAX_NOTES_PER_SONG) +
                                       " at this difficulty");
                const uint64_t held = event.deltaTimeFromStart - onTick;
                NoteData& note = notes.emplace_back();
                note.duration = held > HELD_NOTE_TICKS ? secondsPerTick * static_cast<float>(held) : 0.0f;
                note.nodeID = key;
                note.type = note.duration > 0.0f ? NoteDataType::Multi : NoteDataType::Single;
                note.stringIndex = key % 12;
                note.timeAppear = secondsPerTick * static_cast<float>(onTick);
                note.noteOrder = static_cast<int32_t>(notes.size() - 1);
            }
        }
    }
    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(std::move(notes));
}
