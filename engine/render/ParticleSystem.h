// ParticleSystem — simulated particles as plain data (position, velocity, colour, size, life) for the app to
// draw as small quads. Emits a burst when played and then at a rate while its cycle runs; the buffer holds at
// most MaxParticles and is made once, so playing and simulating allocate nothing.
#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/Component.h"

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};        // world space, or the object's space when not WorldSpace
        glm::vec3 velocity{0.0f};
        Color color = Color::White();
        float startSize = 0.1f;          // its size at birth; size follows it by the size-over-life curve
        float size = 0.1f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // Settings (scene data).
    float Duration = 1.0f;               // seconds of one emission cycle
    bool Looping = false;
    bool PlayOnAwake = false;
    int MaxParticles = 64;
    int Burst = 0;                       // particles emitted at the start of each cycle
    float RateOverTime = 0.0f;           // particles per second during a cycle
    float StartLifetime = 1.0f;
    float StartSpeed = 2.0f;
    float SpeedSpread = 0.5f;            // speeds vary by ± this fraction
    float StartSize = 0.15f;
    float EndSizeScale = 0.0f;           // size at the end of a life, as a multiple of its start size (linear)
    Color StartColor = Color::White();
    Color EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 Direction{0.0f, 1.0f, 0.0f};  // in the object's space
    float SpreadAngle = 180.0f;          // degrees around Direction; 180 sprays every way
    float ShapeRadius = 0.0f;            // particles start within this sphere
    glm::vec3 Gravity{0.0f};             // world units per second squared
    float Drag = 0.0f;                   // fraction of speed lost per second
    bool WorldSpace = true;              // particles stay behind when the object moves

    void Awake() override;
    void Update() override;

    void Play();                         // starts a cycle unless one is running
    void Stop(bool clear = false);       // no more emission; live particles fade out unless cleared
    void Emit(int count);
    void Clear();
    bool IsPlaying() const { return mPlaying; }
    bool IsAlive() const { return mPlaying || !mParticles.empty(); }
    void Simulate(float dt);             // advances by dt (Update uses the scaled frame time)

    std::span<const Particle> GetParticles() const { return mParticles; }
    std::span<Particle> GetParticles() { return mParticles; }       // an effect may rescale startSize
    // Replaces the live particles with `particles` (at most MaxParticles of them): an effect writes back a copy
    // it read earlier. Size and colour are worked out again from each one's age and start size, so a changed
    // start size shows this frame. Within MaxParticles nothing is allocated.
    void SetParticles(std::span<const Particle> particles);
    size_t GetParticleCount() const { return mParticles.size(); }

private:
    float Random01();
    void Shade(Particle& p) const;       // size and colour from age, start size and the system's curves
    glm::vec3 RandomDirection();

    std::vector<Particle> mParticles;
    bool mPlaying = false;
    float mCycleTime = 0.0f;
    float mEmitCarry = 0.0f;
    uint32_t mSeed = 0;
};
