/*
 * Keeps one component's live particles in a single vector and moves them on by time steps. Update
 * passes the frame time to Simulate, which ages, moves and shades the particles, removes the
 * expired ones and, while a cycle runs, emits new ones. Play opens a cycle with a burst; Stop ends
 * emission, and Simulate carries on with what is left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {
uint32_t gNextSeed = 0x1234567u;   // each system its own sequence; effects never draw on the game's Random
}

void ParticleSystem::Awake()
{
    // A xorshift generator never leaves zero, so the low bit is set to keep the seed non-zero.
    mSeed = (gNextSeed += 0x9E3779B9u) | 1u;
    mParticles.reserve(static_cast<size_t>(std::max(MaxParticles, 0)));
    if (PlayOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

float ParticleSystem::Random01()
{
    mSeed ^= mSeed << 13;
    mSeed ^= mSeed >> 17;
    mSeed ^= mSeed << 5;
    return static_cast<float>(mSeed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

glm::vec3 ParticleSystem::RandomDirection()
{
    const glm::vec3 axis = glm::length(Direction) > 1e-6f ? glm::normalize(Direction) : glm::vec3(0, 1, 0);
    // Uniform on the spherical cap of half-angle SpreadAngle about the axis.
    const float maxAngle = glm::radians(std::clamp(SpreadAngle, 0.0f, 180.0f));
    // Equal steps in cosine cover equal areas of a sphere. At 90 degrees cosTheta runs from 1 to
    // 0, half a sphere; at 0 it stays 1, the axis itself.
    const float cosTheta = 1.0f - Random01() * (1.0f - std::cos(maxAngle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * std::numbers::pi_v<float> * Random01();
    const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleSystem::Play()
{
    if (mPlaying) return;
    mPlaying = true;
    mCycleTime = 0.0f;
    mEmitCarry = 0.0f;
    Emit(Burst);
}

void ParticleSystem::Stop(bool clear)
{
    mPlaying = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { mParticles.clear(); }

void ParticleSystem::Emit(int count)
{
    if (count <= 0) return;
    if (mParticles.capacity() < static_cast<size_t>(std::max(MaxParticles, 0)))
        mParticles.reserve(static_cast<size_t>(MaxParticles));   // once, when the settings came after Awake
    const Transform& t = GetTransform();
    const glm::mat4 world = t.LocalToWorldMatrix();
    // Particles beyond MaxParticles are dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < MaxParticles; ++i) {
        Particle p;
        // The cube root spreads starts evenly by volume: a draw of 0.125 lands at half the radius.
        glm::vec3 offset = ShapeRadius > 0.0f ? RandomDirection() * (ShapeRadius * std::cbrt(Random01())) : glm::vec3(0.0f);
        glm::vec3 direction = RandomDirection();
        const float speed = StartSpeed * (1.0f + SpeedSpread * (2.0f * Random01() - 1.0f));
        if (WorldSpace) {
            p.position = glm::vec3(world * glm::vec4(offset, 1.0f));
            // A w of 0 leaves out the object's position, and normalising keeps its scale out of
            // the speed.
            p.velocity = glm::normalize(glm::vec3(world * glm::vec4(direction, 0.0f))) * speed;
        } else {
            p.position = offset;
            p.velocity = direction * speed;
        }
        p.color = StartColor;
        p.startSize = StartSize;
        p.size = StartSize;
        // Keeps the division by lifetime in Shade finite.
        p.lifetime = std::max(StartLifetime, 1e-3f);
        mParticles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f) return;
    for (Particle& p : mParticles) {
        p.age += dt;
        p.velocity += Gravity * dt;
        // Without the floor at zero a long step would reverse the velocity.
        if (Drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - Drag * dt);
        p.position += p.velocity * dt;
        Shade(p);
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!mPlaying) return;
    mCycleTime += dt;
    mEmitCarry += RateOverTime * dt;
    // Fractions carry over: 10 per second at dt 0.016 adds 0.16 a step, so the seventh step
    // reaches 1.12, emits one and keeps 0.12.
    const int due = static_cast<int>(mEmitCarry);
    mEmitCarry -= static_cast<float>(due);
    Emit(due);
    if (mCycleTime >= Duration) {
        if (Looping) {
            // Subtracting keeps the overshoot for the next cycle.
            mCycleTime -= Duration;
            Emit(Burst);
        } else {
            mPlaying = false;
        }
    }
}

void ParticleSystem::SetParticles(std::span<const Particle> particles)
{
    const size_t count = std::min(particles.size(), static_cast<size_t>(std::max(MaxParticles, 0)));
    // The span must not view mParticles itself, because assign overwrites that storage.
    mParticles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
    for (Particle& p : mParticles) Shade(p);
}

void ParticleSystem::Shade(Particle& p) const
{
    const float k = std::min(p.age / p.lifetime, 1.0f);
    // A startSize of 0.15 with EndSizeScale 0 gives 0.075 at half a life.
    p.size = p.startSize * (1.0f + (EndSizeScale - 1.0f) * k);
    p.color = {StartColor.r + (EndColor.r - StartColor.r) * k, StartColor.g + (EndColor.g - StartColor.g) * k,
               StartColor.b + (EndColor.b - StartColor.b) * k, StartColor.a + (EndColor.a - StartColor.a) * k};
}
