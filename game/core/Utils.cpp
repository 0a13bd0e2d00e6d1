/*
 * Gives plain arithmetic helpers that keep no state between calls and answer bad input with a
 * fixed value rather than an error. The Bezier overloads fill in the missing end indices and meet
 * in one range check before the recursion starts. The colour parser and the screen-to-world helper
 * stand alone.
 */
#include "game/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include "engine/Camera.h"
#include "engine/Transform.h"

namespace {

float BezierRange(float t, std::span<const float> array, int i1, int i2)
{
    const int n = i2 - i1 + 1;
    if (n >= 3)
        return (1.0f - t) * BezierRange(t, array, i1, i2 - 1) + t * BezierRange(t, array, i1 + 1, i2);
    if (n == 2) return (1.0f - t) * array[i1] + t * array[i2];
    if (n == 1) return array[i1];
    return 0.0f;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

float Utils::MoveToTarget(float value, float valueTarget, float speed, float dt)
{
    // A negative dt would still step away from the target; only the sign of speed is dropped.
    const float step = std::fabs(speed) * dt;
    if (value < valueTarget) return std::min(value + step, valueTarget);
    if (value > valueTarget) return std::max(value - step, valueTarget);
    return value;
}

float Utils::Bezier(float t, std::span<const float> array, int i1, int i2)
{
    if (i2 < i1) return 0.0f;
    // Checked once here rather than in the recursion: the helper then only ever reads inside the array.
    if (i1 < 0 || static_cast<std::size_t>(i2) >= array.size()) return 0.0f;
    return BezierRange(t, array, i1, i2);
}

float Utils::Bezier(float t, std::span<const float> array, int i1)
{
    return Bezier(t, array, i1, static_cast<int>(array.size()) - 1);
}

float Utils::Bezier(float t, std::span<const float> array)
{
    // An empty array makes the last index -1, which the i2 < i1 test turns into 0.
    return Bezier(t, array, 0, static_cast<int>(array.size()) - 1);
}

Color Utils::HexToColor(std::string_view hex)
{
    if (hex.empty() || hex.front() != '#') return {};
    const std::string_view digits = hex.substr(1);
    const std::size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) return {};

    const bool isShort = count <= 4;
    const std::size_t channels = isShort ? count : count / 2;
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < channels; ++i) {
        // A short form uses its one digit as both halves: "#F80" reads as FF, 88, 00, so green is
        // 136 / 255, about 0.53.
        const int high = HexDigit(digits[isShort ? i : 2 * i]);
        const int low = HexDigit(digits[isShort ? i : 2 * i + 1]);
        if (high < 0 || low < 0) return {};
        values[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {values[0], values[1], values[2], values[3]};
}

float Utils::GetXByInputPosition(const Transform& transform, glm::vec2 inputPosition)
{
    const Camera* camera = Camera::Main();
    if (!camera) return 0.0f;
    const Ray ray = camera->ScreenPointToRay(inputPosition);
    if (std::fabs(ray.direction.z) < 1e-9f) return ray.origin.x;
    // Solves origin.z + t * direction.z = plane z. The test above keeps the divisor away from
    // zero; t may be negative when the plane lies behind the ray's origin.
    const float t = (transform.Position().z - ray.origin.z) / ray.direction.z;
    return ray.origin.x + ray.direction.x * t;
}
