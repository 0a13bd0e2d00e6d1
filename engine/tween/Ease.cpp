/*
 * Maps linear tween progress to an eased fraction with closed-form curves. Progress at or past
 * either end is pinned first, so the formulas handle only what lies between, and the bounce shape
 * goes to a piecewise helper. Nothing is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;

float OutBounce(float t)
{
    // N is D squared, so the first parabola reaches 1 at t = 1 / D; each later arc is the same
    // parabola re-centred and raised, dipping to 0.75, 0.9375 and 0.984375.
    constexpr float N = 7.5625f, D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) { t -= 1.5f / D; return N * t * t + 0.75f; }
    if (t < 2.5f / D) { t -= 2.25f / D; return N * t * t + 0.9375f; }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

} // namespace

float EaseValue(Ease ease, float t)
{
    if (t <= 0.0f) return 0.0f;
    // Needed for an exact landing: the elastic formula alone gives about 1.0005 at t = 1.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::LINEAR: return t;
    case Ease::IN_SINE: return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OUT_SINE: return std::sin(t * PI * 0.5f);
    case Ease::IN_OUT_SINE: return -0.5f * (std::cos(PI * t) - 1.0f);
    case Ease::IN_QUAD: return t * t;
    case Ease::OUT_QUAD: return t * (2.0f - t);
    case Ease::IN_OUT_QUAD: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::IN_CUBIC: return t * t * t;
    case Ease::OUT_CUBIC: { const float u = t - 1.0f; return u * u * u + 1.0f; }
    case Ease::IN_OUT_CUBIC: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::IN_BACK: return t * t * ((BACK + 1.0f) * t - BACK);
    case Ease::OUT_BACK: { const float u = t - 1.0f; return u * u * ((BACK + 1.0f) * u + BACK) + 1.0f; }
    case Ease::IN_OUT_BACK: {
        constexpr float S = BACK * 1.525f;
        if (t < 0.5f) { const float u = 2.0f * t; return 0.5f * (u * u * ((S + 1.0f) * u - S)); }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((S + 1.0f) * u + S) + 2.0f);
    }
    case Ease::OUT_ELASTIC: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::OUT_BOUNCE: return OutBounce(t);
    }
    // Reached only by a value with no case above, which then moves linearly.
    return t;
}
