// Mp3Decoder — MPEG audio (layer 1–3, any rate, mono or stereo) in memory to an AudioClip, with libmpg123.
// Decoding is gapless: the encoder's leading delay and trailing padding are cut, so sample 0 of the clip is
// the first sample that was encoded. Safe to call on any thread; each call has its own decoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"

class Mp3Decoder {
public:
    // Answers nothing, and the reason in `error`, when the bytes hold no MPEG audio or decode to more than
    // memory holds; never throws. A stream damaged part-way keeps the frames decoded before the damage.
    static AudioClipPtr Decode(const uint8_t* data, size_t size, std::string name, std::string* error = nullptr);
    static AudioClipPtr Decode(const std::vector<uint8_t>& data, std::string name, std::string* error = nullptr)
    {
        return Decode(data.data(), data.size(), std::move(name), error);
    }
    static AudioClipPtr DecodeFile(const std::string& path, std::string* error = nullptr);
    // The same clip, streamed: it keeps the MPEG bytes and decodes as it is read, so a song costs its few
    // megabytes of MP3 rather than its PCM. Answers nothing, with the reason, as Decode does.
    static AudioClipPtr Open(std::vector<uint8_t> data, std::string name, std::string* error = nullptr);

private:
    static AudioClipPtr DecodeOrThrow(const uint8_t* data, size_t size, std::string name, std::string* error);
};
