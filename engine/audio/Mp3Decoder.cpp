#include "engine/audio/Mp3Decoder.h"
#include <algorithm>
#include <new>
#include <stdexcept>
#include "engine/Files.h"
#include "engine/audio/Mp3Stream.h"

namespace {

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
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(data, size, nullptr, error);
    if (!stream) return nullptr;
    const size_t channels = static_cast<size_t>(stream->GetChannels());

    // The length comes from the stream's own header, which can claim anything: reserve no more than the bytes
    // can really decode to. The last read asks for a whole chunk however little is left, so the chunk is part
    // of the reservation: with an honest length the buffer is allocated once and never moved.
    const size_t CHUNK = 16384;              // samples per read
    std::vector<int16_t> samples;
    if (stream->GetClaimedLength() > 0) {
        const size_t perChannel = std::min(static_cast<size_t>(stream->GetClaimedLength()), MaxSamplesPerChannel(size, stream->GetFrequency()));
        samples.reserve(perChannel * channels + CHUNK);
    }
    size_t filled = 0;                       // in samples
    for (;;) {
        if (samples.size() < filled + CHUNK) {
            // Past a claimed length that was short, the buffer grows by an eighth, not double; with no claim at
            // all it doubles, to copy the song few times.
            const size_t room = samples.capacity();
            if (room < filled + CHUNK)
                samples.reserve(filled + CHUNK + (stream->GetClaimedLength() > 0 ? std::max(room / 8, CHUNK) : room));
            samples.resize(filled + CHUNK);
        }
        const int64_t got = stream->Read(samples.data() + filled, static_cast<int64_t>(CHUNK / channels));
        filled += static_cast<size_t>(got) * channels;
        if (got < static_cast<int64_t>(CHUNK / channels)) break;
    }
    samples.resize(filled);
    // A clip lives as long as its song: a stream that claimed much more than it held gives back the room. An
    // honest one wastes less than a chunk and keeps its buffer, since shrinking would copy the whole song.
    if (samples.capacity() - samples.size() > samples.size() / 4 + CHUNK) samples.shrink_to_fit();
    if (samples.empty())
        return Fail(error, stream->GetDamage().empty() ? std::string("no audio frames") : "damaged: " + stream->GetDamage());
    return std::make_shared<const AudioClip>(std::move(name), static_cast<int>(channels), stream->GetFrequency(), std::move(samples));
}

AudioClipPtr Mp3Decoder::Open(std::vector<uint8_t> data, std::string name, std::string* error)
{
    try {
        auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
        std::unique_ptr<Mp3Stream> stream = Mp3Stream::Open(bytes->data(), bytes->size(), bytes, error);
        if (!stream) return nullptr;
        // One pass of decoding, as Decode makes, for the exact length; none of it is kept.
        const int64_t frames = stream->CountFrames();
        if (frames <= 0)
            return Fail(error, stream->GetDamage().empty() ? std::string("no audio frames") : "damaged: " + stream->GetDamage());
        return std::make_shared<const AudioClip>(std::move(name), stream->GetChannels(), stream->GetFrequency(), frames,
                                                 std::move(bytes));
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory opening MPEG audio");
    }
}

AudioClipPtr Mp3Decoder::DecodeFile(const std::string& path, std::string* error)
{
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
    if (!bytes) return Fail(error, "cannot read " + path);
    std::string name = path.substr(path.find_last_of('/') + 1);
    return Decode(*bytes, name, error);
}
