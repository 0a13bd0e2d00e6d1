/*
 * Runs two independent effects: a slow cycle of colour themes on the star material and a short
 * swell of the particle field. Awake has to come first, since it fills the themes that
 * SetBackground and UpdateThemes draw from. UpdateThemes is driven from outside and counts down to
 * the next theme, while the component's own Update carries on the swell that DoPraticleZoom
 * starts. The current theme is not stored separately; a fade reads its starting point back from
 * the material.
 */
#include "game/world/Background.h"

#include <algorithm>
#include <utility>
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/config/Config.h"
#include "game/world/Dog.h"

void Background::Awake()
{
    // (hue shift in turns, saturation shift, 0, 0), single precision, in this order.
    mThemes = {
        {-135.0f / 360.0f, 0.25f, 0.0f, 0.0f},
        {-95.0f / 360.0f, 0.15f, 0.0f, 0.0f},
        {-35.0f / 360.0f, 0.1f, 0.0f, 0.0f},
    };
    ShuffleThemeId();
    mThemeTimer.SetDuration(THEME_TIME);
}

void Background::SetBackground(int index)
{
    if (index >= 0) {
        mIsSimple = true;
        mSimplePicture = index < static_cast<int>(mBackgroundSprites.size()) ? mBackgroundSprites[static_cast<size_t>(index)] : std::string();
        if (mBackgroundSimple) {
            mBackgroundSimple->SetActive(true);
            if (auto* renderer = mBackgroundSimple->GetComponent<MeshRenderer>())
                renderer->GetMaterial().SetTexture("_MainTex", mSimplePicture);
        }
        if (mBackground) mBackground->SetActive(false);
        if (mDog) mDog->SetActive(index > 4);
        return;
    }
    mIsSimple = false;
    mSimplePicture.clear();
    if (mBackground) mBackground->SetActive(true);
    if (mBackgroundSimple) mBackgroundSimple->SetActive(false);
    if (mDog) mDog->SetActive(false);
    // Applied at once and without restarting mThemeTimer, so the first timed change comes after
    // whatever time the timer had left.
    NextTheme(false);
}

void Background::UpdateThemes()
{
    if (mIsSimple) return;
    mThemeTimer.Update(Time::DeltaTime());
    if (mThemeTimer.JustFinished()) NextTheme(true);
}

void Background::DoPraticleZoom(float strength)
{
    mParticleZoomTimer.emplace();
    mParticleZoomTimer->SetDuration(ZOOM_TIME);
    mParticlesSize.clear();
    if (mParticleSystem) {
        const size_t max = static_cast<size_t>(std::max(mParticleSystem->MaxParticles, 0));
        if (mParticles.capacity() < max) mParticles.reserve(max);
        if (mParticlesSize.capacity() < max) mParticlesSize.reserve(max);
        const std::span<const ParticleSystem::Particle> live = std::as_const(*mParticleSystem).GetParticles();
        // Copied because StepZoom writes these particles back on later frames; mParticles and
        // mParticlesSize must keep the same length and order.
        mParticles.assign(live.begin(), live.end());
        for (const ParticleSystem::Particle& p : mParticles) mParticlesSize.push_back(p.startSize);
    }
    mParticleZoomStrength = strength;
    mZoomLeft = 1.0f;
    if (mDog)
        if (Dog* dog = mDog->GetComponent<Dog>()) dog->Punch(strength);
}

void Background::Update() { StepZoom(); }

