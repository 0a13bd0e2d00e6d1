// DocumentFuzzer — libFuzzer target for the texts the game reads from outside: the tuning document, the song
// catalogue, the ball list, the stored profile and an imported song's note cache. Any text must read or be
// refused, never crash or throw; what reads must write a text that reads back to the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "engine/Log.h"
#include "game/config/RemoteConfigData.h"
#include "game/content/NoteCacheText.h"
#include "game/data/BallShopData.h"
#include "game/data/Profiles.h"
#include "game/data/SongData.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();  // libFuzzer reports the input that got here
}

// Written once, a document reads back to itself: a second write is the first, byte for byte.
template <typename Read, typename Write>
void RoundTrip(std::string_view text, Read read, Write write)
{
    const auto first = read(text);
    if (!first) return;
    const std::string written = write(*first);
    const auto second = read(written);
    Require(second.has_value());
    Require(write(*second) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    RoundTrip(text, [](std::string_view t) { return RemoteConfigData::FromJson(t); },
              [](const RemoteConfigData& d) { return RemoteConfigData::ToJson(d); });
    RoundTrip(text, [](std::string_view t) { return SongData::FromJson(t); },
              [](const SongData& d) { return SongData::ToJson(d); });
    RoundTrip(text, [](std::string_view t) { return BallShopData::FromJson(t); },
              [](const BallShopData& d) { return BallShopData::ToJson(d); });
    RoundTrip(text,
              [](std::string_view t) {
                  bool clean = true;
                  return Profiles::FromJson(t, clean);
              },
              [](const Profiles& p) { return Profiles::ToJson(p); });

    if (const auto notes = NoteCacheText::Read(text)) {
        for (size_t i = 0; i < notes->size(); ++i)
            Require(std::isfinite((*notes)[i].timeAppear) && (*notes)[i].noteOrder == static_cast<int32_t>(i));
        RoundTrip(text, NoteCacheText::Read, NoteCacheText::Write);
    }
    return 0;
}
