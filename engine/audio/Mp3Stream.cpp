#include "engine/audio/Mp3Stream.h"
#include <mpg123.h>
#include <sys/types.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// libmpg123 reads through these, so the decoder can seek in memory: seeking is what lets it find the gapless
// information and the exact length without decoding twice.
using MemoryReader = Mp3Stream::Source;

ssize_t ReadMemory(void* handle, void* buffer, size_t count)
{
    auto* r = static_cast<MemoryReader*>(handle);
    size_t n = std::min(count, r->size - r->at);
    std::memcpy(buffer, r->data + r->at, n);
    r->at += n;
    return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence)
{
    auto* r = static_cast<MemoryReader*>(handle);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(r->at) : static_cast<off_t>(r->size);
    off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(r->size)) return -1;
    r->at = static_cast<size_t>(to);
    return to;
}

bool InitLibrary()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = mpg123_init() == MPG123_OK; });
    return ok;
}

std::unique_ptr<Mp3Stream> Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return nullptr;
}

}  // namespace

std::unique_ptr<Mp3Stream> Mp3Stream::Open(const uint8_t* data, size_t size, std::shared_ptr<const void> owner, std::string* error)
{
    if (!data || size == 0) return Fail(error, "no data");
    if (!InitLibrary()) return Fail(error, "libmpg123 did not start");
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream());
    stream->mOwner = std::move(owner);
    stream->mSource = {data, size, 0};
    int code = MPG123_OK;
    stream->mHandle = mpg123_new(nullptr, &code);
    mpg123_handle* mh = stream->mHandle;
    if (!mh) return Fail(error, std::string("decoder: ") + mpg123_plain_strerror(code));

    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Straight to 16 bits, the clip's own format: no float copy of the song is ever made.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    mpg123_replace_reader_handle(mh, ReadMemory, SeekMemory, nullptr);
    if (mpg123_open_handle(mh, &stream->mSource) != MPG123_OK) return Fail(error, std::string("open: ") + mpg123_strerror(mh));

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        return Fail(error, "not MPEG audio");
    // The format is fixed from here on; a stream that changes it part-way ends at the change.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
    stream->mChannels = channels;
    stream->mFrequency = static_cast<int>(rate);
    const off_t length = mpg123_length(mh);
    stream->mLength = length > 0 ? static_cast<int64_t>(length) : 0;
    return stream;
}

Mp3Stream::~Mp3Stream()
{
    if (!mHandle) return;
    mpg123_close(mHandle);
    mpg123_delete(mHandle);
}

int64_t Mp3Stream::CountFrames()
{
    // Decoding is the only count that agrees with what reads will give: a scan of the frame headers distrusts
    // a header it disagrees with and then drops the gapless trim, so every sample would come late.
    std::vector<int16_t> scratch(static_cast<size_t>(8192 * mChannels));
    if (!Seek(0)) return 0;
    int64_t frames = 0;
    for (int64_t got = 1; got > 0;) {
        got = Read(scratch.data(), 8192);
        frames += got;
    }
    Seek(0);
    return frames;
}

bool Mp3Stream::Seek(int64_t frame)
{
    mEnded = false;
    mDamage.clear();
    return mpg123_seek(mHandle, static_cast<off_t>(std::max<int64_t>(frame, 0)), SEEK_SET) >= 0;
}

int64_t Mp3Stream::Read(int16_t* out, int64_t frames)
{
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(mChannels);
    const size_t want = static_cast<size_t>(std::max<int64_t>(frames, 0)) * frameBytes;
    size_t filled = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    while (filled < want && !mEnded) {
        size_t got = 0;
        const int result = mpg123_read(mHandle, bytes + filled, want - filled, &got);
        filled += got;
        if (result == MPG123_OK) continue;
        if (result == MPG123_NEW_FORMAT) {
            long r = 0;
            int c = 0, e = 0;
            mpg123_getformat(mHandle, &r, &c, &e);
            if (r == mFrequency && c == mChannels) continue;
        } else if (result != MPG123_DONE) {
            mDamage = mpg123_strerror(mHandle);      // a read error: what came before it stands
        }
        mEnded = true;
    }
    return static_cast<int64_t>(filled / frameBytes);
}
