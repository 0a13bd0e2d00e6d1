// GridLayoutGroup — lays the active children out in rows of equal cells from the top left, as many columns as
// fit the width (or a fixed count), the grid centred across the width.
#pragma once
#include <glm/glm.hpp>
#include "engine/ui/LayoutGroup.h"

class GridLayoutGroup : public LayoutGroup {
public:
    // Scene fields.
    glm::vec2 CellSize{200.0f, 200.0f};
    glm::vec2 Spacing{0.0f, 0.0f};
    int Columns = 0;                  // 0: as many as fit

    int ColumnsFor(float width) const;

protected:
    float PlaceChildren(RectTransform& self, float width) override;
};
