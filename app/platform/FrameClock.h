// FrameClock — wall-clock time between frames from SDL's performance counter, and a sleep to a frame rate
// when nothing else paces the loop (no vsync, as on the offscreen driver).
#pragma once
#include <cstdint>

class FrameClock {
public:
    FrameClock();
    // Seconds since the previous Tick (or since construction).
    double Tick();
    // Sleeps until 1 / fps seconds have passed since the previous Tick; 0 or below does nothing.
    void WaitForFrame(double fps) const;
    // Sleeps like WaitForFrame, but wakes as soon as an input event is queued (the event stays queued).
    void WaitForFrameOrEvent(double fps) const;
    static double Now();

private:
    uint64_t mLast = 0;
};
