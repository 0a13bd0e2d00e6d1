// world_frame — the logic of one frame of the runner world (input, spawner, obstacles, runner, ground, trigger
// contacts, tweens, animators, particles) with the road full of obstacles, beside the same frame with an empty
// road. Goal: at most 50 µs with 60 live obstacles on one core. Build with the release preset to measure.
#include <vector>
#include <benchmark/benchmark.h>
#include "engine/Engine.h"
#include "game/config/Config.h"
#include "game/content/NoteData.h"
#include "game/world/Character.h"
#include "game/world/ObjectMgr.h"
#include "game/world/Obstacle.h"
#include "game/world/WorldBuilder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int LEVEL = 3;                 // jumps, bears and deer; no turn, so the road stays full all along

// Obstacles live 2 × ObstacleMoveTime; at this level a note brings 4/3 obstacles on average (a diamond beside
// two thirds of them, half the time), so this gap keeps about `live` of them on the road.
float GapFor(int live) { return 2.0f * Config::ObstacleMoveTime * (4.0f / 3.0f) / static_cast<float>(live); }

int Live(const ObjectMgr& spawner)
{
    int n = 0;
    for (const Obstacle* o : spawner.GetObstacles()) {
        const Obstacle::STATE s = o->GetState();
        n += s == Obstacle::STATE::WAITING || s == Obstacle::STATE::MOVE || s == Obstacle::STATE::PASS;
    }
    return n;
}

void WorldFrame(benchmark::State& state)
{
    const int wanted = static_cast<int>(state.range(0));
    Routines::Clear();
    SceneManager::UnloadAll();
    Time::Reset();
    Tweens::Clear();
    Random::InitState(1);
    Screen::SetSize(1080, 1920);
    FrameDriver driver;
    ScriptedInput input;
    driver.SetInputSource(&input);
    Physics::Install(driver);
    Tweens::Install(driver);
    Scene& scene = SceneManager::LoadScene("Main");
    MainWorld world = WorldBuilder::Build(scene);
    driver.RunFrame(FRAME);

    // A long song: notes at an even gap, or (for the empty road) one note far beyond the measured frames.
    std::vector<NoteData> notes;
    const float gap = wanted > 0 ? GapFor(wanted) : 1e6f;
    for (int i = 0; i < (wanted > 0 ? 40000 : 1); ++i) {
        NoteData n;
        n.timeAppear = wanted > 0 ? 4.0f + gap * static_cast<float>(i) : 5000.0f;
        n.noteOrder = i;
        notes.push_back(n);
    }
    ObjectMgr& spawner = *world.objectMgr;
    spawner.SetDirection(true);
    spawner.UpdateFeatures(LEVEL);
    spawner.Reset();
    world.character->Init();
    spawner.SetNoteData(notes, 0.0f);
    world.character->Run();
    spawner.Init(0);
    driver.RunFrames(static_cast<int>(2.5f * Config::ObstacleMoveTime / FRAME), FRAME);   // the road fills up

    long liveSum = 0, samples = 0;
    for (auto _ : state) {
        driver.RunFrame(FRAME);
        if ((samples++ & 63) == 0) liveSum += Live(spawner);
    }
    state.counters["live"] = static_cast<double>(liveSum) / static_cast<double>((samples + 63) / 64);
    state.counters["pool"] = static_cast<double>(spawner.GetObstacles().size());
    state.counters["volumes"] = static_cast<double>(Physics::ColliderCount());
    Tweens::Clear();
    SceneManager::UnloadAll();
    Routines::Clear();
}

} // namespace

BENCHMARK(WorldFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK_MAIN();
