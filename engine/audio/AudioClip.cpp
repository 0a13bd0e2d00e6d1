#include "engine/audio/AudioClip.h"
#include <algorithm>
#include <cmath>

namespace {
std::vector<int16_t> ToSixteenBits(const std::vector<float>& in)
{
    std::vector<int16_t> out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(in[i] * 32768.0f), -32768L, 32767L));
    return out;
}
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> interleaved)
    : mName(std::move(name)),
      mChannels(channels > 0 ? channels : 1),
      mFrequency(frequency > 0 ? frequency : 0),
      mFrames(static_cast<int64_t>(interleaved.size()) / (channels > 0 ? channels : 1)),
      mData(std::move(interleaved))
{
    mData.resize(static_cast<size_t>(mFrames) * mChannels);      // drop a trailing partial frame
}

AudioClip::AudioClip(std::string name, int channels, int frequency, const std::vector<float>& interleaved)
    : AudioClip(std::move(name), channels, frequency, ToSixteenBits(interleaved))
{
}

void AudioClip::ReadChannel(int channel, int64_t first, int count, float* out) const
{
    if (channel < 0 || channel >= mChannels) channel = 0;
    for (int i = 0; i < count; ++i) {
        int64_t frame = first + i;
        out[i] = frame >= 0 && frame < mFrames
                     ? static_cast<float>(mData[static_cast<size_t>(frame) * mChannels + channel]) * SAMPLE_SCALE
                     : 0.0f;
    }
}

std::vector<float> AudioClip::MixDownToMono() const
{
    std::vector<float> mono(static_cast<size_t>(mFrames));
    const float scale = SAMPLE_SCALE / static_cast<float>(mChannels);
    const int16_t* in = mData.data();
    for (int64_t f = 0; f < mFrames; ++f) {
        int32_t sum = 0;
        for (int c = 0; c < mChannels; ++c) sum += *in++;
        mono[static_cast<size_t>(f)] = static_cast<float>(sum) * scale;
    }
    return mono;
}
