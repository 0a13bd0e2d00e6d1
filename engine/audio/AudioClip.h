// AudioClip — decoded PCM held in memory: interleaved 32-bit float frames, their channel count and rate.
// A clip never changes after it is made, so the mixer thread and the main thread may share one freely.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);

    const std::string& GetName() const { return mName; }
    int GetChannels() const { return mChannels; }
    int GetFrequency() const { return mFrequency; }
    int64_t GetSamples() const { return mFrames; }          // frames per channel
    float GetLength() const { return mFrequency > 0 ? static_cast<float>(static_cast<double>(mFrames) / mFrequency) : 0.0f; }
    const std::vector<float>& GetInterleaved() const { return mData; }

    // One channel of frames [first, first + count), zero outside the clip.
    void ReadChannel(int channel, int64_t first, int count, float* out) const;
    // The clip mixed down to one channel (the analysis input).
    std::vector<float> MixDownToMono() const;

private:
    std::string mName;
    int mChannels;
    int mFrequency;
    int64_t mFrames;
    std::vector<float> mData;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
