#include "engine/audio/Mp3Decoder.h"
#include <mpg123.h>
#include <sys/types.h>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include "engine/Files.h"

namespace {

// libmpg123 reads through these, so the decoder can seek in memory: seeking is what lets it find the gapless
// information and the exact length without decoding twice.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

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

struct HandleCloser {
    void operator()(mpg123_handle* h) const { mpg123_close(h); mpg123_delete(h); }
};

AudioClipPtr Fail(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return nullptr;
}

// The most samples per channel that `size` bytes of MPEG audio at `rate` can decode to, from the smallest frame
// a standard bitrate makes: MPEG-1 (32 kHz and up, 32 kbps at least) holds at most rate / 4000 samples per byte
// in any layer, MPEG-2 and 2.5 at 8 kbps at most rate / 1000; plus one frame for a partial one at the end.
// Free-format frames can be smaller still; they are rare, and the buffer grows past this bound for them.
size_t MaxSamplesPerChannel(size_t size, long rate)
{
    const size_t perByte = static_cast<size_t>(rate >= 32000 ? rate / 4000 : rate / 1000) + 1;
    const size_t MAX_SAMPLES_PER_FRAME = 1152;
    return size * perByte + MAX_SAMPLES_PER_FRAME;
}

}  // namespace

AudioClipPtr Mp3Decoder::Decode(const uint8_t* data, size_t size, std::string name, std::string* error)
{
    // The decoder runs on worker threads, where an escaping exception ends the program: a stream too large for
    // the memory there is to have is one more stream that does not decode.
    try {
        return DecodeOrThrow(data, size, std::move(name), error);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory: " + std::to_string(size) + " bytes of MPEG audio decode to more than fits");
    } catch (const std::length_error&) {
        return Fail(error, "too long: " + std::to_string(size) + " bytes of MPEG audio decode to more than a clip holds");
    }
}

AudioClipPtr Mp3Decoder::DecodeOrThrow(const uint8_t* data, size_t size, std::string name, std::string* error)
{
    if (!data || size == 0) return Fail(error, "no data");
    if (!InitLibrary()) return Fail(error, "libmpg123 did not start");

    int code = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &code));
    if (!handle) return Fail(error, std::string("decoder: ") + mpg123_plain_strerror(code));
    mpg123_handle* mh = handle.get();

    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Straight to 16 bits, the clip's own format: no float copy of the song is ever made.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    MemoryReader reader{data, size};
    mpg123_replace_reader_handle(mh, ReadMemory, SeekMemory, nullptr);
    if (mpg123_open_handle(mh, &reader) != MPG123_OK) return Fail(error, std::string("open: ") + mpg123_strerror(mh));

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        return Fail(error, "not MPEG audio");
    // The format is fixed from here on; a stream that changes it part-way ends at the change.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);

    // The length comes from the stream's own header, which can claim anything: reserve no more than the bytes
    // can really decode to. The last read asks for a whole chunk however little is left, so the chunk is part
    // of the reservation: with an honest length the buffer is allocated once and never moved or shrunk.
    const size_t CHUNK = 16384;              // samples per read
    std::vector<int16_t> samples;
    const off_t expected = mpg123_length(mh);
    if (expected > 0) {
        const size_t perChannel = std::min(static_cast<size_t>(expected), MaxSamplesPerChannel(size, rate));
        samples.reserve(perChannel * static_cast<size_t>(channels) + CHUNK);
    }

    size_t filled = 0;                       // in samples
    bool damaged = false;
    for (;;) {
        if (samples.size() < filled + CHUNK) {
            // Past a claimed length that was short, the buffer grows by an eighth, not double; with no claim at
            // all it doubles, to copy the song few times.
            const size_t room = samples.capacity();
            if (room < filled + CHUNK) samples.reserve(filled + CHUNK + (expected > 0 ? room / 8 : room));
            samples.resize(filled + CHUNK);
        }
        size_t got = 0;
        int result = mpg123_read(mh, reinterpret_cast<unsigned char*>(samples.data() + filled), CHUNK * sizeof(int16_t), &got);
        filled += got / sizeof(int16_t);
        if (result == MPG123_OK) continue;
        if (result == MPG123_DONE) break;
        if (result == MPG123_NEW_FORMAT) {
            long r = 0;
            int c = 0, e = 0;
            mpg123_getformat(mh, &r, &c, &e);
            if (r == rate && c == channels) continue;
            break;
        }
        damaged = true;                      // a read error: keep what came before it
        break;
    }
    samples.resize(filled - filled % static_cast<size_t>(channels));
    // A clip lives as long as its song: a stream that claimed much more than it held gives back the room. An
    // honest one wastes less than a chunk and keeps its buffer, since shrinking would copy the whole song.
    if (samples.capacity() - samples.size() > samples.size() / 4 + CHUNK) samples.shrink_to_fit();
    if (samples.empty()) return Fail(error, damaged ? std::string("damaged: ") + mpg123_strerror(mh) : "no audio frames");
    return std::make_shared<const AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(samples));
}

AudioClipPtr Mp3Decoder::DecodeFile(const std::string& path, std::string* error)
{
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
    if (!bytes) return Fail(error, "cannot read " + path);
    std::string name = path.substr(path.find_last_of('/') + 1);
    return Decode(*bytes, name, error);
}
