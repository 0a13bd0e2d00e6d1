// analytics_send — what sending one analytics event costs the main thread: AnalyticService::LogEvent of a
// "song_result" (twelve parameters, built by the caller as the game does) to the game's three destinations, with
// the destinations' worker writing the files behind it, with and without the event dump in the log (stderr off:
// the dump's cost is its formatting). The peer is the same event written to its three files right there on the
// main thread, which is what the worker takes off it. Goal: ≤ 5 µs per event on the main thread.
#include <fcntl.h>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include "common/TempDir.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/config/CloudServicesManager.h"
#include "game/services/AnalyticService.h"
#include "platform/analytics/AnalyticsPipe.h"
#include "platform/analytics/CloudAnalytics.h"

namespace {

AnalyticParams SongResult(int i)
{
    return {{"name", std::string("Sunny Side Up")}, {"level", 0}, {"unlock", std::string("Default")},
            {"process", 100}, {"score", 1094 + i % 7}, {"diamond", 32}, {"life_increase", 0}, {"life_decrease", 1},
            {"playTime", 133}, {"note_id", 159}, {"note_playtime", 131}, {"type", std::string("None")}};
}

constexpr int DRAIN_EVERY = 1024;       // let the worker catch up, untimed, so the queue stays short

void LogEvent(benchmark::State& state)
{
    const bool dump = state.range(0) != 0;
    Log::SetStderr(false);
    TempDir folder;
    AnalyticsPipeOptions options;
    options.folder = folder.Path();
    AnalyticsPipe::Shared().Start(options);
    SceneManager::LoadScene("Bench");
    CloudAnalytics::SetAnalyticsCollectionEnabled(true);
    CloudServicesManager::Instance()->isAnalyticInitSuccess = true;
    AnalyticService& service = *AnalyticService::Instance();
    service.isShowDebugLog = dump;
    int i = 0;
    for (auto _ : state) {
        service.LogEvent("song_result", SongResult(i), ANALYTIC_MODULE::ALL_EXCLUDE_ATTRIBUTION);
        if (++i % DRAIN_EVERY == 0) {
            state.PauseTiming();
            AnalyticsPipe::Shared().WaitWritten();
            state.ResumeTiming();
        }
    }
    AnalyticsPipe::Shared().WaitWritten();
    const uint64_t dropped = AnalyticsPipe::Shared().GetStats().dropped;
    AnalyticsPipe::Shared().Stop();
    SceneManager::UnloadAll();
    state.counters["dropped"] = static_cast<double>(dropped);
    state.SetLabel(dump ? "with the event dump" : "no dump");
}
BENCHMARK(LogEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The peer: format and write the three lines on the calling thread.
void WriteInline(benchmark::State& state)
{
    TempDir folder;
    int files[3];
    const char* names[3] = {"engine", "social", "cloud"};
    for (int f = 0; f < 3; ++f)
        files[f] = ::open(folder.File(std::string(names[f]) + ".jsonl").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int i = 0;
    for (auto _ : state) {
        const AnalyticParams params = SongResult(i++);
        for (int f = 0; f < 3; ++f) {
            nlohmann::ordered_json line = {{"time", "2026-12-24T16:49:36.688Z"}, {"destination", names[f]},
                                           {"name", "song_result"}, {"parameters", AnalyticValues::ToJson(params)}};
            const std::string text = line.dump() + '\n';
            benchmark::DoNotOptimize(::write(files[f], text.data(), text.size()));
        }
    }
    for (int fd : files) ::close(fd);
}
BENCHMARK(WriteInline)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
