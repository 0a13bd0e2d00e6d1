// ConfigDifficult — the per-run difficulty values, restored from the baseline and overridden at each run start.
#pragma once

struct ConfigDifficult {
    float BallFlyTimeDecreaseRate = 0.0f;
    float BallAlignmentDuration = 0.4f;    // seconds: a note gap longer than this lets the next obstacle change lane
    float BallFlyTimeMin = 1.5f;           // subtracted from the background's zoom strength
    float BallFlyTimeMax = 2.0f;
    float BasketScale = 1.1f;
    float DiamondFlyTime = 2.0f;
    float SkipThrowBallDuration = 1.0f;
    bool EndlessMode = false;              // reaching the last note only marks the run completed, no win
    float EndlessBallFlyTimeDecreaseRate = 0.5f;
    float EndlessAudioPitchIncreaseRate = 0.2f;

    bool operator==(const ConfigDifficult&) const = default;
};
