/*
 * Checks the path from a stored, encrypted content file to its notes. A small song is encrypted
 * with CryptoHelper and loaded back, and the result must match loading the same MIDI bytes
 * directly. Failures take two ways: a file that decrypts to nothing is reported through the error
 * callback, while one that cannot be decrypted throws ContentError.
 */
#include "game/content/NoteGeneration.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "game/content/ContentError.h"
#include "game/content/CryptoHelper.h"
#include "tests/game/content/MidiBuilder.h"

namespace {

Bytes SongMidi()
{
    // A beat lasts 0.6 s. Key 60 runs from tick 0 to 480, 72 from 480 to 520 and 61 from 520 to
    // 620, closed by a velocity-0 note-on that reuses the status byte before it.
    return MidiFile({
        Join({Ev(0, {0xFF, 0x03, 0x04, 's', 'o', 'n', 'g'}), Tempo(0, 600000), EndOfTrack()}),
        Join({NoteOn(0, 60), NoteOff(480, 60), NoteOn(0, 72), NoteOff(40, 72), NoteOn(0, 61), Ev(100, {61, 0}), EndOfTrack()}),
    });
}

struct Outcome {
    std::optional<std::vector<NoteData>> notes;
    std::vector<std::string> errors;
};

Outcome LoadStored(const Bytes& stored, Difficulty difficulty)
{
    Outcome outcome;
    NoteGeneration::LoadFileContent(stored, difficulty, [&](std::vector<NoteData> notes) { outcome.notes = std::move(notes); },
                                    [&](const std::string& message) { outcome.errors.push_back(message); });
    return outcome;
}

} // namespace

TEST(NoteGeneration, StoredContentGivesTheNotesOfItsMidiFile)
{
    const Bytes stored = CryptoHelper::EnCryptContentFile(SongMidi());
    // Includes difficulties with no notes in this song, where both ways must still deliver a list,
    // an empty one.
    for (int d = 0; d < static_cast<int>(Difficulty::NUM_TYPE); ++d) {
        SCOPED_TRACE(d);
        std::optional<std::vector<NoteData>> plain;
        NoteGeneration::LoadMidiContent(SongMidi(), static_cast<Difficulty>(d), [&](std::vector<NoteData> n) { plain = n; }, nullptr);
        const Outcome outcome = LoadStored(stored, static_cast<Difficulty>(d));
        ASSERT_TRUE(outcome.notes && plain);
        ASSERT_EQ(outcome.notes->size(), plain->size());
        for (size_t i = 0; i < plain->size(); ++i) {
            // Compared exactly, since both ways work on the same MIDI bytes.
            EXPECT_EQ((*outcome.notes)[i].timeAppear, (*plain)[i].timeAppear);
            EXPECT_EQ((*outcome.notes)[i].nodeID, (*plain)[i].nodeID);
        }
        EXPECT_TRUE(outcome.errors.empty());
    }
    const Outcome superEasy = LoadStored(stored, Difficulty::SuperEasy);
    ASSERT_EQ(superEasy.notes->size(), 2u);
    // Key 72 is left out of SuperEasy but its 40 ticks still count: tick 520 is at 0.65 s.
    EXPECT_FLOAT_EQ((*superEasy.notes)[1].timeAppear, 520 * 0.6f / 480);
    EXPECT_EQ((*superEasy.notes)[1].noteOrder + 1, 2);  // the last note knows it is last
}

TEST(NoteGeneration, EmptyPlaintextGoesToTheErrorLogAndCallbacksMayBeAbsent)
{
    // Encrypting nothing still gives a full block, so decryption succeeds and the emptiness is
    // found only afterwards.
    const Bytes stored = CryptoHelper::EnCryptContentFile(Bytes{});
    const Outcome outcome = LoadStored(stored, Difficulty::Easy);
    EXPECT_FALSE(outcome.notes.has_value());
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"MIDI file is empty"}));
    NoteGeneration::LoadFileContent(stored, Difficulty::Easy, nullptr, nullptr);
    NoteGeneration::LoadFileContent(CryptoHelper::EnCryptContentFile(SongMidi()), Difficulty::Easy, nullptr, nullptr);
}

TEST(NoteGeneration, EveryCutOfAStoredFileFailsWithoutCallbacks)
{
    const Bytes stored = CryptoHelper::EnCryptContentFile(SongMidi());
    // The stored file has 80 bytes. Cuts at 16, 32, 48 and 64 leave whole blocks but lose the last
    // one with its padding, so a check of the length alone would let them through.
    for (size_t size = 0; size < stored.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        Outcome outcome;
        EXPECT_THROW(outcome = LoadStored(Bytes(stored.begin(), stored.begin() + size), Difficulty::SuperEasy), ContentError);
        EXPECT_FALSE(outcome.notes.has_value());
        EXPECT_TRUE(outcome.errors.empty());
    }
}
