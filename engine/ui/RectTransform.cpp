/*
 * Turns anchors, pivot, size delta and the Transform's local values into a rectangle and a matrix
 * to canvas units. Setters change only the inputs; Resolve computes the results, and the size and
 * conversion methods read what it last stored. It also keeps the parent's rectangle and matrix,
 * which SetSize and SetHeight need to work backwards from a wanted size.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/Transform.h"

glm::vec2 RectTransform::GetAnchoredPosition() const { return glm::vec2(GetTransform().LocalPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position)
{
    const float z = GetTransform().LocalPosition().z;
    GetTransform().SetLocalPosition({position, z});
}

float RectTransform::GetRotation() const
{
    const glm::vec3 x = GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}

void RectTransform::SetRotation(float degrees) { GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees}); }

glm::vec2 RectTransform::GetScale() const { return glm::vec2(GetTransform().LocalScale()); }

void RectTransform::Stretch(float inset)
{
    AnchorMin = {0.0f, 0.0f};
    AnchorMax = {1.0f, 1.0f};
    // The inset counts on both sides: 20 units in a parent 1000 wide gives a delta of -40 and a
    // width of 960.
    SizeDelta = {-2.0f * inset, -2.0f * inset};
    SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    AnchorMin = AnchorMax = anchor;
    SizeDelta = size;
    SetAnchoredPosition(position);
}

// Changes only the delta, so GetSize answers the old size until the next Resolve. Before the first
// one the parent size is zero and the delta equals `size`.
void RectTransform::SetSize(glm::vec2 size) { SizeDelta = size - mParentSize * (AnchorMax - AnchorMin); }

void RectTransform::SetHeight(float height)
{
    // Undoes the size sum in Resolve: a height of 300 in a parent 800 high, anchored 0 to 1, needs
    // a delta of -500.
    SizeDelta.y = height - mParentSize.y * (AnchorMax.y - AnchorMin.y);
    Resolve({mParentMin, mParentMin + mParentSize}, mParentWorld);   // a fitted height is seen at once
}

glm::vec2 RectTransform::LocalToCanvas(glm::vec2 local) const { return glm::vec2(mWorld * glm::vec3(local, 1.0f)); }

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 canvas) const { return glm::vec2(mInverse * glm::vec3(canvas, 1.0f)); }

UiRect RectTransform::GetCanvasBounds() const
{
    // All four corners are needed, since a turned rectangle can have its extremes at any of them.
    const glm::vec2 corners[4] = {LocalToCanvas(mRect.min), LocalToCanvas({mRect.max.x, mRect.min.y}),
                                  LocalToCanvas(mRect.max), LocalToCanvas({mRect.min.x, mRect.max.y})};
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

void RectTransform::Resolve(const UiRect& parentRect, const glm::mat3& parentWorld)
{
    mParentMin = parentRect.min;
    mParentSize = parentRect.Size();
    mParentWorld = parentWorld;
    const glm::vec2 anchorLow = parentRect.min + mParentSize * AnchorMin;
    const glm::vec2 anchorHigh = parentRect.min + mParentSize * AnchorMax;
    // Never below zero: a delta more negative than the anchor span gives an empty rectangle, not
    // an inverted one.
    const glm::vec2 size = glm::max(anchorHigh - anchorLow + SizeDelta, glm::vec2(0.0f));
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * Pivot + GetAnchoredPosition();
    // The pivot is the local origin: a width of 960 with pivot 0.5 runs from -480 to 480.
    mRect = {-size * Pivot, size * (1.0f - Pivot)};

    // Turned about the screen axis only: the x axis of the rotation, seen from the front.
    const glm::vec3 axis = GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float len = std::hypot(axis.x, axis.y);
    // Dividing by the length makes a unit direction again if the node is also tilted out of the
    // plane; an axis pointing straight at the viewer counts as no turn.
    const float c = len > 1e-6f ? axis.x / len : 1.0f, s = len > 1e-6f ? axis.y / len : 0.0f;
    const glm::vec2 scale = GetScale() * mFeedbackScale;
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    local[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    local[2] = glm::vec3(pivotAt, 1.0f);
    mWorld = parentWorld * local;
    // A node scaled to nothing has no inverse: it can be hit nowhere.
    mInvertible = std::abs(glm::determinant(mWorld)) > 1e-12f;
    mInverse = mInvertible ? glm::inverse(mWorld) : glm::mat3(1.0f);
}