void Background::StepZoom()
{
    if (!mParticleZoomTimer) return;
    mParticleZoomTimer->Update(Time::DeltaTime());
    const bool finished = mParticleZoomTimer->JustFinished();
    // BackgroundBeat passes the minimum plus twice the held seconds, so half the excess is the
    // seconds again: a 0.4 s note gives 0.8 * 0.5 = 0.4. A particle of size 1.1 then peaks at 1.1
    // + 0.4 + 0.165 = 1.665.
    const float extra = std::max((mParticleZoomStrength - Config::Remote.Difficult.BallFlyTimeMin) * 0.5f, 0.0f);
    const float left = mParticleZoomTimer->GetTimePercent();
    if (mParticleSystem) {
        // The particles as they were when the zoom began are written back each frame with the swollen size, so
        // the field holds still while it pulses; the start size is what the system scales over a life.
        for (size_t k = 0; k < mParticles.size(); ++k) {
            const float size = mParticlesSize[k];
            mParticles[k].startSize = finished ? size : size + (extra + ZOOM_GROWTH * size) * left;
        }
        mParticleSystem->SetParticles(mParticles);
    }
    mZoomLeft = finished ? 0.0f : left;
    if (finished) mParticleZoomTimer.reset();
}

void Background::ShuffleThemeId()
{
    const int n = static_cast<int>(mThemes.size());
    mThemeId.assign(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        // A taken slot sends the theme on, wrapping round, to the next free one. With draws 1, 1,
        // 0, theme 0 takes slot 1, theme 1 moves on to slot 2 and theme 2 takes slot 0, giving {2,
        // 0, 1}.
        int slot = Random::Range(0, n - 1);       // the last slot is never a start
        while (mThemeId[static_cast<size_t>(slot)] != -1) slot = (slot + 1) % n;
        mThemeId[static_cast<size_t>(slot)] = i;
    }
}

void Background::NextTheme(bool isFade)
{
    // Before Awake mThemeId is empty as well, so the lookup below would run out of bounds.
    if (mThemes.empty()) return;
    if (mThemeIndex >= static_cast<int32_t>(mThemes.size())) {
        mThemeIndex = 0;
        ShuffleThemeId();
    }
    const glm::vec4 theme = mThemes[static_cast<size_t>(mThemeId[static_cast<size_t>(mThemeIndex)])];
    ++mThemeIndex;
    if (isFade) ChangeTheme(glm::vec3(theme));
    else SetStarsAdjust(theme);
}

void Background::ChangeTheme(const glm::vec3& hsv)
{
    mThemeTimer.Reset();
    if (!mStars) return;
    Material* material = &mStars->GetMaterial();
    const glm::vec4 now = GetStarsAdjust();
    const float saturation = now.y;
    GameObject* owner = &mStars->GetGameObject();
    // Color merely carries the hue, saturation and value shifts in r, g and b. The lambdas hold
    // raw pointers, so the material and its owner must outlive the fade.
    auto read = [material] {
        const glm::vec4 v = material->GetVector(HSVA_ADJUST);
        return Color{v.x, v.y, v.z, v.w};
    };
    auto write = [material](const Color& c) { material->SetVector(HSVA_ADJUST, {c.r, c.g, c.b, c.a}); };
    // The stars darken, take the new hue while dark, then brighten into the new theme.
    Tweens::To(read, write, Color{now.x, now.y, DARK_VALUE, 0.0f}, THEME_FADE_TIME)
        .SetEase(Ease::IN_SINE)
        .SetTarget(material)
        .SetLink(*owner)
        .OnComplete([material, owner, read, write, hsv, saturation] {
            // Going from {-0.375, 0.25, 0} to {-0.097, 0.1, 0}, the first half ends at {-0.375,
            // 0.25, -0.5}, the hue jumps here, and the second half eases saturation to 0.1 and
            // value to 0.
            material->SetVector(HSVA_ADJUST, {hsv.x, saturation, DARK_VALUE, 0.0f});
            Tweens::To(read, write, Color{hsv.x, hsv.y, hsv.z, 0.0f}, THEME_FADE_TIME)
                .SetEase(Ease::IN_SINE)
                .SetTarget(material)
                .SetLink(*owner);
        });
}

glm::vec4 Background::GetStarsAdjust() const
{
    return mStars ? mStars->GetMaterial().GetVector(HSVA_ADJUST) : glm::vec4(0.0f);
}

void Background::SetStarsAdjust(const glm::vec4& value)
{
    if (mStars) mStars->GetMaterial().SetVector(HSVA_ADJUST, value);
}
