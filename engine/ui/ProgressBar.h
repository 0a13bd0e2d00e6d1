// ProgressBar — a value between a minimum and a maximum that drives a fill image: stretched from the left edge
// (keeps a pill fill's round ends) or cut by the image's fill amount (radial cool-downs).
#pragma once
#include <cstdint>
#include "engine/Component.h"

class Image;

class ProgressBar : public Component {
public:
    enum class MODE : int32_t { STRETCH, FILL_AMOUNT };

    // Scene fields.
    Image* Fill = nullptr;
    MODE Mode = MODE::STRETCH;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;

    void SetValue(float value);                // clamped to the range
    float GetValue() const { return mValue; }
    float GetNormalized() const;

    void OnEnable() override { Apply(); }

private:
    void Apply();

    float mValue = 0.0f;
};
