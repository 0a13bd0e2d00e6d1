// ContentNoteGenerator — turns decrypted song content (a MIDI file) into the notes of one difficulty: each
// difficulty is a band of keys, each note a note-on/note-off pair on a key of that band, timed by the first tempo.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>
#include "game/content/Difficulty.h"
#include "game/content/INoteGenerator.h"
#include "game/content/NoteData.h"

class ContentNoteGenerator : public INoteGenerator {
public:
    using ProgressCallback = std::function<void(float, const std::vector<NoteData>&)>;
    using CompleteCallback = std::function<void(std::vector<NoteData>)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // Inclusive key bands, indexed by Difficulty.
    static constexpr std::array<uint8_t, 5> lowestNotes = {60, 72, 84, 96, 120};
    static constexpr std::array<uint8_t, 5> highestNotes = {64, 76, 88, 102, 124};
    static constexpr uint64_t HELD_NOTE_TICKS = 86;  // a note is held when longer than this, in ticks

    // The first band holding the key; a key in no band counts as Easy.
    static Difficulty GetSuitableDifficulty(uint8_t note);

    // Runs to the end on the caller's thread; every callback is called before it returns, each may be empty.
    // Empty content answers "MIDI file is empty" through OnError. A broken file (MidiLoadError), a tempo or
    // resolution of 0, a note-off with no note-on to close, or more than MAX_NOTES_PER_SONG notes at the
    // difficulty throw ContentError and deliver no list.
    virtual void GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty, const ProgressCallback& OnProgress,
                               const CompleteCallback& OnComplete, const ErrorCallback& OnError);
};
