// Utils — stateless helpers shared by the runner world and the screens: approach a value, Bezier curves, colours.
#pragma once
#include <span>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/Color.h"

class Transform;

class Utils {
public:
    // Steps value towards valueTarget by |speed| * dt without passing it; the sign of speed is ignored.
    static float MoveToTarget(float value, float valueTarget, float speed, float dt);

    // The x at which the main camera's ray through the screen point (pixels, origin bottom left) meets the plane
    // z = world z of `transform`: the runner's steering target. 0 when there is no camera; a ray parallel to the
    // plane never meets it and answers its origin's x, so the steering keeps a finite target.
    static float GetXByInputPosition(const Transform& transform, glm::vec2 inputPosition);

    // One-dimensional Bezier curve over the control values array[i1] ... array[i2], by recursive de Casteljau
    // (about 2^n steps: meant for a handful of values). t is not clamped, so values outside 0-1 extrapolate.
    // No control values (i2 < i1) gives 0, and so does a range that reaches outside the array.
    static float Bezier(float t, std::span<const float> array, int i1, int i2);
    static float Bezier(float t, std::span<const float> array, int i1);
    static float Bezier(float t, std::span<const float> array);

    // "#RRGGBB", "#RRGGBBAA" or the short forms "#RGB", "#RGBA", in either letter case; alpha is 1 when absent.
    // Any other text gives (0, 0, 0, 0).
    static Color HexToColor(std::string_view hex);
};
