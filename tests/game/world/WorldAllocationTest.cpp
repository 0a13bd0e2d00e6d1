// Counts heap allocations while the world plays a song (common/AllocationCounter).
#include "common/AllocationCounter.h"
#include "common/WorldFixture.h"
#include "game/world/RunnerBot.h"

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

    long allocations = 0;
    {
        const AllocationCounter counter;
        for (int i = 0; i < 1000; ++i) mDriver.RunFrame(FRAME);
        allocations = counter.Count();
    }

    EXPECT_EQ(allocations, 0);
    EXPECT_GT(mWorld.objectMgr->GetCurrentNoteIndex() - spawnedBefore, 30);   // the song was really playing
    EXPECT_EQ(mWorld.objectMgr->GetObstacles().size(), pool);
    mInput.SetDriver({});
}
