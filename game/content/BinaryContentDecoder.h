// BinaryContentDecoder — decodes the events of one track chunk in file order, one at a time, without allocating.
// The one place that knows how events are laid out in bytes: the reader's checking pass and its event lists share it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "game/content/BinaryContentEvent.h"
#include "game/content/BinaryContentHelper.h"

class BinaryContentDecoder {
public:
    enum class RESULT : uint8_t { EVENT, END, PAST_TRACK_END, INVALID_VAR_INT, DATA_BEFORE_STATUS };

    BinaryContentDecoder() = default;
    // `fileOffset` is where the chunk's first event byte lies in the file: it becomes each event's fileOffset.
    BinaryContentDecoder(const uint8_t* chunk, size_t length, size_t fileOffset)
        : mChunk(chunk), mLength(length), mFileOffset(fileOffset) {}

    // The next event into `event` (EVENT), END after the last one, or why the bytes are not an event.
    RESULT Next(BinaryContentEvent& event);
    // The running status after the last event: the whole status byte for system and meta events, the kind for
    // channel events (0x90 tells a velocity-0 note-on from a note-off).
    uint8_t RunningStatus() const { return mRunningStatus; }

    // One variable-length quantity of at most four bytes at data[index]; `size` gets how many bytes it took.
    static RESULT ReadVarInt(const uint8_t* data, size_t length, size_t index, uint32_t& value, int& size);

private:
    const uint8_t* mChunk = nullptr;
    size_t mLength = 0;
    size_t mFileOffset = 0;
    size_t mIndex = 0;
    uint64_t mAbsoluteTime = 0;
    uint8_t mRunningStatus = 0;
    uint8_t mRunningChannel = 0;
};

// Inline: it runs once per event, from both the reader's pass and the event lists.
inline BinaryContentDecoder::RESULT BinaryContentDecoder::ReadVarInt(const uint8_t* data, size_t length, size_t index,
                                                                     uint32_t& value, int& size)
{
    value = 0;
    for (int k = 0; k < 4; ++k) {
        if (index + k >= length) return RESULT::PAST_TRACK_END;
        const uint8_t byte = data[index + k];
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            size = k + 1;
            return RESULT::EVENT;
        }
    }
    return RESULT::INVALID_VAR_INT;
}

