/*
 * Exercises the game's backdrop: the shuffled order of its colour themes, the switch between a
 * still picture and the full backdrop, the timed theme fade, the particle zoom and the fog setting
 * around its camera's drawing. The fixture builds one background in a loaded scene and the tests
 * step it by hand; for themes, UpdateThemes comes before RunFrame so that timer and tweens move
 * once per step. Results are read back from the star material, the particle list or the global fog
 * flag. Random, the tweens and the render settings are shared state, so they are seeded, cleared
 * or put back around their use.
 */
#include <algorithm>
#include <utility>
#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "game/config/Config.h"
#include "game/world/Background.h"
#include "game/world/BackgroundBeat.h"
#include "game/world/BackgroundBuilder.h"
#include "game/world/OverrideFog.h"

namespace {
class BackgroundTest : public EngineFixture {
protected:
    // The base fixture comes first because the driver and the scene are used after it. The seed is
    // set before Build, so whatever the build draws at random repeats from run to run.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Tweens::Clear();
        Tweens::Install(mDriver);
        Random::InitState(11);
        mScene = &SceneManager::LoadScene("Main");
        mBuilt = BackgroundBuilder::Build(*mScene);
        mBackground = mBuilt.background;
        // The scene's binding calls UpdateThemes every frame too; these tests call the entry points themselves,
        // once per frame, as the background's contract says. With both, the themes would run at double speed.
        mBuilt.beat->SetEnabled(false);
    }
    // Tweens are dropped before the base fixture goes down, since their getters and setters may
    // reach into objects of the scene.
    void TearDown() override
    {
        Tweens::Clear();
        EngineFixture::TearDown();
    }
    // The theme colour as last written to the stars. Its x, y and z are compared with a theme's
    // own components; z is the one that sinks to DARK_VALUE halfway through a fade.
    glm::vec4 Adjust() const { return mBackground->mStars->GetMaterial().GetVector(Background::HSVA_ADJUST); }

    Scene* mScene = nullptr;
    BackgroundBuilder::Built mBuilt;
    Background* mBackground = nullptr;
};
}

// Each seed gives a new component its own order, ready as soon as it is added. An even shuffle
// would put theme 0 last in about a third of the draws, some 100 of 300, so a count of zero cannot
// be luck.
TEST_F(BackgroundTest, ShuffleIsAPermutationAndThemeZeroNeverTakesTheLastSlot)
{
    int zeroInLast = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        Random::InitState(seed);
        Background* b = mScene->CreateGameObject("B")->AddComponent<Background>();
        std::vector<int32_t> order = b->GetThemeId();
        ASSERT_EQ(order.size(), 3u);
        // Must be read before the sort below, which destroys the drawn order.
        if (order[2] == 0) ++zeroInLast;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
    }
    EXPECT_EQ(zeroInLast, 0);
}

// The cases run in turn on one background, so each also shows that the last one was undone: the
// dog of picture 5 has to be gone at picture 4, and index -1 has to hide the picture object again.
TEST_F(BackgroundTest, SetBackgroundChoosesPictureDogAndFullBackdrop)
{
    struct Case { const char* name; int index; bool simple, dog; const char* picture; };
    const Case CASES[] = {
        {"picture 5 with the dog", 5, true, true, "Backdrop5"},
        {"picture 4 without the dog", 4, true, false, "Backdrop4"},
        {"full backdrop", -1, false, false, ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mBackground->SetBackground(c.index);
        EXPECT_EQ(mBackground->IsSimple(), c.simple);
        EXPECT_EQ(mBackground->mBackgroundSimple->IsActiveSelf(), c.simple);
        EXPECT_EQ(mBackground->mBackground->IsActiveSelf(), !c.simple);
        EXPECT_EQ(mBackground->mDog->IsActiveSelf(), c.dog);
        EXPECT_EQ(mBackground->GetSimplePicture(), c.picture);
        if (c.simple) {
            EXPECT_EQ(mBackground->mBackgroundSimple->GetComponent<MeshRenderer>()->GetMaterial().GetTexture("_MainTex"), c.picture);
        }
    }
}

// The themes are looked up through the shuffled order: order[0] is shown first and order[1] is the
// one faded to.
TEST_F(BackgroundTest, FullBackdropRecoloursAtOnceThenFadesThroughDarkEveryTenSeconds)
{
    mBackground->SetBackground(-1);
    const std::vector<int32_t> order = mBackground->GetThemeId();
    const glm::vec4 first = mBackground->GetThemes()[static_cast<size_t>(order[0])];
    EXPECT_EQ(Adjust(), first);

    const float step = 0.05f;
    auto run = [&](float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame. A quotient such as 1.1 / 0.05
        // can come out just under 22 in floating point, and plain truncation would then lose a
        // frame.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) {
            mBackground->UpdateThemes();
            mDriver.RunFrame(step);
        }
    };
    run(10.0f);                        // the timer runs out on the last of these frames and the fade begins
    run(1.0f);                         // the first half ends dark, still on the old hue
    const glm::vec4 second = mBackground->GetThemes()[static_cast<size_t>(order[1])];
    EXPECT_NEAR(Adjust().z, Background::DARK_VALUE, 0.02f);
    // Two frames more than the second half needs, so the fade has ended and the colour rests on
    // the new theme, which allows the tight tolerance.
    run(1.1f);
    EXPECT_NEAR(Adjust().x, second.x, 1e-4f);
    EXPECT_NEAR(Adjust().y, second.y, 1e-4f);
    EXPECT_NEAR(Adjust().z, second.z, 1e-4f);
}

