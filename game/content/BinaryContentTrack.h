// BinaryContentTrack — one track of a content file (or the combined track): its events and what they add up to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "game/content/BinaryContentEventList.h"

struct BinaryContentTrack {
    uint32_t notesPlayed = 0;          // note-on messages, velocity 0 included
    uint64_t totalTime = 0;            // sum of the events' sampleTime when the track was built
    std::vector<uint8_t> programs;     // distinct programs off the percussion channel, after a leading 0
    std::vector<uint8_t> drumPrograms; // the same for channel 9
    BinaryContentEventList midiEvents; // decoded from the file's bytes on each walk; valid while the file lives
    std::string trackName;             // texts of the last name, lyric and marker events
    std::string lyricText;
    std::string markerText;
    // Which kinds the track holds (bit k for kind k): a search skips the tracks without the kind it looks for.
    uint32_t metaKinds = 0;
    uint32_t channelKinds = 0;
};
