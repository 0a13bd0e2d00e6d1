/*
 * Acts as the main mixer's output from construction to destruction, pulling frames only when time
 * is reported to it.
 */
#include "engine/audio/NullAudioDevice.h"
#include <cmath>
#include "engine/audio/AudioMixer.h"

NullAudioDevice::NullAudioDevice(int sampleRate, int channels) : mSampleRate(sampleRate), mChannels(channels)
{
    AudioMixer::Main().SetOutputFormat(sampleRate, channels);
    AudioMixer::Main().SetDevice(this);
}

NullAudioDevice::~NullAudioDevice() { AudioMixer::Main().ClearDevice(this); }

std::optional<double> NullAudioDevice::GetHeardFrame() const
{
    return static_cast<double>(AudioMixer::Main().GetMixedFrames());
}

void NullAudioDevice::Advance(double seconds)
{
    if (seconds <= 0.0) return;
    double wanted = seconds * mSampleRate + mCarry;
    const int frames = static_cast<int>(std::floor(wanted));
    // Keeping the fraction stops rounding from adding up: at 48000 Hz, 0.0001 s wants 4.8 frames,
    // so 4 are mixed and 0.8 joins the next call.
    mCarry = wanted - frames;
    mBlock.resize(static_cast<size_t>(frames) * static_cast<size_t>(mChannels));
    if (frames > 0) AudioMixer::Main().Mix(mBlock.data(), frames);
}