// The extra tween has the star material as its target, as a theme fade might. Stopping everything
// on that target when a fade begins would kill it too. It lasts 30 s, so it cannot have ended by
// itself after 10.5 s.
TEST_F(BackgroundTest, AThemeChangeLeavesTheStarMaterialsOtherTweensRunning)
{
    Material* material = &mBackground->mStars->GetMaterial();
    float other = 0.0f;
    Tweens::To([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 30.0f).SetTarget(material);
    for (int i = 0; i < 210; ++i) {     // 10.5 s: the theme timer runs out and the fade begins
        mBackground->UpdateThemes();
        mDriver.RunFrame(0.05f);
    }
    const float before = other;
    mDriver.RunFrame(0.05f);
    EXPECT_GT(other, before);
}

// 300 frames of 0.05 s make 15 s, longer than the 10 s a theme lasts on the full backdrop, so a
// timer that still counted would show in both the colour and the index.
TEST_F(BackgroundTest, ThemesStandStillWhileThePictureIsShown)
{
    mBackground->SetBackground(2);
    const glm::vec4 before = Adjust();
    for (int i = 0; i < 300; ++i) {
        mBackground->UpdateThemes();
        mDriver.RunFrame(0.05f);
    }
    EXPECT_EQ(Adjust(), before);
    EXPECT_EQ(mBackground->GetThemeIndex(), 0);
}

// The swell is half a unit for each unit of strength above the minimum plus 15 % of the size,
// shrinking evenly with the time left. With a size of 1 and a strength one above, it is 0.65 times
// the share left.
TEST_F(BackgroundTest, ZoomSwellsParticlesAndGivesTheirSizeBack)
{
    ParticleSystem* particles = mBackground->mParticleSystem;
    mDriver.RunFrame(0.02f);
    ASSERT_GT(particles->GetParticleCount(), 0u);
    const float size = particles->StartSize;
    struct Case { const char* name; float strength; float firstFrameSize; };
    const float min = Config::Remote.Difficult.BallFlyTimeMin;
    const float left = (Background::ZOOM_TIME - 0.02f) / Background::ZOOM_TIME;   // after one 0.02 s frame
    const Case CASES[] = {
        {"at the minimum: 15 % only", min, size + 0.15f * size * left},
        {"below the minimum: 15 % only", min - 1.0f, size + 0.15f * size * left},
        {"one above: half a unit more", min + 1.0f, size + (0.5f + 0.15f * size) * left},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        mBackground->DoPraticleZoom(c.strength);
        mDriver.RunFrame(0.02f);
        EXPECT_NEAR(std::as_const(*particles).GetParticles()[0].startSize, c.firstFrameSize, 1e-4f);
        EXPECT_NEAR(mBackground->GetZoomLeft(), left, 1e-4f);     // the sky's pulse follows the same swell
        // Bounded to twelve frames, 0.24 s, so a zoom that never ends fails the next check instead
        // of hanging the test.
        for (int i = 0; i < 12 && mBackground->IsZooming(); ++i) mDriver.RunFrame(0.02f);
        EXPECT_FALSE(mBackground->IsZooming());
        EXPECT_EQ(mBackground->GetZoomLeft(), 0.0f);
        EXPECT_NEAR(std::as_const(*particles).GetParticles()[0].startSize, size, 1e-5f);
    }
}

TEST_F(BackgroundTest, ZoomWritesTheFieldAsItBeganBackUntilItEnds)
{
    ParticleSystem* particles = mBackground->mParticleSystem;
    mDriver.RunFrame(0.02f);
    ASSERT_GT(particles->GetParticleCount(), 0u);
    // A copy, not a reference: the live particle changes as the frames run, and the checks need
    // its state from before the zoom.
    const ParticleSystem::Particle start = std::as_const(*particles).GetParticles()[0];
    const size_t count = particles->GetParticleCount();
    mBackground->DoPraticleZoom(Config::Remote.Difficult.BallFlyTimeMin);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        mDriver.RunFrame(0.02f);
        const ParticleSystem::Particle& now = std::as_const(*particles).GetParticles()[0];
        EXPECT_EQ(now.position, start.position);             // the field holds still while it pulses
        EXPECT_EQ(now.age, start.age);
        EXPECT_GT(now.size, start.size);                     // and the swell shows in the drawn size at once
        EXPECT_EQ(particles->GetParticleCount(), count);     // as many as when the zoom began
    }
    for (int i = 0; i < 12 && mBackground->IsZooming(); ++i) mDriver.RunFrame(0.02f);
    ASSERT_FALSE(mBackground->IsZooming());
    EXPECT_EQ(std::as_const(*particles).GetParticles()[0].size, start.size);
    mDriver.RunFrame(0.02f);
    EXPECT_NE(std::as_const(*particles).GetParticles()[0].position, start.position);   // and then moves on
}

TEST_F(BackgroundTest, TheBackgroundCameraDrawsWithoutFogAndGivesTheSettingBack)
{
    const bool saved = RenderSettings::Fog;
    // The second case matters as much as the first: with fog already off, PostRender has to leave
    // it off rather than simply switch it on.
    for (const bool fog : {true, false}) {
        SCOPED_TRACE(fog ? "fog on" : "fog off");
        RenderSettings::Fog = fog;
        mBuilt.camera->PreRender();
        EXPECT_FALSE(RenderSettings::Fog);
        mBuilt.camera->PostRender();
        EXPECT_EQ(RenderSettings::Fog, fog);
    }
    RenderSettings::Fog = saved;
}
