// Mp3Stream — MPEG audio in memory decoded on demand to 16-bit frames with libmpg123: gapless, with
// sample-accurate seeks (libmpg123 walks the frames to the target and indexes them as it goes). The decoder reads
// a whole clip through it; a streamed AudioClip reads through one per reader, so a song can stay its few
// megabytes of MP3.
// One thread at a time; each reader opens its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

class Mp3Stream {
public:
    // Nothing, and the reason in `error`, when the bytes hold no MPEG audio; never throws. The bytes must outlive
    // the stream: `owner`, when given, is kept to hold them.
    static std::unique_ptr<Mp3Stream> Open(const uint8_t* data, size_t size, std::shared_ptr<const void> owner = nullptr,
                                           std::string* error = nullptr);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    int GetChannels() const { return mChannels; }
    int GetFrequency() const { return mFrequency; }
    // Frames per channel as the stream's header claims them (it can claim anything), or 0 when it says nothing.
    int64_t GetClaimedLength() const { return mLength; }
    // Decodes the whole stream to count its frames exactly, then starts again from frame 0.
    int64_t CountFrames();

    // The next Read starts at `frame`; false when the stream cannot go there.
    bool Seek(int64_t frame);
    // Up to `frames` frames into `out`; fewer at the end of the stream, at damage or at a change of format.
    int64_t Read(int16_t* out, int64_t frames);
    // Why the last Read stopped early, when it was damage; empty otherwise.
    std::string GetDamage() const { return mDamage; }

    // Where libmpg123's reader is in the bytes (its callbacks move it).
    struct Source {
        const uint8_t* data = nullptr;
        size_t size = 0;
        size_t at = 0;
    };

private:
    Mp3Stream() = default;

    std::shared_ptr<const void> mOwner;
    Source mSource;
    mpg123_handle_struct* mHandle = nullptr;
    int mChannels = 0;
    int mFrequency = 0;
    int64_t mLength = 0;
    bool mEnded = false;
    std::string mDamage;
};
