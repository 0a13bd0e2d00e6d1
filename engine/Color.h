// Color — a linear RGBA colour, each channel 0–1.
#pragma once

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    bool operator==(const Color&) const = default;
};
