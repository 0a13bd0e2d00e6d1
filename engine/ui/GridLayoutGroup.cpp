/*
 * Places children in equal cells, row by row, and returns the height that the rows and padding
 * need.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

int GridLayoutGroup::ColumnsFor(float width) const
{
    if (Columns > 0) return Columns;
    const float inner = width - Pad.left - Pad.right;
    // A row of n cells has n - 1 gaps, so one gap is added before dividing: inner width 650, cells
    // 200 and spacing 20 give 670 / 220, so 3 columns.
    return std::max(1, static_cast<int>(std::floor((inner + Spacing.x) / std::max(CellSize.x + Spacing.x, 1.0f))));
}

float GridLayoutGroup::PlaceChildren(RectTransform& self, float width)
{
    const int columns = ColumnsFor(width);
    const float rowWidth = static_cast<float>(columns) * CellSize.x + static_cast<float>(columns - 1) * Spacing.x;
    const float left = Pad.left + (width - Pad.left - Pad.right - rowWidth) * 0.5f;
    int index = 0;
    for (Transform* t : self.GetTransform().GetChildren()) {
        GameObject& child = t->GetGameObject();
        RectTransform* rect = child.GetComponent<RectTransform>();
        // Skipped children do not advance the index, so they leave no empty cell.
        if (!rect || !child.IsActiveSelf() || child.IsDestroyed()) continue;
        const int column = index % columns, row = index / columns;
        rect->AnchorMin = rect->AnchorMax = {0.0f, 1.0f};
        rect->SizeDelta = CellSize;
        const float x = left + static_cast<float>(column) * (CellSize.x + Spacing.x);
        const float y = Pad.top + static_cast<float>(row) * (CellSize.y + Spacing.y);
        // Measured from the parent's top left with y up, so lower rows are more negative.
        rect->SetAnchoredPosition({x + CellSize.x * rect->Pivot.x, -y - CellSize.y * (1.0f - rect->Pivot.y)});
        ++index;
    }
    // Rounds up: 7 children in 3 columns make 3 rows.
    const int rows = (index + columns - 1) / columns;
    const float used = rows > 0 ? static_cast<float>(rows) * CellSize.y + static_cast<float>(rows - 1) * Spacing.y : 0.0f;
    return Pad.top + used + Pad.bottom;
}
