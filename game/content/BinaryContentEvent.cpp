/*
 * Works out the parameter values of one MIDI event on request, from its fields and the raw bytes
 * at data. Parameters() asks Parameter() for each slot, which goes by the meta kind first and by
 * the channel kind only when there is no meta kind. Text slots go through Text(), which checks the
 * bytes one UTF-8 sequence at a time. Nothing is cached, and the event only points at its bytes,
 * so they must still be alive when a call reads them.
 */
#include "game/content/BinaryContentEvent.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;

constexpr char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD, what a UTF-8 decoder gives for a broken sequence

// Length of the valid UTF-8 sequence at text[i], or 0 when it is broken (overlong, surrogate, past U+10FFFF).
size_t ValidSequenceLength(const uint8_t* text, size_t size, size_t i)
{
    const uint8_t lead = text[i];
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only start overlong forms, so they end at the final return 0, as do stray
    // continuation bytes 80 to BF.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) { length = 3; low = 0xA0; }
    else if (lead == 0xED) { length = 3; high = 0x9F; }
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) { length = 4; low = 0x90; }
    else if (lead == 0xF4) { length = 4; high = 0x8F; }
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    // A sequence cut off by the end of the data counts as broken; this has to come before the
    // later bytes are read.
    if (i + length > size) return 0;
    if (text[i + 1] < low || text[i + 1] > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((text[i + k] & 0xC0) != 0x80) return 0;
    return length;
}

} // namespace

ContentParameter BinaryContentEvent::Parameter(size_t slot) const
{
    if (slot >= PARAMETER_COUNT) return {};
    switch (midiMetaEvent) {
    case Meta::None:
        switch (midiChannelEvent) {
        case Channel::Note_On: case Channel::Note_Off: case Channel::Controller:
            if (slot == 0) return channel;
            if (slot == 1) return parameter1;
            if (slot == 2) return parameter2;
            return {};
        case Channel::Program_Change:
            if (slot == 0) return channel;
            if (slot == 1) return parameter1;
            return {};
        case Channel::Note_Aftertouch: case Channel::Channel_Aftertouch:
            if (slot == 0) return channel;
            return {};
        case Channel::Pitch_Bend:
            if (slot == 0) return channel;
            // The 128.0 makes the result a double. Bytes 0 and 0 give -1.0; 127 and 127 give
            // 8191/8192, just under 1.
            if (slot == 1) return (parameter2 + 128.0 * parameter1 - 8192.0) / 8192.0;
            return {};
        case Channel::None: case Channel::Unknown:
            return {};
        }
        return {};
    case Meta::Text_Event: case Meta::Copyright_Notice: case Meta::Sequence_Or_Track_Name:
        if (slot == 0) return parameter1;
        if (slot == 1) return Text();
        return {};
    case Meta::Instrument_Name: case Meta::Cue_Point: case Meta::Lyric_Text: case Meta::Marker_Text:
        if (slot == 0) return Text();
        return {};
    case Meta::Midi_Channel_Prefix_Assignment:
        if (slot == 0) return parameter1;
        if (slot == 1 && dataSize > 0) return data[0];
        return {};
    case Meta::Tempo:
        // Big-endian: 07 A1 20 gives 0x07A120 = 500000. With fewer than three bytes the slot stays
        // empty.
        if (slot == 0 && dataSize >= 3)
            return (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | uint32_t{data[2]};
        if (slot == 4) return metaLength;
        return {};
    case Meta::Smpte_Offset: case Meta::Time_Signature: case Meta::Key_Signature:
        if (slot < 4 && slot < dataSize) return data[slot];
        return {};
    case Meta::Sequencer_Specific_Event:
        // A copy, so the value stays usable after the file's bytes are gone.
        if (slot == 0) return std::vector<uint8_t>(data, data + dataSize);
        if (slot == 4) return metaLength;
        return {};
    case Meta::Sequence_Number: case Meta::End_of_Track: case Meta::Unknown:
        return {};
    }
    return {};
}

std::array<ContentParameter, BinaryContentEvent::PARAMETER_COUNT> BinaryContentEvent::Parameters() const
{
    std::array<ContentParameter, PARAMETER_COUNT> parameters;
    for (size_t slot = 0; slot < PARAMETER_COUNT; ++slot) parameters[slot] = Parameter(slot);
    return parameters;
}

std::string BinaryContentEvent::Text() const
{
    std::string text;
    text.reserve(dataSize);
    for (size_t i = 0; i < dataSize;) {
        const size_t length = ValidSequenceLength(data, dataSize, i);
        if (length == 0) {
            text += REPLACEMENT;
            // Steps over one byte only, so a good character behind a broken start is kept: E2 82
            // 41 gives two U+FFFD, then A.
            ++i;
        } else {
            text.append(reinterpret_cast<const char*>(data + i), length);
            i += length;
        }
    }
    return text;
}
