// BinaryContentEvent — one event of a content file's track: when it happens, what kind it is, its data values.
// A small value, decoded from the file's bytes whenever a track is walked; nothing keeps one per event.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>
#include "game/content/BinaryContentHelper.h"

// One slot of an event's Parameters: empty, a byte, a 32-bit number, a real number, a text or raw bytes.
using ContentParameter = std::variant<std::monostate, uint8_t, uint32_t, double, std::string, std::vector<uint8_t>>;

struct BinaryContentEvent {
    static constexpr size_t PARAMETER_COUNT = 5;

    uint32_t sampleTime = 0;           // delta ticks as read; rewritten when tracks are combined
    uint32_t deltaTime = 0;            // delta ticks as read; never changed
    uint64_t deltaTimeFromStart = 0;   // absolute ticks from the start of its own track
    BinaryContentHelper::MidiMetaEvent midiMetaEvent = BinaryContentHelper::MidiMetaEvent::None;
    BinaryContentHelper::MidiChannelEvent midiChannelEvent = BinaryContentHelper::MidiChannelEvent::None;
    uint8_t parameter1 = 0;
    uint8_t parameter2 = 0;
    uint8_t channel = 0;
    uint8_t metaLength = 0;            // a meta event's length byte
    uint32_t dataSize = 0;             // a meta event's data bytes, inside the file that read it
    const uint8_t* data = nullptr;
    size_t fileOffset = 0;             // where the event starts in the file: the same event, whichever track shows it

    bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }

    // Parameters are made on request from the fields and the data bytes: storing five variants per event
    // would multiply the memory of a big file several times over.
    ContentParameter Parameter(size_t slot) const;
    std::array<ContentParameter, PARAMETER_COUNT> Parameters() const;
    std::string Text() const;          // the data bytes decoded as UTF-8
};
