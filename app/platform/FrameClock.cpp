#include "app/platform/FrameClock.h"

#include <algorithm>
#include <SDL2/SDL.h>
#include "app/platform/QuitSignals.h"

FrameClock::FrameClock() : mLast(SDL_GetPerformanceCounter()) {}

double FrameClock::Tick()
{
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - mLast) / static_cast<double>(SDL_GetPerformanceFrequency());
    mLast = now;
    return seconds;
}

void FrameClock::WaitForFrame(double fps) const
{
    if (fps <= 0.0) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t deadline = mLast + static_cast<uint64_t>(frequency / fps);
    // Sleep in whole milliseconds while far from the deadline, then spin the last one for accuracy.
    for (uint64_t now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        const double left = static_cast<double>(deadline - now) / frequency;
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

void FrameClock::WaitForFrameOrEvent(double fps) const
{
    if (fps <= 0.0) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t deadline = mLast + static_cast<uint64_t>(frequency / fps);
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline) return;
    // A resting screen needs no spin for accuracy: a millisecond late is not seen. The wait goes in short slices
    // so a quit signal, which cannot wake SDL's wait, still ends the game at once.
    constexpr int SLICE_MS = 10;
    for (uint64_t at = now; at < deadline && !QuitSignals::Received(); at = SDL_GetPerformanceCounter()) {
        const int ms = static_cast<int>(static_cast<double>(deadline - at) / frequency * 1000.0);
        if (ms <= 0 || SDL_WaitEventTimeout(nullptr, std::min(ms, SLICE_MS))) break;
    }
}

double FrameClock::Now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
