// Config — the one holder of the game's tuning: compiled-in values and the live and baseline remote records.
#pragma once
#include "game/config/RemoteConfigData.h"

class Config {
public:
    // Live values, read at the moment they are needed: replaced whole when the remote values arrive, and partly
    // overwritten by each run's difficulty and challenge.
    // Inline, so that any static in a file that includes this header is initialised after these two.
    static inline RemoteConfigData Remote{};
    // The baseline each run restores from; a separate record, so run overrides never reach it.
    static inline RemoteConfigData RemoteDefault{};

    static constexpr float AUDIO_DELAY_TIME = 0.05f;       // seconds the audio runs ahead of the song clock
    static constexpr float ObstacleMoveTime = 3.5f;        // seconds from an obstacle's spawn to the runner
    static constexpr float ObstacleMoveDistance = 50.0f;   // world units covered in ObstacleMoveTime

    static inline bool IS_AUTO_PLAY = false;               // flipped by the cheat panel
    static inline bool IS_TEST_BUILD = false;              // flipped by the cheat panel

    Config() = delete;
};
