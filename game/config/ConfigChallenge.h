// ConfigChallenge — the values a running challenge writes over the per-run ones, and the challenge cool-down.
#pragma once
#include <cstdint>

struct ConfigChallenge {
    float BallAlignmentDuration = 0.1f;    // align challenge
    float BallFlyTimeMin = 1.0f;           // speed challenge
    float BallFlyTimeMax = 1.5f;           // speed challenge
    float DiamondFlyTime = 1.5f;           // speed challenge
    float BasketScale = 0.85f;             // basket challenge
    int32_t BombMax = 2;                   // bomb challenge, replaces Obstacle.Max
    int32_t DiamondBonusMax = 10;
    int32_t TimeCountDown = 3600;          // seconds between challenges, counted down on the main menu

    bool operator==(const ConfigChallenge&) const = default;
};
