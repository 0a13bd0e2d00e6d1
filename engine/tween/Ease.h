// Ease — the shapes a tween can follow from its start (0) to its end (1).
#pragma once
#include <cstdint>

enum class Ease : int32_t {
    LINEAR,
    IN_SINE, OUT_SINE, IN_OUT_SINE,
    IN_QUAD, OUT_QUAD, IN_OUT_QUAD,
    IN_CUBIC, OUT_CUBIC, IN_OUT_CUBIC,
    IN_BACK, OUT_BACK, IN_OUT_BACK,
    OUT_ELASTIC, OUT_BOUNCE,
};

// Eased value of t in 0-1; 0 maps to 0 and 1 to 1 for every shape (back and elastic overshoot in between).
float EaseValue(Ease ease, float t);
