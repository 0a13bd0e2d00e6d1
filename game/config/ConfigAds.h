// ConfigAds — the interstitial and rewarded-video pacing values ("fs" = full-screen interstitial, "RV" = rewarded video).
#pragma once
#include <cstdint>

struct ConfigAds {
    float DelayBeforeFirstFS = 30.0f;      // seconds since the ads timer was reset before an interstitial may show
    float DelayBetweenFS = 30.0f;          // second threshold of the same test
    float MaxGamesBetweenFS = 3.0f;        // lost runs since the reset that allow an interstitial whatever the time
    float DelayBetweenRVAndFS = 15.0f;     // seconds after a watched rewarded video with no interstitial
    int32_t MaxFailBetweenFS = 1;          // occasions skipped while the skip counter is below this minus one
    bool FreeFSWhenUnlockBall = false;     // no interstitial at a win that leads to the ball-unlock reward

    bool operator==(const ConfigAds&) const = default;
};
