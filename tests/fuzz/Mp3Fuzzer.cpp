// Mp3Fuzzer — libFuzzer target for the MPEG audio decoder: any bytes must decode to a well-formed clip or fail
// with a reason, never crash, throw or hold more memory than the bytes can decode to; opened as a streamed clip,
// they must read from end to end and back without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/audio/Mp3Decoder.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();  // libFuzzer reports the input that got here
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const AudioClipPtr clip = Mp3Decoder::Decode(data, size, "fuzz", &error);
    if (!clip) {
        Require(!error.empty());
        return 0;
    }
    const std::vector<int16_t>& samples = clip->GetInterleaved();
    Require(clip->GetChannels() == 1 || clip->GetChannels() == 2);
    Require(clip->GetFrequency() >= 8000 && clip->GetFrequency() <= 48000);
    Require(!samples.empty() && samples.size() == static_cast<size_t>(clip->GetSamples()) * clip->GetChannels());
    // Every frame has a 4-byte header and decodes to at most 1152 samples per channel, whatever a header claims.
    Require(samples.capacity() <= (size / 4 + 1) * 1152 * 2 + 16384);

    const AudioClipPtr streamed = Mp3Decoder::Open(std::vector<uint8_t>(data, data + size), "fuzz", &error);
    if (!streamed) return 0;
    Require(streamed->GetSamples() <= static_cast<int64_t>(size / 4 + 1) * 1152);
    AudioClip::Reader reader(streamed);
    int64_t sum = 0;
    for (int64_t f = 0; f < streamed->GetSamples(); f += 97) sum += reader.Frame(f)[0];
    for (int64_t f = streamed->GetSamples() - 1; f >= 0; f -= 4099) sum += reader.Frame(f)[streamed->GetChannels() - 1];
    Require(sum == sum);
    return 0;
}
