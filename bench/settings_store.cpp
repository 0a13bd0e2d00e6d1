// settings_store — one profile save (a 20 KB text, as a player with many songs has) into the settings store: on a
// free database, where it is a synced WAL commit, beside one another process holds locked, where it must stay in
// memory and return at once instead of waiting for the lock. Goal: the locked save well under a millisecond, and
// no slower than the free one; the per-frame flush with nothing waiting costs next to nothing.
#include <string>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include "common/TempDir.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace {

void Save(benchmark::State& state)
{
    const bool locked = state.range(0) != 0;
    Log::SetStderr(false);
    TempDir folder;
    const std::string path = folder.File("settings.db");
    SettingsStore store;
    store.Open(path);
    const std::string profile(20 * 1024, 'p');
    store.SetString("profiles", profile);
    sqlite3* other = nullptr;
    if (locked) {
        sqlite3_open(path.c_str(), &other);
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    for (auto _ : state) store.SetString("profiles", profile);
    state.SetLabel(locked ? "locked by another process" : "free");
    if (other) {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    store.Close();
    Log::SetStderr(true);
}
BENCHMARK(Save)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void FlushWithNothingWaiting(benchmark::State& state)
{
    TempDir folder;
    SettingsStore::UseFile(folder.File("settings.db"));
    SettingsStore::Default().SetInt("count", 1);
    for (auto _ : state) SettingsStore::FlushDefault();
    SettingsStore::CloseDefault();
}
BENCHMARK(FlushWithNothingWaiting);

} // namespace

BENCHMARK_MAIN();
