// Mp3Fuzzer — libFuzzer target for the MPEG audio decoder: any bytes must decode to a well-formed clip or fail
// with a reason, never crash, throw or hold more memory than the bytes can decode to.
#include <cstdint>
#include <cstdlib>
#include <string>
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
    return 0;
}
