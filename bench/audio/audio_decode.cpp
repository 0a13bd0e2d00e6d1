// MP3 decoding of the three-minute benchmark song, as a multiple of real time (goal: at least 300x). The peer
// is plain libmpg123 to 16-bit samples, the library's own fastest path, run side by side.
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <cstdio>
#include <cstdlib>
#include "engine/Files.h"
#include "engine/audio/Mp3Decoder.h"

namespace {

const std::string SONG = std::string(BENCH_ASSETS_DIR) + "/Audios/" + BENCH_SONG + ".mp3";

const std::vector<uint8_t>& SongBytes()
{
    // The file is read on the first call and kept, so later iterations decode from memory. A
    // missing song ends the process, as neither benchmark can run without it.
    static const std::vector<uint8_t> bytes = [] {
        std::optional<std::vector<uint8_t>> read = Files::ReadBytes(SONG);
        if (!read) {
            std::fprintf(stderr, "cannot read %s\n", SONG.c_str());
            std::exit(1);
        }
        return *read;
    }();
    return bytes;
}

void BM_Mp3DecodeToClip(benchmark::State& state)
{
    double seconds = 0.0;
    for (auto _ : state) {
        AudioClipPtr clip = Mp3Decoder::Decode(SongBytes(), "bench");
        benchmark::DoNotOptimize(clip);
        // A failed decode gives zero seconds, which shows as a zero speed.
        seconds = clip ? clip->GetLength() : 0.0;
    }
    state.counters["audio_s"] = seconds;
    // The rate divides by elapsed time: ten decodes of a 180 s song in 5 s give 1800 / 5 = 360.
    state.counters["x_realtime"] = benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Mpg123ToInt16Peer(benchmark::State& state)
{
    mpg123_init();
    double seconds = 0.0;
    std::vector<unsigned char> out(1 << 16);
    for (auto _ : state) {
        // A new handle each iteration makes setup and format detection part of the timed work.
        mpg123_handle* mh = mpg123_new(nullptr, nullptr);
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_open_feed(mh);
        // The whole file goes in as one feed, so when the reader asks for more input the song is
        // finished and the loop below ends.
        mpg123_feed(mh, SongBytes().data(), SongBytes().size());
        size_t total = 0;
        long rate = 0;
        int channels = 0, encoding = 0;
        for (;;) {
            size_t got = 0;
            int result = mpg123_read(mh, out.data(), out.size(), &got);
            total += got;
            // The format is announced before its samples and is not an end, so the loop notes the
            // rate and channels and reads on.
            if (result == MPG123_NEW_FORMAT) mpg123_getformat(mh, &rate, &channels, &encoding);
            else if (result != MPG123_OK) break;
        }
        mpg123_delete(mh);
        // Bytes become seconds through two bytes a sample: 31,752,000 bytes of 44,100 Hz stereo
        // are 7,938,000 frames, or 180 s. Without a format the rate stays zero and the division is
        // skipped.
        seconds = rate > 0 ? static_cast<double>(total) / 2.0 / channels / static_cast<double>(rate) : 0.0;
    }
    state.counters["audio_s"] = seconds;
    state.counters["x_realtime"] = benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Mp3DecodeToClip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mpg123ToInt16Peer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
