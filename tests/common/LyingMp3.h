// LyingMp3 — an MP3 whose first frame's LAME "Info" header claims another frame count, so the decoder is told
// a length the bytes do not hold.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// Nothing when the file has no "Info" frame.
inline std::vector<uint8_t> WithClaimedFrames(std::vector<uint8_t> mp3, uint32_t frames)
{
    static const uint8_t TAG[] = {'I', 'n', 'f', 'o'};
    const auto info = std::search(mp3.begin(), mp3.end(), std::begin(TAG), std::end(TAG));
    if (info == mp3.end() || mp3.end() - info < 12) return {};
    const auto count = info + 8;  // tag, flags, then the frame count, big-endian
    for (int k = 0; k < 4; ++k) count[k] = static_cast<uint8_t>(frames >> (24 - 8 * k));
    return mp3;
}
