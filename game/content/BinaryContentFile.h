// BinaryContentFile — reads a Standard MIDI File from bytes into per-track event lists, merges the tracks into
// one time-ordered combined track, and finds events by kind. The note generator is its user.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "game/content/BinaryContentEvent.h"
#include "game/content/BinaryContentHeader.h"
#include "game/content/BinaryContentHelper.h"
#include "game/content/BinaryContentTrack.h"

class BinaryContentFile {
public:
    static constexpr uint32_t DEFAULT_BPM = 120;
    static constexpr uint32_t DEFAULT_MPQN = 500000;
    // Room for every difficulty's chart at the longest (MAX_NOTES_PER_SONG notes, two events each) twice over.
    // A file with more is not a chart, and reading it whole would take hundreds of megabytes.
    static constexpr size_t MAX_EVENTS = 2000000;

    // Reads the whole file at once. Throws MidiLoadError ("Midi Failed to Load!" with the first cause) on any
    // problem, a file of more events than any chart needs included; it never reads past the end of the bytes and
    // never sizes anything from a length it has not checked.
    explicit BinaryContentFile(std::span<const uint8_t> byteArray);
    BinaryContentFile(const BinaryContentFile&) = delete;     // events point into this file's own storage
    BinaryContentFile& operator=(const BinaryContentFile&) = delete;
    BinaryContentFile(BinaryContentFile&&) = default;         // moving keeps every buffer, so every pointer
    BinaryContentFile& operator=(BinaryContentFile&&) = default;

    // The combined track, built on first use; nothing for a file of fewer than two tracks.
    BinaryContentTrack* CombinedTrack();
    void CombineTracks();

    uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    void SetMicroSecondsPerQuarterNote(uint32_t value);       // throws ContentError for 0, which has no BPM
    const BinaryContentHeader& MidiHeader() const { return mheader; }

    // Searches the combined track when it exists and the original is not required, else the tracks as read.
    std::vector<BinaryContentEvent*> getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent eventChannelType,
                                                            BinaryContentHelper::MidiMetaEvent eventMetaType,
                                                            bool isRequireOriginal) const;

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
    void ReadTrack(std::span<const uint8_t> chunk, BinaryContentTrack& track);

    std::vector<uint8_t> mBytes;              // a copy of the file: meta events point at their data in it
    std::vector<BinaryContentEvent> mEvents;  // every event of every track, in file order
};
