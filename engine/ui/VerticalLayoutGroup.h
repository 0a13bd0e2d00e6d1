// VerticalLayoutGroup — stacks the active children from the top, each as tall as its own height, with spacing;
// children take the inner width unless ControlWidth is off, when they keep theirs and line up by ChildAlign.
#pragma once
#include <cstdint>
#include "engine/ui/LayoutGroup.h"

class VerticalLayoutGroup : public LayoutGroup {
public:
    enum class ALIGN : int32_t { LEFT, CENTER, RIGHT };

    // Scene fields.
    float Spacing = 0.0f;
    bool ControlWidth = true;
    ALIGN ChildAlign = ALIGN::CENTER;

protected:
    float PlaceChildren(RectTransform& self, float width) override;
};