inline BinaryContentDecoder::RESULT BinaryContentDecoder::Next(BinaryContentEvent& event)
{
    using Meta = BinaryContentHelper::MidiMetaEvent;
    using Channel = BinaryContentHelper::MidiChannelEvent;
    if (mIndex >= mLength) return RESULT::END;
    const uint8_t* chunk = mChunk;
    const size_t length = mLength;
    event = BinaryContentEvent{};
    event.fileOffset = mFileOffset + mIndex;

    // One and two bytes, nearly every delta time, without a branch on which of the two: a busy file mixes them
    // at random. Longer ones, and a second byte past the end, take the general way.
    const uint32_t first = chunk[mIndex];
    const uint32_t second = mIndex + 1 < length ? chunk[mIndex + 1] : 0x80;
    const bool isLong = (first & 0x80) != 0;
    uint32_t delta = isLong ? ((first & 0x7F) << 7) | second : first;
    size_t index = mIndex + 1 + isLong;
    if (isLong && (second & 0x80)) {
        int deltaBytes = 0;
        if (const RESULT read = ReadVarInt(chunk, length, mIndex, delta, deltaBytes); read != RESULT::EVENT) return read;
        index = mIndex + deltaBytes;
    }
    event.sampleTime = delta;
    event.deltaTime = delta;
    mAbsoluteTime += delta;
    event.deltaTimeFromStart = mAbsoluteTime;
    if (index >= length) return RESULT::PAST_TRACK_END;

    // `at` is where the status byte is or would be: the data always starts at at + 1.
    size_t at = index;
    const uint8_t peek = chunk[index];
    if (peek & 0x80) {
        // Channel messages run on by kind; system messages keep their whole status byte so that system-exclusive
        // packets can be told from the undefined statuses.
        mRunningStatus = peek >= 0xF0 ? peek : static_cast<uint8_t>(peek & 0xF0);
        mRunningChannel = peek & 0x0F;
    } else {
        if (mRunningStatus == 0) return RESULT::DATA_BEFORE_STATUS;
        at = index - 1;
    }

    size_t next = 0;
    const uint8_t status = mRunningStatus;
    if (status < 0xF0) {
        event.channel = mRunningChannel;
        const bool oneDataByte = status == 0xC0 || status == 0xD0;
        next = at + (oneDataByte ? 2 : 3);
        if (next > length) return RESULT::PAST_TRACK_END;
        event.parameter1 = chunk[at + 1];
        if (!oneDataByte) event.parameter2 = chunk[at + 2];
        switch (status) {
        case 0x80: event.midiChannelEvent = Channel::Note_Off; break;
        case 0x90: event.midiChannelEvent = event.parameter2 == 0 ? Channel::Note_Off : Channel::Note_On; break;
        case 0xA0: event.midiChannelEvent = Channel::Note_Aftertouch; break;
        case 0xB0: event.midiChannelEvent = Channel::Controller; break;
        case 0xC0: event.midiChannelEvent = Channel::Program_Change; break;
        case 0xD0: event.midiChannelEvent = Channel::Channel_Aftertouch; break;
        case 0xE0: event.midiChannelEvent = Channel::Pitch_Bend; break;
        default: break;
        }
    } else if (status == 0xFF) {
        if (at + 3 > length) return RESULT::PAST_TRACK_END;
        const uint8_t type = chunk[at + 1];
        const uint8_t metaLength = chunk[at + 2];
        event.metaLength = metaLength;
        // The next three have fixed sizes whatever their length byte says: stored files are read that way.
        size_t size = metaLength;
        switch (type) {
        case 0x00: event.midiMetaEvent = Meta::Sequence_Number; break;
        case 0x01: event.midiMetaEvent = Meta::Text_Event; event.parameter1 = metaLength; break;
        case 0x02: event.midiMetaEvent = Meta::Copyright_Notice; event.parameter1 = metaLength; break;
        case 0x03: event.midiMetaEvent = Meta::Sequence_Or_Track_Name; event.parameter1 = metaLength; break;
        case 0x04: event.midiMetaEvent = Meta::Instrument_Name; break;
        case 0x05: event.midiMetaEvent = Meta::Lyric_Text; break;
        case 0x06: event.midiMetaEvent = Meta::Marker_Text; break;
        case 0x07: event.midiMetaEvent = Meta::Cue_Point; break;
        case 0x20: event.midiMetaEvent = Meta::Midi_Channel_Prefix_Assignment; event.parameter1 = metaLength; size = 1; break;
        case 0x2F: event.midiMetaEvent = Meta::End_of_Track; size = 0; break;
        case 0x51: event.midiMetaEvent = Meta::Tempo; size = 3; break;
        case 0x54: event.midiMetaEvent = Meta::Smpte_Offset; break;
        case 0x58: event.midiMetaEvent = Meta::Time_Signature; break;
        case 0x59: event.midiMetaEvent = Meta::Key_Signature; break;
        case 0x7F: event.midiMetaEvent = Meta::Sequencer_Specific_Event; break;
        default: break;  // kept as an event of neither kind
        }
        next = at + 3 + size;
        if (next > length) return RESULT::PAST_TRACK_END;
        if (type != 0x2F) {
            event.data = chunk + at + 3;
            event.dataSize = static_cast<uint32_t>(size);
        }
    } else if (status == 0xF0 || status == 0xF7) {
        // System-exclusive packets and escapes are skipped by their length, as the file format defines them.
        uint32_t size = 0;
        int lengthBytes = 0;
        if (const RESULT read = ReadVarInt(chunk, length, at + 1, size, lengthBytes); read != RESULT::EVENT) return read;
        next = at + 1 + lengthBytes + size;
        if (next > length) return RESULT::PAST_TRACK_END;
    } else {
        // An undefined system status has no length: skip through the next end-of-exclusive byte.
        const uint8_t* end = std::find(chunk + at, chunk + length, 0xF7);
        if (end == chunk + length) return RESULT::PAST_TRACK_END;
        next = static_cast<size_t>(end - chunk) + 1;
    }
    mIndex = next;
    return RESULT::EVENT;
}
