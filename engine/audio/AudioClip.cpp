#include "engine/audio/AudioClip.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/audio/Mp3Stream.h"

namespace {
constexpr int64_t WINDOW_FRAMES = 8192;      // decoded at a time: a sixth of a second, a few tenths of a ms to decode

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

AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames,
                     std::shared_ptr<const std::vector<uint8_t>> encoded)
    : mName(std::move(name)),
      mChannels(channels > 0 ? channels : 1),
      mFrequency(frequency > 0 ? frequency : 0),
      mFrames(encoded ? std::max<int64_t>(frames, 0) : 0),
      mEncoded(std::move(encoded))
{
}

AudioClip::~AudioClip() = default;

AudioClip::Reader::Reader(const AudioClip& clip) : mClip(clip), mChannels(clip.mChannels)
{
    if (!clip.IsStreamed()) {
        mData = clip.mData.data();
        mCount = clip.mFrames;
        return;
    }
    // Opened here, where the reader is made (the scan takes a few milliseconds), not on the first read.
    const std::vector<uint8_t>& bytes = *clip.mEncoded;
    mStream = Mp3Stream::Open(bytes.data(), bytes.size(), clip.mEncoded);
}

AudioClip::Reader::Reader(AudioClipPtr clip) : Reader(*clip)
{
    mKeep = std::move(clip);
}

AudioClip::Reader::~Reader() = default;

const int16_t* AudioClip::Reader::Fill(int64_t index)
{
    if (!mClip.IsStreamed() || index < 0 || index >= mClip.mFrames) {
        mSilence.assign(static_cast<size_t>(mChannels), 0);
        return mSilence.data();
    }
    mWindow.resize(static_cast<size_t>(WINDOW_FRAMES * mChannels));
    int64_t first = index;
    int64_t kept = 0;
    // Reading on from inside the window keeps its tail, so a read that steps past the end (the spectrum's
    // block, the mixer's next frame) decodes only what is new.
    if (index >= mFirst && index < mStreamAt && mStreamAt == mFirst + mCount) {
        kept = mStreamAt - index;
        std::memmove(mWindow.data(), mData + (index - mFirst) * mChannels, static_cast<size_t>(kept * mChannels) * sizeof(int16_t));
    } else if (index != mStreamAt && mStream) {
        if (!mStream->Seek(index)) mStream.reset();
        mStreamAt = index;
    }
    int64_t got = 0;
    if (mStream && mStream->GetChannels() == mChannels)
        got = mStream->Read(mWindow.data() + kept * mChannels, WINDOW_FRAMES - kept);
    // A stream that ends before its scanned length (damage) reads as silence from there.
    const int64_t want = std::min(WINDOW_FRAMES, mClip.mFrames - first);
    std::fill(mWindow.begin() + (kept + got) * mChannels, mWindow.begin() + std::max(want, kept + got) * mChannels, int16_t{0});
    mStreamAt = first + kept + got;
    mFirst = first;
    mCount = std::max(want, kept + got);
    mData = mWindow.data();
    return mData;
}

void AudioClip::ReadChannel(int channel, int64_t first, int count, float* out) const
{
    if (channel < 0 || channel >= mChannels) channel = 0;
    Reader reader(*this);
    for (int i = 0; i < count; ++i) {
        const int64_t frame = first + i;
        out[i] = frame >= 0 && frame < mFrames ? static_cast<float>(reader.Frame(frame)[channel]) * SAMPLE_SCALE : 0.0f;
    }
}

std::vector<float> AudioClip::MixDownToMono() const
{
    std::vector<float> mono(static_cast<size_t>(mFrames));
    const float scale = SAMPLE_SCALE / static_cast<float>(mChannels);
    Reader reader(*this);
    for (int64_t f = 0; f < mFrames; ++f) {
        const int16_t* in = reader.Frame(f);
        int32_t sum = 0;
        for (int c = 0; c < mChannels; ++c) sum += in[c];
        mono[static_cast<size_t>(f)] = static_cast<float>(sum) * scale;
    }
    return mono;
}
