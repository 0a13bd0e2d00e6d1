// Loading a song's audio and notes from the packaged folder through StreamingAssetLoader, as a run does
// (goal: at most 0.6 s for a three-minute song). Frames run back to back with the web poll, so the figure is
// the time until both answers, not a count of 60 Hz frames. The peer reads the same two files whole.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include "engine/Engine.h"
#include "engine/web/Web.h"
#include "game/assets/StreamingAssetLoader.h"

namespace {

void Setup()
{
    static bool done = false;
    if (done) return;
    done = true;
    Paths::SetAssetsFolder(BENCH_ASSETS_DIR);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tumbleroo-bench-load";
    std::filesystem::create_directories(data);
    Paths::SetPersistentDataFolder(data.string());
    Log::SetStderr(false);
}

void BM_LoadSongFromPackagedFolder(benchmark::State& state)
{
    Setup();
    FrameDriver driver;
    driver.AddServiceHook(Web::Poll);
    StreamingAssetLoader* loader = StreamingAssetLoader::Instance();
    size_t notes = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        bool clipDone = false, notesDone = false;
        loader->LoadAudioClip(std::string(BENCH_SONG) + ".mp3", "Audios", [](float) {}, [&](AudioClipPtr clip) {
            clipDone = true;
            seconds = clip ? clip->GetLength() : 0.0;
        });
        loader->LoadNolvariContentFile(std::string(BENCH_SONG) + ".bin", "Audios", Difficulty::SuperEasy, [](float) {},
                                       [&](std::optional<std::vector<NoteData>> list) {
                                           notesDone = true;
                                           notes = list ? list->size() : 0;
                                       });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(clipDone && notesDone) && std::chrono::steady_clock::now() < end) {
            driver.RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!(clipDone && notesDone)) state.SkipWithError("the load did not answer");
    }
    state.counters["audio_s"] = seconds;
    state.counters["notes"] = static_cast<double>(notes);
}

void BM_ReadSameFilesPeer(benchmark::State& state)
{
    Setup();
    const std::string folder = std::string(BENCH_ASSETS_DIR) + "/Audios/";
    for (auto _ : state) {
        auto mp3 = Files::ReadBytes(folder + BENCH_SONG + ".mp3");
        auto bin = Files::ReadBytes(folder + BENCH_SONG + ".bin");
        benchmark::DoNotOptimize(mp3);
        benchmark::DoNotOptimize(bin);
    }
}

}  // namespace

BENCHMARK(BM_LoadSongFromPackagedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadSameFilesPeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
