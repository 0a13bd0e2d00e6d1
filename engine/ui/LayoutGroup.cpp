/*
 * Places the children at the node's current width, then fits its height if asked.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

void LayoutGroup::Arrange(RectTransform& self)
{
    const float height = PlaceChildren(self, self.GetSize().x);
    if (FitHeight && height != self.GetSize().y) self.SetHeight(height);
}
