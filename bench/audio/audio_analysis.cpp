// Onset analysis of the three-minute benchmark song, as a multiple of real time (goal: at least 200x): the
// game's detector through the same path BeatDetector uses, aubio's own default (hfc, 512/256) beside it, and
// the phase-free specflux chain the game used before its band-flux detector.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include "engine/audio/Mp3Decoder.h"
#include "game/content/onset/AubioOnsetAnalysis.h"
#include "game/content/onset/OnsetAnalyzer.h"

namespace {

const AudioClip& Song()
{
    static const AudioClipPtr clip = [] {
        const std::string path = std::string(BENCH_ASSETS_DIR) + "/Audios/" + BENCH_SONG + ".mp3";
        AudioClipPtr decoded = Mp3Decoder::DecodeFile(path);
        if (!decoded) {
            std::fprintf(stderr, "cannot decode %s\n", path.c_str());
            std::exit(1);
        }
        return decoded;
    }();
    return *clip;
}

void Run(benchmark::State& state, const OnsetAnalysis& analysis)
{
    size_t onsets = 0;
    for (auto _ : state) {
        std::vector<Onset> found = OnsetAnalyzer::AnalyzeClip(Song(), analysis, [](float) { return true; });
        onsets = found.size();
        benchmark::DoNotOptimize(found);
    }
    const double seconds = Song().GetLength();
    state.counters["audio_s"] = seconds;
    state.counters["onsets"] = static_cast<double>(onsets);
    state.counters["x_realtime"] = benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameOnsetAnalysis(benchmark::State& state) { Run(state, *OnsetAnalysis::CreateDefault()); }

void BM_PhaseFreeSpecflux(benchmark::State& state) { Run(state, AubioOnsetAnalysis()); }

void BM_AubioDefaultPeer(benchmark::State& state)
{
    AubioOnsetAnalysis::Settings settings{"hfc", 512, 256, 0.3f, -90.0f, 0.012f, true};
    Run(state, AubioOnsetAnalysis(settings));
}

}  // namespace

BENCHMARK(BM_GameOnsetAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AubioDefaultPeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhaseFreeSpecflux)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
