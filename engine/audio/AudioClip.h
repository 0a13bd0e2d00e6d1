// AudioClip — PCM as signed 16-bit interleaved frames, their channel count and rate: held in memory, or streamed
// (the MPEG bytes kept, decoded as they are read, so a song costs its MP3 rather than its PCM). Sixteen bits is
// what the decoder makes and the mixer plays; the mixer, the spectrum and the analysis read it as floats
// (sample / 32768) through a Reader. A clip never changes after it is made, so threads may share one freely;
// each reader is one thread's.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class Mp3Stream;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;    // a 16-bit sample as a float in [-1, 1)

    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> interleaved);
    // Float frames in [-1, 1], rounded to 16 bits (values outside are clipped): for clips made in code.
    AudioClip(std::string name, int channels, int frequency, const std::vector<float>& interleaved);
    // A streamed clip of `frames` frames of the MPEG audio in `encoded` (Mp3Decoder::Open makes them).
    AudioClip(std::string name, int channels, int frequency, int64_t frames, std::shared_ptr<const std::vector<uint8_t>> encoded);
    ~AudioClip();

    const std::string& GetName() const { return mName; }
    int GetChannels() const { return mChannels; }
    int GetFrequency() const { return mFrequency; }
    int64_t GetSamples() const { return mFrames; }          // frames per channel
    float GetLength() const { return mFrequency > 0 ? static_cast<float>(static_cast<double>(mFrames) / mFrequency) : 0.0f; }
    bool IsStreamed() const { return mEncoded != nullptr; }
    // The frames of a clip held in memory; empty for a streamed one.
    const std::vector<int16_t>& GetInterleaved() const { return mData; }

    // Reads frames of one clip, best in order (the mixer's voice, a spectrum). A clip in memory is read in
    // place; a streamed one through its own decoder and a window of decoded frames, which moves forward as the
    // reads do and seeks when they jump.
    class Reader {
    public:
        explicit Reader(const AudioClip& clip);
        explicit Reader(AudioClipPtr clip);      // keeps the clip alive as long as the reader
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        const AudioClip& GetClip() const { return mClip; }
        // The interleaved samples of frame `index` (0 ≤ index < GetSamples()); valid until the next call. Past
        // what a damaged stream holds, silence.
        const int16_t* Frame(int64_t index)
        {
            if (index >= mFirst && index < mFirst + mCount) return mData + (index - mFirst) * mChannels;
            return Fill(index);
        }

    private:
        const int16_t* Fill(int64_t index);

        AudioClipPtr mKeep;
        const AudioClip& mClip;
        int mChannels;
        const int16_t* mData = nullptr;          // frame mFirst
        int64_t mFirst = 0;
        int64_t mCount = 0;
        std::unique_ptr<Mp3Stream> mStream;
        std::vector<int16_t> mWindow;
        std::vector<int16_t> mSilence;           // the frame read outside the clip
        int64_t mStreamAt = 0;                   // the frame the stream decodes next
    };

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
    std::shared_ptr<const std::vector<uint8_t>> mEncoded;
};

