/*
 * Checks that the ground tiles stand still until StartRunning, then move towards negative z at the
 * obstacles' speed, and that a tile past -100 comes round again 200 further on.
 */
#include "common/WorldFixture.h"

class GroundTest : public WorldFixture {};

TEST_F(GroundTest, TilesMoveAtTheObstaclesSpeedAndWrapRoundBehindTheCamera)
{
    Ground* ground = mWorld.ground;
    EXPECT_NEAR(ground->GetSpeed(), 50.0f / 3.5f, 1e-4f);
    Transform& first = ground->Grounds.front()->GetTransform();
    Transform& second = ground->Grounds[1]->GetTransform();
    const float step = ground->GetSpeed() * FRAME;
    const float secondZ = second.Position().z;

    Frames(10);                                      // not running: nothing moves
    EXPECT_EQ(second.Position().z, secondZ);

    // Placed so that one step takes it to -100.5, and the wrap then to 99.5.
    first.SetPosition({0.0f, 0.0f, -100.5f + step});
    ground->StartRunning();
    Frames(1);
    EXPECT_NEAR(first.Position().z, 99.5f, 1e-3f);   // past -100 and moved on by 200 in the same frame
    EXPECT_NEAR(second.Position().z, secondZ - step, 1e-4f);
    ground->StopRunning();
    Frames(5);
    EXPECT_NEAR(second.Position().z, secondZ - step, 1e-4f);
}
