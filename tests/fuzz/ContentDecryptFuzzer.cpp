// ContentDecryptFuzzer — libFuzzer target for the stored content path: stored bytes, decryption, the reader and
// the note generator, as the loader runs them. The first byte picks what the rest is:
//   0  a stored file as it is (mostly bad padding, which must fail cleanly);
//   1  a MIDI file, encrypted here first: the whole path must give exactly what the MIDI alone gives;
//   2  the same, then damaged (cut short or one byte changed): it must load or fail, never crash.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "engine/Log.h"
#include "game/content/ContentError.h"
#include "game/content/CryptoHelper.h"
#include "game/content/NoteGeneration.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();  // libFuzzer reports the input that got here
}

// What one load answers: the notes, or the first line of why not.
struct Outcome {
    std::optional<std::vector<NoteData>> notes;
    std::string error;
};

template <typename Load>
Outcome Run(Load load)
{
    Outcome outcome;
    try {
        load([&](std::vector<NoteData> notes) { outcome.notes = std::move(notes); },
             [&](const std::string& message) { outcome.error = message; });
    } catch (const ContentError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

bool SameNotes(const std::vector<NoteData>& a, const std::vector<NoteData>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].timeAppear != b[i].timeAppear || a[i].duration != b[i].duration || a[i].nodeID != b[i].nodeID ||
            a[i].type != b[i].type || a[i].noteOrder != b[i].noteOrder)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetStderr(false), true);
    (void)quiet;
    if (size < 2) return 0;
    const uint8_t mode = data[0] % 3;
    const Difficulty difficulty = static_cast<Difficulty>(data[1] % 5);
    const std::vector<uint8_t> rest(data + 2, data + size);

    if (mode == 0) {
        const Outcome stored = Run([&](auto done, auto failed) { NoteGeneration::LoadFileContent(rest, difficulty, done, failed); });
        Require(stored.notes.has_value() != !stored.error.empty());
        return 0;
    }

    std::vector<uint8_t> stored = CryptoHelper::EnCryptContentFile(rest);
    Require(stored.size() % CryptoHelper::BLOCK_SIZE == 0 && stored.size() > rest.size());
    if (mode == 1) {
        Require(CryptoHelper::DeCryptContentFile(stored) == rest);
        const Outcome plain = Run([&](auto done, auto failed) { NoteGeneration::LoadMidiContent(rest, difficulty, done, failed); });
        const Outcome whole = Run([&](auto done, auto failed) { NoteGeneration::LoadFileContent(stored, difficulty, done, failed); });
        Require(plain.notes.has_value() == whole.notes.has_value() && plain.error == whole.error);
        if (plain.notes) Require(SameNotes(*plain.notes, *whole.notes));
        return 0;
    }

    const size_t at = rest.empty() ? 0 : data[size - 1] % stored.size();
    if (data[1] & 0x80) stored.resize(at);
    else stored[at] ^= static_cast<uint8_t>(data[1] | 1);
    const Outcome damaged = Run([&](auto done, auto failed) { NoteGeneration::LoadFileContent(stored, difficulty, done, failed); });
    Require(damaged.notes.has_value() != !damaged.error.empty());
    return 0;
}
