// Spinner — a waiting wheel: a ring of dots fading round the circle, turned clockwise a few degrees every frame
// (frames, not seconds, so it turns in a paused game too).
#pragma once
#include <glm/glm.hpp>
#include "engine/Color.h"
#include "engine/Component.h"

class RectTransform;
class Transform;

class Spinner : public Component {
public:
    static constexpr int DOTS = 10;

    // Scene fields.
    float DegreesPerFrame = 5.0f;
    bool Turning = true;               // off when its owner turns it

    // The wheel's node under `parent`, `size` units across, with its Spinner; white dots suit a dark ground.
    static Spinner* Build(Transform& parent, glm::vec2 anchor, float size, glm::vec2 position,
                          const Color& color = Color::White());
    void Turn();                       // one frame's turn
    void Update() override;
};
