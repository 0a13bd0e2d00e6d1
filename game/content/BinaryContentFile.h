// BinaryContentFile — reads a Standard MIDI File from bytes into per-track event lists, merges the tracks into
// one time-ordered combined track, and finds events by kind. The note generator is its user.
//
// Reading is one checking pass over the bytes that keeps per track only where its events lie, what they add up to
// and one word per note event; the event lists decode the events again whenever they are walked. So a file costs
// its bytes, a few hundred bytes a track and 8 bytes a note event, and reading it allocates a number of times that
// depends on its tracks, not on its events.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include "game/content/BinaryContentEvent.h"
#include "game/content/BinaryContentEventList.h"
#include "game/content/BinaryContentHeader.h"
#include "game/content/BinaryContentHelper.h"
#include "game/content/BinaryContentTrack.h"

class BinaryContentFile {
public:
    static constexpr uint32_t DEFAULT_BPM = 120;
    static constexpr uint32_t DEFAULT_MPQN = 500000;
    // Room for every difficulty's chart at the longest (MAX_NOTES_PER_SONG notes, two events each) twice over.
    // A file with more is not a chart.
    static constexpr size_t MAX_EVENTS = 2000000;

    // COPY keeps a copy of the bytes; BORROW reads the caller's bytes in place, which must then outlive the file.
    enum class STORAGE { COPY, BORROW };

    // Reads the whole file at once. Throws MidiLoadError ("Midi Failed to Load!" with the first cause) on any
    // problem, a file of more events than any chart needs included; it never reads past the end of the bytes and
    // never sizes anything from a length it has not checked.
    explicit BinaryContentFile(std::span<const uint8_t> byteArray, STORAGE storage = STORAGE::COPY);
    explicit BinaryContentFile(std::vector<uint8_t>&& byteArray);  // takes the bytes over: no copy
    BinaryContentFile(const BinaryContentFile&) = delete;     // the event lists point into this file's storage
    BinaryContentFile& operator=(const BinaryContentFile&) = delete;
    BinaryContentFile(BinaryContentFile&&) = default;         // moving keeps every buffer, so every pointer
    BinaryContentFile& operator=(BinaryContentFile&&) = default;

    // The combined track, built on first use; nothing for a file of fewer than two tracks. Once it exists, each
    // track's list shows its events as the combined track does (sampleTime rewritten), since they are the same
    // events; walking a track then walks the whole merge.
    BinaryContentTrack* CombinedTrack();
    void CombineTracks();

    uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    void SetMicroSecondsPerQuarterNote(uint32_t value);       // throws ContentError for 0, which has no BPM
    const BinaryContentHeader& MidiHeader() const { return mheader; }

    // Searches the combined track when it exists and the original is not required, else the tracks as read.
    std::vector<BinaryContentEvent> getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                           BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                           bool isRequireOriginal) const;
    // The first event getAllMidiEventsofType would list, found without listing the rest.
    std::optional<BinaryContentEvent> FirstMidiEventOfType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                           BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                           bool isRequireOriginal) const;
    // How many note-on messages (velocity above 0) the file holds for the key: a bound on the notes it makes.
    uint32_t NoteOnCount(uint8_t key) const { return mNoteOns[key]; }
    // Whether some track, read alone, has a note-off of the key with no note-on of its own to close. When no
    // track has, the merged tracks never have either (every prefix of the merge is made of prefixes of the tracks),
    // so the key's note events cannot fail the notes of another key.
    bool ClosesUnopenedNote(uint8_t key) const { return (mUnopened[key / 64] >> (key % 64)) & 1; }
    // A track's note-on and note-off events (kinds Note_On and Note_Off) in file order, each packed into one word:
    // NoteEventTick(word), NoteEventKey(word), IsNoteOn(word). Noted by the reading pass, so that the note
    // generator walks a tenth of the bytes instead of decoding every event again.
    std::span<const uint64_t> NoteEventsOfTrack(size_t track) const
    {
        return {mNoteEvents.get() + mNoteRanges[track], mNoteRanges[track + 1] - mNoteRanges[track]};
    }
    static uint64_t NoteEventTick(uint64_t word) { return word >> 9; }
    static uint8_t NoteEventKey(uint64_t word) { return static_cast<uint8_t>(word >> 1); }
    static bool IsNoteOn(uint64_t word) { return (word & 1) != 0; }

    static uint8_t GetChannel(uint8_t statusbyte) { return statusbyte & 0x0F; }
    // One variable-length quantity of at most four bytes; throws ContentError "Invalid Var Int" when a fifth
    // would be needed, and "Event runs past the end of its track" when the bytes end first (a cut quantity is
    // an event that overruns its chunk, not an over-long one).
    static uint32_t ReadDeltaTime(std::span<const uint8_t> data, size_t currentIndex, int& numOfBytes);

    uint32_t BPM = DEFAULT_BPM;
    uint32_t MPQN = DEFAULT_MPQN;
    bool sequenceReadyFormat = false;
    BinaryContentHeader mheader;
    std::vector<BinaryContentTrack> tracks;
    std::optional<BinaryContentTrack> combinedTrack;

private:
    void loadStream();
    void ReadTrack(const BinaryContentEventList::Chunk& chunk, BinaryContentTrack& track);
    template <typename Visit> void Search(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                          BinaryContentHelper::MidiMetaEvent eventMetaType, bool isRequireOriginal,
                                          Visit visit) const;

    std::vector<uint8_t> mOwned;                        // the bytes, unless they are borrowed
    std::span<const uint8_t> mBytes;                    // the bytes read: events point at their data in them
    std::vector<BinaryContentEventList::Chunk> mChunks; // each track's events in mBytes, in track order
    size_t mEventCount = 0;
    std::array<uint32_t, 256> mNoteOns{};
    std::array<uint64_t, 4> mUnopened{};                // a bit per key: ClosesUnopenedNote
    // Ticks stay below 2^49 (at most 2^21 events of at most 2^28 ticks each): tick << 9 | key << 1 | is-on fits.
    // Room for a word per event, left uninitialised: only the pages the note events fill ever become resident.
    std::unique_ptr<uint64_t[]> mNoteEvents;
    size_t mNoteEventCount = 0;
    std::vector<size_t> mNoteRanges{0};                 // track t's words are [mNoteRanges[t], mNoteRanges[t + 1])
};
