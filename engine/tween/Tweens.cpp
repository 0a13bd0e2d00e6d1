/*
 * Creates tweens from a pool, steps them each frame and stops them on request. Make puts a record
 * in the active list; Step, Finish or Clear marks it dead, and Compact later returns it to the
 * free list. The gap matters because setters and completions may call back into this class while a
 * loop walks the list, so compaction waits until the stepping counter is zero. The shared pool has
 * no lock, so calls belong on one thread.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "engine/FrameDriver.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"

namespace {

// store owns the records; free and active only point into it. A dead record stays in active until
// Compact moves it, so lookups in active must test mAlive.
struct Pool {
    std::vector<std::unique_ptr<Tween>> store;   // every record ever made; addresses never move
    std::vector<Tween*> free;
    std::vector<Tween*> active;                  // in creation order, so completions run in a stable order
    // Ids only count up, so an id kept after its tween ended matches no later one; 0 is never
    // handed out.
    TweenId nextId = 1;
    // A depth rather than a flag: a completion run by Step may call Kill, and that inner call must
    // not let Compact run.
    int stepping = 0;
    bool dirty = false;
};

// Never destroyed: renderers and links that outlive main's scope still kill their tweens on the way out.
Pool& GetPool()
{
    static Pool* pool = new Pool;
    return *pool;
}

// A private generator: shakes are visual, so they never take draws from the game's Random.
uint32_t NextRandom()
{
    // Xorshift never leaves zero, so the seed must not be zero; being fixed, it gives the same
    // sequence every run.
    static uint32_t state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float RandomRange(float low, float high)
{
    return low + (high - low) * static_cast<float>(NextRandom() & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

glm::vec3 RandomUnit()
{
    // Points outside the unit sphere are thrown away, since keeping the cube's corners would
    // favour diagonal directions. Roughly half the draws pass, so the fixed fallback is needed in
    // about 0.3% of calls.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 v{RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f)};
        const float length = glm::length(v);
        if (length > 0.05f && length <= 1.0f) return v / length;
    }
    return {1.0f, 0.0f, 0.0f};
}

// Turns `v` by `degrees` about an axis perpendicular to it.
glm::vec3 TurnAway(const glm::vec3& v, float degrees)
{
    glm::vec3 axis = glm::cross(v, RandomUnit());
    // A random vector nearly parallel to v gives no usable axis, so the y axis is tried; if v lies
    // along that too, x is perpendicular to it.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(v, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
    axis = glm::normalize(axis);
    const float a = glm::radians(degrees);
    // Rodrigues, with axis ⟂ v.
    return v * std::cos(a) + glm::cross(axis, v) * std::sin(a);
}

// Ten per second for 0.5 s gives 5. The minimum of 2 leaves one moving point before the final zero
// and keeps the callers' division by n - 1 valid; 10 s would give 100 and is cut to 64.
int Waypoints(int vibrato, float duration)
{
    const int n = static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 1)) * duration));
    return std::clamp(n, 2, Tween::MAX_POINTS);
}

} // namespace

// [SECTION] Making

Tween& Tweens::Make(Tween::KIND kind, float duration)
{
    Pool& pool = GetPool();
    Tween* tween = nullptr;
    if (!pool.free.empty()) {
        tween = pool.free.back();
        pool.free.pop_back();
    } else {
        pool.store.push_back(std::make_unique<Tween>());
        tween = pool.store.back().get();
        pool.free.reserve(pool.store.size());   // every record can be free at once without growing later
        pool.active.reserve(pool.store.size());
    }
    tween->Prepare(pool.nextId++, kind, duration);
    pool.active.push_back(tween);
    return *tween;
}

// The position is read when the tween begins, so a delayed move starts from wherever the transform
// is by then. With the transform as target, one kill stops its moves, shakes and punches together.
Tween& Tweens::Move(Transform& transform, const glm::vec3& end, float duration)
{
    Transform* t = &transform;
    return To([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, end, duration)
        .SetTarget(t)
        .SetLink(t->GetGameObject());
}

Tween& Tweens::MoveLocal(Transform& transform, const glm::vec3& end, float duration)
{
    Transform* t = &transform;
    return To([t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, duration)
        .SetTarget(t)
        .SetLink(t->GetGameObject());
}

// Only the target is set, no link: the callables hold a raw pointer, so the tween must be killed
// by target, or linked by the caller, before the material goes.
Tween& Tweens::MaterialColor(Material& material, std::string_view property, const Color& end, float duration)
{
    Material* m = &material;
    const int index = m->PropertyIndex(property, true);
    return To([m, index] { return m->GetColor(index); }, [m, index](const Color& c) { m->SetColor(index, c); }, end,
              duration)
        .SetTarget(m);
}

Tween& Tweens::MaterialVector(Material& material, std::string_view property, const glm::vec4& end, float duration)
{
    Material* m = &material;
    if (!m->HasProperty(property)) m->SetVector(property, glm::vec4(0.0f));
    const int index = m->PropertyIndex(property);
    return To([m, index] { return m->GetVector(index); }, [m, index](const glm::vec4& v) { m->SetVector(index, v); },
              end, duration)
        .SetTarget(m);
}

Tween& Tweens::Volume(AudioSource& source, float end, float duration)
{
    AudioSource* s = &source;
    return To([s] { return s->GetVolume(); }, [s](float v) { s->SetVolume(v); }, end, duration)
        .SetTarget(s)
        .SetLink(s->GetGameObject());
}

Tween& Tweens::Shake(Transform& transform, Tween::CHANNEL channel, float duration, const glm::vec3& strength,
                     int vibrato, float randomness, bool snapping, bool fadeOut)
{
    Tween& t = Make(Tween::KIND::SHAKE, duration);
    t.mTransform = &transform;
    t.mChannel = channel;
    t.mSnapping = snapping;
    t.SetTarget(&transform).SetLink(transform.GetGameObject());
    const int n = Waypoints(vibrato, duration);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    glm::vec3 direction = RandomUnit();
    for (int i = 0; i < n - 1; ++i) {
        // With n = 5 and fading, reach runs 1, 0.75, 0.5, 0.25, then the closing zero. Strength
        // scales each axis by itself, so (1, 0, 0) shakes along x only.
        const float reach = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
        t.mPoints[static_cast<size_t>(i)] = direction * strength * reach;
        // Reversing before turning makes successive points swing across the start; randomness 0
        // keeps them on one line.
        direction = TurnAway(-direction, RandomRange(-randomness, randomness));
    }
    t.mPoints[static_cast<size_t>(n - 1)] = glm::vec3(0.0f);
    t.mPointCount = n;
    return t;
}

Tween& Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut)
{
    return Shake(transform, Tween::CHANNEL::POSITION, duration, glm::vec3(strength), vibrato, randomness, snapping,
                 fadeOut);
}

Tween& Tweens::ShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut)
{
    return Shake(transform, Tween::CHANNEL::ROTATION, duration, glm::vec3(strength), vibrato, randomness, false,
                 fadeOut);
}

Tween& Tweens::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut)
{
    return Shake(transform, Tween::CHANNEL::SCALE, duration, glm::vec3(strength), vibrato, randomness, false, fadeOut);
}

Tween& Tweens::Punch(Transform& transform, Tween::CHANNEL channel, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity, bool snapping)
{
    Tween& t = Make(Tween::KIND::PUNCH, duration);
    t.mTransform = &transform;
    t.mChannel = channel;
    t.mSnapping = snapping;
    t.SetTarget(&transform).SetLink(transform.GetGameObject());
    const int n = Waypoints(vibrato, duration);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    for (int i = 0; i < n - 1; ++i) {
        const float reach = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
        // With n = 5 and elasticity 0.5 the factors are 1, -0.375, 0.5, -0.125 and 0; odd points
        // are the swings back past the start.
        const float side = (i % 2 == 0) ? 1.0f : -elasticity;
        t.mPoints[static_cast<size_t>(i)] = punch * reach * side;
    }
    t.mPoints[static_cast<size_t>(n - 1)] = glm::vec3(0.0f);
    t.mPointCount = n;
    return t;
}

// [SECTION] Stopping

void Tweens::Finish(Tween& tween, bool complete)
{
    if (!tween.mAlive) return;
    // Cleared before any callback, so a setter or completion that kills this same tween returns at
    // the check above instead of finishing it twice.
    tween.mAlive = false;
    GetPool().dirty = true;
    if (complete) {
        // A tween still in its delay has not captured its start, which a shake or punch needs to
        // return to.
        if (!tween.mStarted) tween.Begin();
        tween.Apply(1.0f);
    }
    // The record stays out of the free list until compaction, so a completion may start new tweens safely.
    if (complete && tween.mOnComplete) tween.mOnComplete();
}

int Tweens::Kill(const void* target, bool complete)
{
    // Null is what a tween without a target holds, so matching it would stop all of those.
    if (!target) return 0;
    Pool& pool = GetPool();
    int killed = 0;
    ++pool.stepping;
    // By index with the size read anew: a completion may start tweens, which can move the vector's
    // storage and invalidate iterators.
    for (size_t i = 0; i < pool.active.size(); ++i)
        if (Tween* t = pool.active[i]; t->mAlive && t->mTarget == target) {
            Finish(*t, complete);
            ++killed;
        }
    --pool.stepping;
    Compact();
    return killed;
}

bool Tweens::Kill(TweenId id, bool complete)
{
    Pool& pool = GetPool();
    for (Tween* t : pool.active)
        if (t->mAlive && t->mId == id) {
            // The completion may grow active and invalidate the loop's iterator, so this branch
            // returns without advancing it.
            ++pool.stepping;
            Finish(*t, complete);
            --pool.stepping;
            Compact();
            return true;
        }
    return false;
}

bool Tweens::IsTweening(const void* target)
{
    for (const Tween* t : GetPool().active)
        if (t->mAlive && t->mTarget == target) return true;
    return false;
}

bool Tweens::IsPlaying(TweenId id)
{
    for (const Tween* t : GetPool().active)
        if (t->mAlive && t->mId == id) return true;
    return false;
}

size_t Tweens::Count()
{
    size_t n = 0;
    for (const Tween* t : GetPool().active) n += t->mAlive ? 1 : 0;
    return n;
}

size_t Tweens::PoolSize() { return GetPool().store.size(); }

void Tweens::KillLinked(const GameObject* object)
{
    Pool& pool = GetPool();
    // Nothing is completed, so no completion runs and the list cannot grow under this loop.
    for (Tween* t : pool.active)
        if (t->mAlive && t->mLink == object) Finish(*t, false);
    Compact();
}

void Tweens::Clear()
{
    Pool& pool = GetPool();
    for (Tween* t : pool.active) t->mAlive = false;
    pool.dirty = true;
    Compact();
}

// [SECTION] Frame

void Tweens::Install(FrameDriver& driver)
{
    driver.AddAfterUpdateHook([] { Step(); });
}

void Tweens::Step() { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void Tweens::Step(float scaledDeltaTime, float unscaledDeltaTime)
{
    Pool& pool = GetPool();
    ++pool.stepping;
    // Tweens started by a completion during this step wait for the next one.
    const size_t count = pool.active.size();
    for (size_t i = 0; i < count; ++i) {
        // Stays valid through the callbacks: records are allocated singly, and none is recycled
        // while stepping is above zero.
        Tween* t = pool.active[i];
        if (!t->mAlive) continue;
        if (!t->Advance(t->mUnscaled ? unscaledDeltaTime : scaledDeltaTime)) continue;
        t->mAlive = false;
        pool.dirty = true;
        if (t->mOnComplete) t->mOnComplete();
    }
    --pool.stepping;
    Compact();
}

void Tweens::Compact()
{
    Pool& pool = GetPool();
    if (pool.stepping > 0 || !pool.dirty) return;
    pool.dirty = false;
    for (Tween* t : pool.active)
        if (!t->mAlive) {
            t->mOnComplete.Reset();     // releases whatever the callables captured
            t->mRead.Reset();
            t->mWrite.Reset();
            pool.free.push_back(t);
        }
    // Keeps the survivors' order, on which the completion order rests.
    std::erase_if(pool.active, [](const Tween* t) { return !t->mAlive; });
}
