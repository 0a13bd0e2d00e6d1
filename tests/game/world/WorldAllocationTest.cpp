// Counts heap allocations while the world plays a song: this file replaces the global operator new, which only
// counts while the flag below is set, and otherwise behaves like the standard one.
#include <atomic>
#include <cstdlib>
#include <new>
#include "common/WorldFixture.h"
#include "game/world/RunnerBot.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer uses them): every new of the program must pair with our delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

class WorldAllocationTest : public WorldFixture {};

TEST_F(WorldAllocationTest, APlayingSongAllocatesNothingFrameAfterFrame)
{
    // Every feature: the camera's turn, meteors, rolling stones, jumps, animals, diamonds, a steering bot.
    const std::vector<NoteData> chart = ShippedChart("pixel_rush", Difficulty::Advanced);
    RunnerBot bot(RunnerBot::MODE::PERFECT);
    bot.Attach(mInput);
    // Earlier runs of the song have grown the pools (obstacles, tweens, contacts) to what a run needs.
    for (int run = 0; run < 2; ++run) {
        StartRun(chart, 10);
        ASSERT_TRUE(FramesUntil([&] { return mWorld.objectMgr->IsSongCompleted(); }, 200 * 60));
        mWorld.objectMgr->Dead();
    }
    StartRun(chart, 10);
    Frames(300);
    const size_t pool = mWorld.objectMgr->GetObstacles().size();
    const int spawnedBefore = mWorld.objectMgr->GetCurrentNoteIndex();

    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 1000; ++i) mDriver.RunFrame(FRAME);
    gCounting = false;

    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(mWorld.objectMgr->GetCurrentNoteIndex() - spawnedBefore, 30);   // the song was really playing
    EXPECT_EQ(mWorld.objectMgr->GetObstacles().size(), pool);
    mInput.SetDriver({});
}
