// NullAudioDevice — a device with no sound card behind it: the frame clock (or a test) says how much time has
// passed, and it pulls exactly that many frames from the mixer. Keeps the last block for tests to inspect.
#pragma once
#include <vector>
#include "engine/audio/AudioDevice.h"

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 48000, int channels = 2);
    ~NullAudioDevice() override;
    NullAudioDevice(const NullAudioDevice&) = delete;
    NullAudioDevice& operator=(const NullAudioDevice&) = delete;

    int GetSampleRate() const override { return mSampleRate; }
    int GetChannels() const override { return mChannels; }
    std::string GetName() const override { return "null"; }
    std::optional<double> GetHeardFrame() const override;   // what it took: it has no buffer
    bool IsDrivenByFrameClock() const override { return true; }

    // Consumes `seconds` of audio; fractions of a frame carry over to the next call.
    void Advance(double seconds);
    const std::vector<float>& GetLastBlock() const { return mBlock; }

private:
    int mSampleRate;
    int mChannels;
    double mCarry = 0.0;
    std::vector<float> mBlock;
};
