// LayoutGroup — places a node's active children each layout pass (padding, spacing, cells), and can fit the
// node's own height to them, which is how a scroll view's content learns its size.
#pragma once
#include <glm/glm.hpp>
#include "engine/Component.h"

class RectTransform;

class LayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    };

    // Scene fields.
    Padding Pad;
    bool FitHeight = false;          // the node's height becomes that of its children plus padding

    // Sets the children's anchors (top left), positions and sizes; answers the height they take.
    void Arrange(RectTransform& self);

protected:
    virtual float PlaceChildren(RectTransform& self, float width) = 0;
};
