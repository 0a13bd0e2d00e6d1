// Time — the frame clock: scaled and unscaled frame time, time scale, frame count. Advanced once per frame by
// the frame driver, read by everyone.
#pragma once
#include <cstdint>

class Time {
public:
    static float DeltaTime() { return sDeltaTime; }               // scaled; 0 while the time scale is 0
    static float UnscaledDeltaTime() { return sUnscaledDeltaTime; }
    static double GameTime() { return sTime; }                    // sum of scaled frame times
    static double UnscaledTime() { return sUnscaledTime; }
    static float TimeScale() { return sTimeScale; }
    static void SetTimeScale(float scale) { sTimeScale = scale < 0.0f ? 0.0f : scale; }
    static int64_t FrameCount() { return sFrameCount; }
    static float FixedDeltaTime() { return sFixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { sFixedDeltaTime = step; }

    // Starts a new frame that took `unscaledSeconds` of real time.
    static void Advance(float unscaledSeconds);
    // Back to time zero (tests and a fresh start).
    static void Reset();

private:
    static inline float sDeltaTime = 0.0f;
    static inline float sUnscaledDeltaTime = 0.0f;
    static inline double sTime = 0.0;
    static inline double sUnscaledTime = 0.0;
    static inline float sTimeScale = 1.0f;
    static inline int64_t sFrameCount = 0;
    static inline float sFixedDeltaTime = 0.02f;
};
