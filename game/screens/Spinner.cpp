/*
 * Builds a ring of circles that shrink and fade along the ring under one wheel node, then turns
 * that node by a fixed angle per call, so the dots themselves need no updating.
 */
#include "game/screens/Spinner.h"

#include <cmath>
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenKit.h"

Spinner* Spinner::Build(Transform& parent, glm::vec2 anchor, float size, glm::vec2 position, const Color& color)
{
    RectTransform* wheel = ScreenKit::Node(parent, "LoadingIcon", anchor, {size, size}, position);
    // The ring's radius stops half a dot short of the edge, so no dot sticks out: size 100 gives
    // dots 20 across at radius 40.
    const float dot = size * 0.2f;
    const float radius = (size - dot) * 0.5f;
    for (int i = 0; i < DOTS; ++i) {
        // Dot 0 leads at the top; the tail fades anticlockwise behind it, so the wheel reads as turning clockwise.
        const float angle = glm::radians(90.0f + 360.0f * static_cast<float>(i) / DOTS);
        const float scale = 1.0f - 0.05f * static_cast<float>(i);
        RectTransform* node = ScreenKit::Node(wheel->GetGameObject().GetTransform(), "Dot", {0.5f, 0.5f}, {dot * scale, dot * scale},
                                              {radius * std::cos(angle), radius * std::sin(angle)});
        Image* image = node->GetGameObject().AddComponent<Image>();
        image->Shape = Image::SHAPE::CIRCLE;
        // The last dot, i = 9, keeps 0.235 of the alpha.
        image->SetColor({color.r, color.g, color.b, color.a * (1.0f - 0.085f * static_cast<float>(i))});
        image->RaycastTarget = false;
    }
    return wheel->GetGameObject().AddComponent<Spinner>();
}

void Spinner::Turn()
{
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    // The remainder keeps the angle within one turn, so it cannot grow and lose precision.
    if (rect) rect->SetRotation(std::fmod(rect->GetRotation() - DegreesPerFrame, 360.0f));
}

void Spinner::Update()
{
    if (Turning) Turn();
}
