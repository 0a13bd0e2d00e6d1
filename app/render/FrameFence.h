// FrameFence — keeps the GPU at most one frame behind the game. Each frame's commands end with a fence; before
// the next frame is built the game waits for the one before it. Without it, frames that nothing paces (the
// headless demo at full speed) pile up in the driver's queue: a software rasteriser keeps every queued frame's
// buffers and textures until it draws them, and the memory grows with the song.
#pragma once
#include <cstdint>

class FrameFence {
public:
    static constexpr uint64_t WAIT_LIMIT_NS = 1'000'000'000;   // a driver that never signals costs a second, not the game

    FrameFence() = default;
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // After the swap: fences this frame's commands, then waits until the previous frame's are done.
    void EndFrame();

private:
    void Wait(void*& fence);

    void* mPrevious = nullptr;      // GLsync, kept opaque so no GL header leaks out
    void* mCurrent = nullptr;
    bool mWarned = false;
};
