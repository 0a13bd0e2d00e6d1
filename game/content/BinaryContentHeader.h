// BinaryContentHeader — the header chunk of a content file: format, time format and resolution.
#pragma once
#include <cstdint>
#include "game/content/BinaryContentHelper.h"

struct BinaryContentHeader {
    int32_t deltaTicksPerQuarterNote = 0;  // the division word with its top bit cleared
    BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
    BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

    // Formats other than 0, 1 and 2 leave the format as it was.
    void setMidiFormat(int32_t format)
    {
        if (format >= 0 && format <= 2) MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(format);
    }
};
