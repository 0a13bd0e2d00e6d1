// Image — a sprite or a built-in shape (rounded rectangle, circle, nine-slice frame) filling the node's rectangle,
// with an optional vertical gradient, inner outline and soft drop shadow, and a fill amount for progress bars
// and cool-downs.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

class Image : public Graphic {
public:
    enum class SHAPE : int32_t { RECT, ROUNDED_RECT, CIRCLE, SPRITE, NINE_SLICE };
    using FILL = UiDrawCommand::FILL;

    struct Shadow {
        Color color{0.0f, 0.0f, 0.0f, 0.0f};   // alpha 0: no shadow
        glm::vec2 offset{0.0f, -10.0f};        // canvas units
        float softness = 24.0f;                // blur radius, canvas units
        float spread = 0.0f;                   // grows the shadow's shape
    };

    // Scene fields.
    SHAPE Shape = SHAPE::RECT;
    float CornerRadius = 0.0f;                 // canvas units; more than half the short side makes a pill
    int Sprite = -1;                           // SPRITE, NINE_SLICE: the app's sprite id
    glm::vec4 SliceBorder{0.0f};               // NINE_SLICE: left, bottom, right, top, canvas units
    bool HasGradient = false;
    Color GradientBottom = Color::White();     // the colour at the bottom edge; the colour is the top's
    float OutlineWidth = 0.0f;                 // canvas units
    Color OutlineColor = Color::White();
    Shadow DropShadow;
    FILL Fill = FILL::NONE;
    float FillAmount = 1.0f;                   // 0..1
    bool FillReverse = false;

    void SetFillAmount(float amount) { FillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

    void Emit(const RectTransform& rect, float alpha, float scale, UiDrawList& out) const override;
};
