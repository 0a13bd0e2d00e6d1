// AudioDevice — what plays the mixer's output: it pulls mixed frames from AudioMixer::Main() at its own pace.
// The app opens an SDL device; tests and headless runs use NullAudioDevice, which the frame clock drives.
// The open device registers itself with the mixer (AudioMixer::SetDevice), so sources can say what is heard.
#pragma once
#include <optional>
#include <string>

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual int GetSampleRate() const = 0;
    virtual int GetChannels() const = 0;
    virtual std::string GetName() const = 0;
    // Seconds between a frame leaving the mixer and it being heard (the device's buffer); 0 when unknown.
    virtual double GetLatency() const { return 0.0; }
    // The frame being heard at this moment, counted as AudioMixer::GetMixedFrames counts: the frames the device
    // has taken less its latency, moved on by the time since it last took some. Nothing when it cannot tell.
    virtual std::optional<double> GetHeardFrame() const { return std::nullopt; }
    // True for a device the frame clock drives: what it plays is the game's clock itself, so nothing should
    // follow it (following would only chase rounding).
    virtual bool IsDrivenByFrameClock() const { return false; }
};
