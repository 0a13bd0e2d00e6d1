// BinaryContentTrack — one track of a content file (or the combined track): its events and what they add up to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "game/content/BinaryContentEvent.h"

struct BinaryContentTrack {
    uint32_t notesPlayed = 0;          // note-on messages, velocity 0 included
    uint64_t totalTime = 0;            // sum of the events' sampleTime when the track was built
    std::vector<uint8_t> programs;     // distinct programs off the percussion channel, after a leading 0
    std::vector<uint8_t> drumPrograms; // the same for channel 9
    std::vector<BinaryContentEvent*> midiEvents;  // owned by the file, shared with the combined track
    std::string trackName;             // texts of the last name, lyric and marker events
    std::string lyricText;
    std::string markerText;
};
