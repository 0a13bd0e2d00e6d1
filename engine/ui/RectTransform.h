// RectTransform — where a UI node sits in its parent's rectangle: anchors (min, max), pivot, size delta and
// anchored position, on the canvas's reference units (origin bottom left, y up). The anchored position, scale and
// rotation are the object's Transform local position, scale and rotation, so the tween engine's move, punch and
// shake work on UI nodes unchanged. The canvas resolves every node once per layout pass.
#pragma once
#include <glm/glm.hpp>
#include "engine/Component.h"

// An axis-aligned rectangle.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool Overlaps(const UiRect& o) const { return !Intersect(o).IsEmpty(); }
};

class RectTransform : public Component {
public:
    // Scene fields.
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 SizeDelta{100.0f};

    glm::vec2 GetAnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);           // keeps the Transform's z
    float GetRotation() const;                               // degrees, counter-clockwise about the screen axis
    void SetRotation(float degrees);
    glm::vec2 GetScale() const;

    // Placement shorthands for building screens in code.
    void SetAnchors(glm::vec2 min, glm::vec2 max) { AnchorMin = min; AnchorMax = max; }
    void Stretch(float inset = 0.0f);                        // fill the parent, `inset` units in from each edge
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});  // fixed size at one anchor
    // The size delta that gives `size` under the current anchors, against the parent of the last layout.
    void SetSize(glm::vec2 size);
    void SetHeight(float height);

    // A multiplier on the scale for press feedback, separate from the Transform scale that tweens own.
    void SetFeedbackScale(float scale) { mFeedbackScale = scale; }
    float GetFeedbackScale() const { return mFeedbackScale; }

    // [SECTION] Results of the last layout pass
    // The node's rectangle relative to its pivot, in its own (unscaled) units.
    const UiRect& GetRect() const { return mRect; }
    glm::vec2 GetSize() const { return mRect.Size(); }
    // Own units to canvas units (an affine 2D matrix).
    const glm::mat3& GetWorldMatrix() const { return mWorld; }
    glm::vec2 LocalToCanvas(glm::vec2 local) const;
    glm::vec2 CanvasToLocal(glm::vec2 canvas) const;
    bool IsInvertible() const { return mInvertible; }  // false while scaled to nothing
    // The axis-aligned bounds of the rectangle in canvas units.
    UiRect GetCanvasBounds() const;

    // Resolves against the parent's rectangle and world matrix (the canvas calls this).
    void Resolve(const UiRect& parentRect, const glm::mat3& parentWorld);

private:
    UiRect mRect;
    glm::mat3 mWorld{1.0f};
    glm::mat3 mInverse{1.0f};
    glm::vec2 mParentSize{0.0f};
    glm::vec2 mParentMin{0.0f};
    glm::mat3 mParentWorld{1.0f};
    float mFeedbackScale = 1.0f;
    bool mInvertible = true;
};
