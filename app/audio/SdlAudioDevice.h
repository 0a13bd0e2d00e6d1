// SdlAudioDevice — the app's audio output: an SDL2 device whose callback pulls the engine mixer. When the
// default driver cannot open a device (no sound card, as on CI), it falls back to SDL's "dummy" driver, which
// consumes audio at roughly real time, and says so in the log.
#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include "engine/audio/AudioDevice.h"

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Initialises SDL's audio subsystem if needed, opens a float device, starts it. False when even the
    // dummy driver fails; the game then runs silent, with a log line saying why.
    bool Open(int sampleRate = 48000, int channels = 2, int bufferFrames = 1024);
    void Close();
    bool IsOpen() const { return mDevice != 0; }
    bool IsDummy() const { return mDummy; }

    int GetSampleRate() const override { return mSampleRate; }
    int GetChannels() const override { return mChannels; }
    std::string GetName() const override { return mName; }
    double GetLatency() const override;
    // Between two takes of the callback the device plays on at its rate; it cannot be heard past what it took.
    std::optional<double> GetHeardFrame() const override;
    int GetBufferFrames() const { return mBufferFrames; }
    // The first take since Open: when it began and the mixer's frame count before it (what a driver wrote
    // before it, while SDL still held the device paused, was silence of its own).
    struct FirstTake { std::chrono::steady_clock::time_point at; int64_t frame = 0; };
    std::optional<FirstTake> GetFirstTake() const;

private:
    bool OpenWithCurrentDriver(int sampleRate, int channels, int bufferFrames);
    static void Callback(void* user, uint8_t* stream, int length);

    uint32_t mDevice = 0;
    bool mDummy = false;
    bool mOwnsSubsystem = false;
    int mSampleRate = 0;
    int mChannels = 0;
    int mBufferFrames = 0;
    std::string mName;
    // The callback's last take: the mixer's frame count after it, and when.
    mutable std::mutex mTakeLock;
    bool mTaken = false;
    int64_t mTakenFrames = 0;
    int mTakeSize = 0;
    std::optional<FirstTake> mFirstTake;
    std::chrono::steady_clock::time_point mTakenAt;
};
