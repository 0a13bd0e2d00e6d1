// Tweens — makes, steps and stops tweens. Records are pooled: once the pool has grown to the most tweens ever
// running at once, starting, running and finishing tweens allocates nothing.
//
// Stepped once per frame after the routines (Install adds the frame driver hook): scaled frame time, so a paused
// game freezes its tweens, unless a tween is SetUnscaled.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/tween/Tween.h"

class AudioSource;
class FrameDriver;
class Material;

class Tweens {
public:
    // [SECTION] Values through a getter and a setter
    template <typename G, typename S> static Tween& To(G getter, S setter, float end, float duration)
    {
        Tween& t = Make(Tween::KIND::VALUE, duration);
        t.mRead.Set([getter]() mutable { return glm::vec4(static_cast<float>(getter()), 0.0f, 0.0f, 0.0f); });
        t.mWrite.Set([setter](const glm::vec4& v) mutable { setter(v.x); });
        t.mTo = glm::vec4(end, 0.0f, 0.0f, 0.0f);
        return t;
    }
    template <typename G, typename S> static Tween& To(G getter, S setter, const glm::vec3& end, float duration)
    {
        Tween& t = Make(Tween::KIND::VALUE, duration);
        t.mRead.Set([getter]() mutable { return glm::vec4(getter(), 0.0f); });
        t.mWrite.Set([setter](const glm::vec4& v) mutable { setter(glm::vec3(v)); });
        t.mTo = glm::vec4(end, 0.0f);
        return t;
    }
    template <typename G, typename S> static Tween& To(G getter, S setter, const glm::vec4& end, float duration)
    {
        Tween& t = Make(Tween::KIND::VALUE, duration);
        t.mRead.Set([getter]() mutable { return glm::vec4(getter()); });
        t.mWrite.Set([setter](const glm::vec4& v) mutable { setter(v); });
        t.mTo = end;
        return t;
    }
    template <typename G, typename S> static Tween& To(G getter, S setter, const Color& end, float duration)
    {
        Tween& t = Make(Tween::KIND::VALUE, duration);
        t.mRead.Set([getter]() mutable { const Color c = getter(); return glm::vec4(c.r, c.g, c.b, c.a); });
        t.mWrite.Set([setter](const glm::vec4& v) mutable { setter(Color{v.x, v.y, v.z, v.w}); });
        t.mTo = glm::vec4(end.r, end.g, end.b, end.a);
        return t;
    }

    // [SECTION] Ready-made targets (each sets its target and link)
    static Tween& Move(Transform& transform, const glm::vec3& end, float duration);        // world position
    static Tween& MoveLocal(Transform& transform, const glm::vec3& end, float duration);
    // A material's colour property; the target is the material.
    static Tween& MaterialColor(Material& material, std::string_view property, const Color& end, float duration);
    // A material's vector property (for example "_HSVAAdjust"); the target is the material.
    static Tween& MaterialVector(Material& material, std::string_view property, const glm::vec4& end, float duration);
    // An audio source's volume (a fade); the target is the source.
    static Tween& Volume(AudioSource& source, float end, float duration);

    // Shake: a random walk of `vibrato` waypoints per second, each turned up to `randomness` degrees away from the
    // reverse of the last, shrinking to nothing when fading out; ends where it began. Linear ease by default.
    static Tween& Shake(Transform& transform, Tween::CHANNEL channel, float duration, const glm::vec3& strength,
                        int vibrato = 10, float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween& ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                                float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween& ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                                float randomness = 90.0f, bool fadeOut = true);
    static Tween& ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
    // Punch: out along `punch`, then back and forth `vibrato` times per second with decreasing reach; elasticity
    // 0-1 says how far past the start it swings back (0: never). Ends where it began.
    static Tween& Punch(Transform& transform, Tween::CHANNEL channel, const glm::vec3& punch, float duration,
                        int vibrato = 10, float elasticity = 1.0f, bool snapping = false);

    // [SECTION] Stopping. Completing puts the value at its end and runs the completion.
    static int Kill(const void* target, bool complete = false);     // every tween of the target; answers how many
    static bool Kill(TweenId id, bool complete = false);
    static bool IsTweening(const void* target);
    static bool IsPlaying(TweenId id);
    static size_t Count();                // running tweens
    static size_t PoolSize();             // records ever made

    // [SECTION] Frame
    static void Install(FrameDriver& driver);
    static void Step();                                  // with this frame's scaled and unscaled times
    static void Step(float scaledDeltaTime, float unscaledDeltaTime);
    static void Clear();                                 // kills everything without completing (tests, shutdown)
    static void KillLinked(const GameObject* object);    // the object is going away

private:
    static Tween& Make(Tween::KIND kind, float duration);
    static void Finish(Tween& tween, bool complete);
    static void Compact();
};
