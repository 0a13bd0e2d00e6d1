// NoteGeneration — the content entry: the bytes of a stored content file in, the notes of one difficulty out.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>
#include "game/content/Difficulty.h"
#include "game/content/NoteData.h"

class NoteGeneration {
public:
    using NotesCallback = std::function<void(std::vector<NoteData>)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    // `data` is the content file as stored (encrypted). Both callbacks may be empty; whichever is called is called
    // before this returns. Empty content goes to errorLog. Everything else that goes wrong - decryption, a broken
    // MIDI file, a note-off with nothing to close - throws ContentError and calls neither: the caller catches it
    // and reports the load as failed.
    static void LoadFileContent(const std::vector<uint8_t>& data, Difficulty difficulty,
                                std::function<void(std::vector<NoteData>)> callbackNoteData,
                                std::function<void(const std::string&)> errorLog);

    // The same for a plain MIDI file, without the decryption: for the content tool and tests.
    static void LoadMidiContent(std::span<const uint8_t> midi, Difficulty difficulty, NotesCallback callbackNoteData,
                                ErrorCallback errorLog);
};
