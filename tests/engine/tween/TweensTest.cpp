/*
 * Tests the tween engine on plain variables, materials, transforms and an audio source. A tween is
 * made from a getter, a setter, an end value and a duration, or by a helper for a known property,
 * and then moves only when time is fed in. Some tests call Tweens::Step with exact times; others
 * run frames on the driver that the fixture installs the tweens into, which also covers time scale
 * and object destruction. The tween list is static, so the fixture clears it before and after each
 * test.
 */
#include <cmath>
#include <string>
#include <vector>
#include "common/EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TweensTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Tweens::Clear();
        // Ties the tweens to the driver, so that RunFrame and RunFrames advance them without a
        // call to Step.
        Tweens::Install(mDriver);
        mScene = &SceneManager::LoadScene("Main");
    }
    void TearDown() override
    {
        // Tweens left over hold callbacks that refer to locals of the test body, which has ended
        // by now. They are dropped before the engine itself is taken down.
        Tweens::Clear();
        EngineFixture::TearDown();
    }
    Scene* mScene = nullptr;
};

} // namespace

TEST_F(TweensTest, ValuesFollowTheirEaseToTheEndAndCompleteOnce)
{
    // half is the eased progress at half time, for example 1 - 0.5 * 0.5 = 0.75 for out quad and
    // 0.5 cubed = 0.125 for in cubic.
    struct Case { const char* name; Ease ease; float half; };
    const Case CASES[] = {
        {"linear", Ease::LINEAR, 0.5f},
        {"out quad", Ease::OUT_QUAD, 0.75f},
        {"in cubic", Ease::IN_CUBIC, 0.125f},
        {"in out sine", Ease::IN_OUT_SINE, 0.5f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        float number = 2.0f;
        glm::vec3 vector{0.0f};
        Color color{0.0f, 0.0f, 0.0f, 1.0f};
        int completions = 0;
        // The callbacks refer to locals of this loop pass, so the tween has to be over before the
        // pass ends; the count of 0 at the bottom confirms it.
        Tweens::To([&] { return number; }, [&](float v) { number = v; }, 4.0f, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        Tweens::To([&] { return vector; }, [&](const glm::vec3& v) { vector = v; }, glm::vec3(2, 4, -2), 1.0f).SetEase(c.ease);
        Tweens::To([&] { return color; }, [&](const Color& v) { color = v; }, Color{1, 0.5f, 0, 0}, 1.0f).SetEase(c.ease);
        Tweens::Step(0.5f, 0.5f);
        // With out quad: number 2 + 2 * 0.75 = 3.5, vector.y 3, color.g 0.375, and alpha, which
        // runs down from 1, 0.25.
        EXPECT_NEAR(number, 2.0f + 2.0f * c.half, 1e-4f);
        EXPECT_NEAR(vector.y, 4.0f * c.half, 1e-4f);
        EXPECT_NEAR(color.g, 0.5f * c.half, 1e-4f);
        EXPECT_NEAR(color.a, 1.0f - c.half, 1e-4f);
        // Brings the time to 1.1 s, past the end. The overshoot must not carry the values beyond
        // their targets.
        Tweens::Step(0.6f, 0.6f);
        EXPECT_FLOAT_EQ(number, 4.0f);
        EXPECT_EQ(vector, glm::vec3(2, 4, -2));
        EXPECT_EQ(completions, 1);
        Tweens::Step(1.0f, 1.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Tweens::Count(), 0u);
    }
}

TEST_F(TweensTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds)
{
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(Ease::LINEAR).SetDelay(0.5f);
    Tweens::Step(0.25f, 0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 6.0f;                       // changed while the tween waits: it starts from here
    Tweens::Step(0.5f, 0.5f);           // 0.25 s of the delay left, then 0.25 s of the tween
    // 6 + (10 - 6) * 0.25 = 7. A start value read when the tween was made would give 2.5 instead.
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweensTest, PauseFreezesScaledTweensButNotUnscaledOnes)
{
    float scaled = 0.0f, unscaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::LINEAR);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::LINEAR).SetUnscaled();
    // Set after both tweens were made: the scale acts on tweens already running.
    Time::SetTimeScale(0.0f);
    mDriver.RunFrames(30, FRAME);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    Time::SetTimeScale(1.0f);
    mDriver.RunFrames(30, FRAME);
    // The paused half second is not made up for; the scaled tween has only these 30 frames behind
    // it.
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
}

// The first part kills by target, the address of the material, and gets back how many tweens it
// hit. The second part kills by id, for a single tween. Completing means jumping to the end value
// and calling OnComplete; without it the value stays where it was.
TEST_F(TweensTest, KillStopsATargetsTweensWithOrWithoutCompleting)
{
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        Material material("Lit", Color::White());
        Material other("Lit", Color::White());
        int completions = 0;
        Tweens::MaterialColor(material, "_Color", Color{0, 1, 0, 1}, 1.0f).SetEase(Ease::LINEAR).OnComplete([&] { ++completions; });
        Tweens::MaterialColor(other, "_Color", Color{0, 0, 1, 1}, 1.0f).SetEase(Ease::LINEAR);
        Tweens::Step(0.5f, 0.5f);
        EXPECT_EQ(Tweens::Kill(&material, complete), 1);
        EXPECT_FALSE(Tweens::IsTweening(&material));
        EXPECT_TRUE(Tweens::IsTweening(&other));
        // Red falls from 1 to 0, so it is 0.5 half way, and 0 once completed.
        EXPECT_NEAR(material.GetColor("_Color").r, complete ? 0.0f : 0.5f, 1e-4f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        // Shows that the killed tween stays silent, and lets the other one finish before its
        // material goes out of scope.
        Tweens::Step(1.0f, 1.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_NEAR(other.GetColor("_Color").b, 1.0f, 1e-4f);
    }
    float value = 0.0f;
    const TweenId id = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).GetId();
    EXPECT_TRUE(Tweens::IsPlaying(id));
    EXPECT_TRUE(Tweens::Kill(id, true));
    // No time has passed since the tween was made, so the value can only come from the completing
    // kill.
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(Tweens::Kill(id));
}

TEST_F(TweensTest, VolumeFadesAnAudioSource)
{
    AudioSource* source = mScene->CreateGameObject("Song")->AddComponent<AudioSource>();
    bool faded = false;
    Tweens::Volume(*source, 0.0f, 2.0f).SetEase(Ease::LINEAR).OnComplete([&] { faded = true; });
    mDriver.RunFrames(60, FRAME);
    EXPECT_NEAR(source->GetVolume(), 0.5f, 1e-3f);
    // 60 more frames make up the 2 s on paper; one extra covers the rounding of summed sixtieths.
    mDriver.RunFrames(61, FRAME);
    EXPECT_EQ(source->GetVolume(), 0.0f);
    EXPECT_TRUE(faded);
}

TEST_F(TweensTest, ShakeStaysWithinItsStrengthFadesOutAndEndsWhereItBegan)
{
    GameObject* camera = mScene->CreateGameObject("Camera");
    const glm::vec3 base{1.0f, 4.0f, -7.0f};
    camera->GetTransform().SetLocalPosition(base);
    Tweens::ShakePosition(camera->GetTransform(), 2.0f, 0.1f, 10, 90.0f, false, true);
    float firstHalf = 0.0f, lastQuarter = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        mDriver.RunFrame(FRAME);
        const float offset = glm::length(camera->GetTransform().LocalPosition() - base);
        // Each axis may move by up to 0.1, so the longest offset is 0.1 * sqrt(3), about 0.173.
        EXPECT_LE(offset, 0.1f * std::sqrt(3.0f) + 1e-4f);
        if (frame < 60) firstHalf = std::max(firstHalf, offset);
        // Frame 119 is left out because the 2 s end there and the camera may already be back at
        // its base.
        if (frame >= 90 && frame < 119) lastQuarter = std::max(lastQuarter, offset);
    }
    EXPECT_GT(firstHalf, 0.05f);
    EXPECT_LT(lastQuarter, firstHalf * 0.5f);
    // One frame beyond the 120, in case rounding left the shake just short of its end. The base
    // must then be restored exactly, not nearly.
    mDriver.RunFrame(FRAME);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), base);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweensTest, PunchSwingsOutAndBackAsFarAsItsElasticityAllows)
{
    for (float elasticity : {0.0f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        GameObject* dog = mScene->CreateGameObject("Dog");
        Tweens::Punch(dog->GetTransform(), Tween::CHANNEL::POSITION, {0.0f, 1.0f, 0.0f}, 1.0f, 10, elasticity);
        // Both start at the rest position, so lowest goes negative only if some frame swings past
        // it to the other side.
        float highest = 0.0f, lowest = 0.0f;
        for (int frame = 0; frame < 61; ++frame) {
            mDriver.RunFrame(FRAME);
            highest = std::max(highest, dog->GetTransform().LocalPosition().y);
            lowest = std::min(lowest, dog->GetTransform().LocalPosition().y);
        }
        EXPECT_NEAR(highest, 1.0f, 0.05f);
        if (elasticity == 0.0f) {
            EXPECT_GE(lowest, 0.0f);
        } else {
            EXPECT_LT(lowest, -0.5f);
        }
        EXPECT_EQ(dog->GetTransform().LocalPosition(), glm::vec3(0.0f));
    }
}

TEST_F(TweensTest, RecordsAreReusedAndLinkedTweensDieWithTheirObject)
{
    float value = 0.0f;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f);
        Tweens::Step(0.2f, 0.2f);
    }
    // 30 tweens were made but no more than 10 lived at once, since each round ends its 0.1 s
    // tweens with a 0.2 s step. Finished records must have been taken again.
    EXPECT_EQ(Tweens::PoolSize(), 10u);

    GameObject* doomed = mScene->CreateGameObject("Doomed");
    // No target is set here: the transform helpers link the tween to the object by themselves.
    Tweens::ShakeRotation(doomed->GetTransform(), 5.0f);
    Tweens::MoveLocal(doomed->GetTransform(), {0, 0, 10}, 5.0f);
    EXPECT_EQ(Tweens::Count(), 2u);
    mScene->Destroy(doomed);
    mDriver.RunFrame(FRAME);             // the object goes at the end of this frame, its tweens with it
    EXPECT_EQ(Tweens::Count(), 0u);
    // One more frame after the object is gone, to show that nothing still writes to its transform.
    mDriver.RunFrame(FRAME);
}

TEST_F(TweensTest, ACompletionMayStartTheNextTweenOfTheSameTarget)
{
    float value = 0.0f;
    std::vector<std::string> log;
    // The callback adds a tween while Step is still working through the list, and for the same
    // target as the one just ending. Finishing the first must neither remove the new one nor move
    // it in the same step, so value is still 1 afterwards. The inner callback refers to the test's
    // locals, which outlive both tweens.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetEase(Ease::LINEAR).SetTarget(&value).OnComplete([&] {
        log.push_back("first");
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 0.0f, 0.5f).SetEase(Ease::LINEAR).SetTarget(&value).OnComplete([&] { log.push_back("second"); });
    });
    Tweens::Step(0.5f, 0.5f);
    EXPECT_EQ(value, 1.0f);
    Tweens::Step(0.25f, 0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Tweens::Step(0.25f, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}
