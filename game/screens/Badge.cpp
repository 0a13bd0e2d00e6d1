/*
 * Builds a hidden red disc with a number in it and rewrites that number on request; SetBadge
 * changes only the text, so showing or hiding the badge is up to the caller.
 */
#include "game/screens/Badge.h"

#include <cstdio>
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenKit.h"

using namespace ScreenKit;

Badge* Badge::Build(Transform& parent)
{
    RectTransform* rect = Node(parent, "Badge", {1.0f, 1.0f}, {64, 64}, {-12, -12});
    Image* disc = rect->GetGameObject().AddComponent<Image>();
    disc->Shape = Image::SHAPE::CIRCLE;
    disc->SetColor(Hex(0xFF3B5C));
    disc->OutlineWidth = 5.0f;
    disc->OutlineColor = Color::White();
    disc->RaycastTarget = false;
    Badge* badge = rect->GetGameObject().AddComponent<Badge>();
    badge->BadgeNum = Label(rect->GetTransform(), "0", 36, Color::White());
    rect->GetGameObject().SetActive(false);
    return badge;
}

void Badge::SetBadge(int count)
{
    // The longest int, "-2147483648", needs 12 bytes with its terminator.
    std::snprintf(mBuffer, sizeof(mBuffer), "%d", count);
    if (BadgeNum) BadgeNum->SetText(mBuffer);
}
