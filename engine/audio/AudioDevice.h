// AudioDevice — what plays the mixer's output: it pulls mixed frames from AudioMixer::Main() at its own pace.
// The app opens an SDL device; tests and headless runs use NullAudioDevice, which the frame clock drives.
#pragma once
#include <string>

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual int GetSampleRate() const = 0;
    virtual int GetChannels() const = 0;
    virtual std::string GetName() const = 0;
    // Seconds between a frame leaving the mixer and it being heard (the device's buffer); 0 when unknown.
    virtual double GetLatency() const { return 0.0; }
};
