/*
 * Chains decryption and note generation into one synchronous call. The encrypted entry decrypts
 * with the built-in settings and passes the plain bytes to the MIDI entry, which runs a
 * ContentNoteGenerator and forwards its result or message to the caller's callbacks.
 */
#include "game/content/NoteGeneration.h"

#include "game/content/ContentNoteGenerator.h"
#include "game/content/CryptoHelper.h"

void NoteGeneration::LoadFileContent(const std::vector<uint8_t>& data, Difficulty difficulty,
                                     std::function<void(std::vector<NoteData>)> callbackNoteData,
                                     std::function<void(const std::string&)> errorLog)
{
    // Must stay alive through the next call, because the generator reads these bytes in place.
    const std::vector<uint8_t> midi = CryptoHelper::DeCryptContentFile(data);
    LoadMidiContent(midi, difficulty, std::move(callbackNoteData), std::move(errorLog));
}

void NoteGeneration::LoadMidiContent(std::span<const uint8_t> midi, Difficulty difficulty,
                                     NotesCallback callbackNoteData, ErrorCallback errorLog)
{
    static const ContentNoteGenerator::ProgressCallback IGNORE_PROGRESS = [](float, const std::vector<NoteData>&) {};
    ContentNoteGenerator generator;
    // The lambdas capture by reference, which holds only because GenerateNotes calls them before
    // it returns.
    generator.GenerateNotes(
        midi, difficulty, IGNORE_PROGRESS,
        [&](std::vector<NoteData> notes) {
            if (callbackNoteData) callbackNoteData(std::move(notes));
        },
        [&](const std::string& message) {
            if (errorLog) errorLog(message);
        });
}
