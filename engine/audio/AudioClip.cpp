#include "engine/audio/AudioClip.h"

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : mName(std::move(name)),
      mChannels(channels > 0 ? channels : 1),
      mFrequency(frequency > 0 ? frequency : 0),
      mFrames(static_cast<int64_t>(interleaved.size()) / (channels > 0 ? channels : 1)),
      mData(std::move(interleaved))
{
    mData.resize(static_cast<size_t>(mFrames) * mChannels);      // drop a trailing partial frame
}

void AudioClip::ReadChannel(int channel, int64_t first, int count, float* out) const
{
    if (channel < 0 || channel >= mChannels) channel = 0;
    for (int i = 0; i < count; ++i) {
        int64_t frame = first + i;
        out[i] = frame >= 0 && frame < mFrames ? mData[static_cast<size_t>(frame) * mChannels + channel] : 0.0f;
    }
}

std::vector<float> AudioClip::MixDownToMono() const
{
    if (mChannels == 1) return mData;
    std::vector<float> mono(static_cast<size_t>(mFrames));
    const float scale = 1.0f / static_cast<float>(mChannels);
    const float* in = mData.data();
    for (int64_t f = 0; f < mFrames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < mChannels; ++c) sum += *in++;
        mono[static_cast<size_t>(f)] = sum * scale;
    }
    return mono;
}
