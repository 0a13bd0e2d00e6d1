// IdlePacer — lets a screen on which nothing moves rest. Once the world has looked the same for a few frames in a
// row (touch-to-play before the first touch, a menu without motion), the loop runs at IDLE_RATE instead of the
// full rate and sleeps in between until input arrives; the first frame that differs brings the full rate back.
// What still changes on a resting screen is slow (the stars' twinkle, the ambient particles' drift, the
// prompt's pulse, each a second or two long), and a fifth of the full rate keeps it smooth.
#pragma once
#include <cstdint>

class IdlePacer {
public:
    static constexpr double IDLE_RATE = 12.0;    // frames per second while resting
    static constexpr int STILL_FRAMES = 3;       // identical frames in a row before the loop rests

    // Each drawn frame: the world's look without its clock (RenderFrame::StillSignature).
    void Observe(uint64_t signature);
    bool IsResting() const { return mStill >= STILL_FRAMES; }

private:
    uint64_t mLast = 0;
    int mStill = 0;
};
