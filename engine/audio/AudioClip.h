// AudioClip — decoded PCM held in memory: interleaved signed 16-bit frames, their channel count and rate.
// Sixteen bits is what the decoder makes and the mixer plays, at half the memory of float samples: a song is
// kept once, in this form, and read as floats (sample / 32768) by the mixer, the spectrum and the analysis.
// A clip never changes after it is made, so the mixer thread and the main thread may share one freely.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    static constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;    // a 16-bit sample as a float in [-1, 1)

    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> interleaved);
    // Float frames in [-1, 1], rounded to 16 bits (values outside are clipped): for clips made in code.
    AudioClip(std::string name, int channels, int frequency, const std::vector<float>& interleaved);

    const std::string& GetName() const { return mName; }
    int GetChannels() const { return mChannels; }
    int GetFrequency() const { return mFrequency; }
    int64_t GetSamples() const { return mFrames; }          // frames per channel
    float GetLength() const { return mFrequency > 0 ? static_cast<float>(static_cast<double>(mFrames) / mFrequency) : 0.0f; }
    const std::vector<int16_t>& GetInterleaved() const { return mData; }

    // One channel of frames [first, first + count) as floats, zero outside the clip.
    void ReadChannel(int channel, int64_t first, int count, float* out) const;
    // The clip mixed down to one channel of floats (the analysis input).
    std::vector<float> MixDownToMono() const;

private:
    std::string mName;
    int mChannels;
    int mFrequency;
    int64_t mFrames;
    std::vector<int16_t> mData;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
