// DiskAudioProbe — how far SDL's disk audio driver has got, read from the file it writes (SDL_DISKAUDIOFILE): a
// watcher thread notes the file's size and the moment each write lands. The driver writes one device buffer, then
// sleeps for about its length, so the frames of a buffer are taken as heard across the time until the next. What it
// answers comes from the frames the driver took, never from the game's clocks: the demo measures sync with it.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SdlAudioDevice;

class DiskAudioProbe {
public:
    DiskAudioProbe() = default;
    ~DiskAudioProbe();
    DiskAudioProbe(const DiskAudioProbe&) = delete;
    DiskAudioProbe& operator=(const DiskAudioProbe&) = delete;

    // Watches the driver's file when `device` plays through SDL's disk driver; false (and a log line) otherwise.
    bool Start(const SdlAudioDevice& device);
    void Stop();
    bool IsActive() const { return mThread.joinable(); }

    // The frame being heard now, counted as AudioMixer::GetMixedFrames counts; nothing before the first write
    // of the game's own audio.
    std::optional<double> HeardFrame() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Write { Clock::time_point at; int64_t frames; };   // the file's length in frames after a write

    void Watch();
    void Note(int64_t bytes);

    const SdlAudioDevice* mDevice = nullptr;
    std::string mPath;
    int mFrameBytes = 0;
    double mRate = 0.0;
    int mBufferFrames = 0;
    int mNotify = -1;
    int mStopPipe[2] = {-1, -1};
    std::thread mThread;
    mutable std::mutex mLock;
    std::vector<Write> mWrites;    // the first ones only (to place the game's first take) and the last two
    std::atomic<bool> mStopping{false};
};
