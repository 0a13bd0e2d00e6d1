#include "app/audio/DiskAudioProbe.h"

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <SDL2/SDL.h>
#include "app/audio/SdlAudioDevice.h"
#include "engine/Log.h"

namespace {
constexpr size_t EARLY_WRITES = 64;        // enough to hold the writes before the game's first take
}

DiskAudioProbe::~DiskAudioProbe() { Stop(); }

bool DiskAudioProbe::Start(const SdlAudioDevice& device)
{
    Stop();
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!device.IsOpen() || !driver || std::string(driver) != "disk") return false;
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    mPath = file && *file ? file : "sdlaudio.raw";      // SDL's own default
    mDevice = &device;
    mFrameBytes = static_cast<int>(sizeof(float)) * device.GetChannels();
    mRate = device.GetSampleRate();
    mBufferFrames = device.GetBufferFrames();
    mNotify = inotify_init1(IN_CLOEXEC);
    if (mNotify < 0 || inotify_add_watch(mNotify, mPath.c_str(), IN_MODIFY) < 0 || pipe(mStopPipe) != 0) {
        Log::Warning("DiskAudioProbe: cannot watch ", mPath, "; the heard audio is the device's own account");
        Stop();
        return false;
    }
    mStopping = false;
    {
        std::lock_guard lock(mLock);
        mWrites.clear();
    }
    struct stat st{};
    if (stat(mPath.c_str(), &st) == 0) Note(st.st_size);
    mThread = std::thread([this] { Watch(); });
    Log::Info("DiskAudioProbe: watching ", mPath);
    return true;
}

void DiskAudioProbe::Stop()
{
    if (mThread.joinable()) {
        mStopping = true;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(mStopPipe[1], &byte, 1);
        mThread.join();
    }
    for (int* fd : {&mNotify, &mStopPipe[0], &mStopPipe[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void DiskAudioProbe::Watch()
{
    // A write is timed by when this thread wakes: on a busy machine it asks to wake first, as SDL's audio thread
    // does, where the system allows it (it answers the same, a little less exactly, where it does not).
    sched_param realtime{};
    realtime.sched_priority = 10;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime) != 0)
        Log::Info("DiskAudioProbe: the watcher runs at normal priority");
    alignas(inotify_event) char buffer[4096];
    while (!mStopping) {
        pollfd fds[2] = {{mNotify, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        if (read(mNotify, buffer, sizeof buffer) <= 0) continue;
        struct stat st{};
        if (stat(mPath.c_str(), &st) == 0) Note(st.st_size);
    }
}

void DiskAudioProbe::Note(int64_t bytes)
{
    const Write w{Clock::now(), bytes / mFrameBytes};
    std::lock_guard lock(mLock);
    if (!mWrites.empty() && mWrites.back().frames == w.frames) return;    // a second event for the same write
    if (mWrites.size() >= EARLY_WRITES + 2) mWrites.erase(mWrites.begin() + EARLY_WRITES);
    mWrites.push_back(w);
}

std::optional<double> DiskAudioProbe::HeardFrame() const
{
    const std::optional<SdlAudioDevice::FirstTake> first = mDevice ? mDevice->GetFirstTake() : std::nullopt;
    if (!first) return std::nullopt;
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mLock);
    if (mWrites.size() < 2) return std::nullopt;
    // The file's frames before the game's first take were the driver's own silence.
    int64_t before = 0;
    for (const Write& w : mWrites) {
        if (w.at >= first->at) break;
        before = w.frames;
    }
    // A take is one device buffer, though stdio may hand it to the file in two writes a moment apart.
    const Write& last = mWrites.back();
    const int64_t size = mBufferFrames;
    const double since = std::chrono::duration<double>(now - last.at).count();
    const double played = std::clamp(since * mRate, 0.0, static_cast<double>(size));
    return static_cast<double>(first->frame) + static_cast<double>(last.frames - size - before) + played;
}
