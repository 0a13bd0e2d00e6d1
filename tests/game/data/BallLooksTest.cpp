/*
 * Ties the ball looks to the shop list in the source tree and checks the meshes made from them.
 * The first test walks the list and asks for the look of each ball's style; the second builds a
 * mesh for every style and counts how many facets show the accent colour. A new ball therefore
 * needs its look, its style number and its name changed together.
 */
#include "game/data/BallLooks.h"

#include <set>
#include <string>
#include <gtest/gtest.h>
#include "engine/Files.h"
#include "game/data/BallShopData.h"

namespace {
// Compares each channel on its own and leaves alpha out.
bool SameColor(const Color& a, const Color& b, float tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
}

TEST(BallLooks, EveryShippedBallHasItsOwnLookAndUnknownStylesLookNormal)
{
    const std::optional<std::string> text = Files::ReadText(std::string(TUMBLEROO_SOURCE_DIR) + "/resources/BallShop.json");
    ASSERT_TRUE(text);
    const std::optional<BallShopData> shop = BallShopData::FromJson(*text);
    ASSERT_TRUE(shop);
    std::set<int32_t> styles;
    for (const BallShopInfoPtr& ball : shop->Balls) {
        SCOPED_TRACE(ball->ID);
        const BallLook& look = BallLooks::ForStyle(ball->Style);
        EXPECT_EQ(look.Style, ball->Style);
        EXPECT_EQ(look.Name, ball->ID);        // the shipped balls name their style
        styles.insert(ball->Style);
    }
    // The set drops repeats, so the sizes match only when the listed balls cover every style.
    EXPECT_EQ(styles.size(), static_cast<size_t>(BallLooks::STYLE_COUNT));
    // Just below the range, just past its end, and far outside it.
    for (int32_t style : {-1, BallLooks::STYLE_COUNT, 1000}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(BallLooks::ForStyle(style).Style, 0);
    }
}

TEST(BallLooks, EveryMeshShowsBothColoursOnWholeFacetsAtTheBallsSize)
{
    constexpr float RADIUS = 0.45f;
    for (int32_t style = 0; style < BallLooks::STYLE_COUNT; ++style) {
        const BallLook& look = BallLooks::ForStyle(style);
        SCOPED_TRACE(look.Name);
        const MeshPtr mesh = BallLooks::MakeMesh(look, RADIUS);
        // Must hold before the loop, which uses position indices to read colors.
        ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
        EXPECT_NEAR(mesh->BoundsMax().x - mesh->BoundsMin().x, 2.0f * RADIUS, 0.01f);
        int accent = 0, triangles = 0;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            // All three corners carry one colour, so no facet blends from base to accent.
            // Neighbouring facets of different colours thus cannot share a vertex.
            const Color& c = mesh->colors[mesh->indices[t]];
            EXPECT_EQ(c, mesh->colors[mesh->indices[t + 1]]);
            EXPECT_EQ(c, mesh->colors[mesh->indices[t + 2]]);
            ++triangles;
            // The facets' shade jitter stays within a tenth of the colour.
            if (SameColor(c, look.Accent, 0.1f) && !SameColor(c, look.Base, 0.1f)) ++accent;
        }
        // A pattern too thin for the facets would vanish; one too wide would hide the ball's colour.
        const float share = static_cast<float>(accent) / static_cast<float>(triangles);
        // Of 100 facets, between 2 and 60 have to show the accent.
        EXPECT_GE(share, 0.02f);
        EXPECT_LE(share, 0.6f);
    }
}
