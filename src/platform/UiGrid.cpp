/*
 * Places the active child rects in equal cells, in child order, by rewriting their anchors, pivot,
 * size and position. The column count comes first because each row and column follows from it.
 * FitContent then derives the grid's height from the number placed and changes only vertical
 * values, not the width.
 */
#include "platform/UiGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"
#include "platform/UiCanvas.h"
#include "platform/UiRect.h"

namespace sq {

int UiGrid::ColumnCount() const {
    if (Columns > 0) return Columns;
    const UiRect* rect = GetComponent<UiRect>();
    const UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
    if (!rect || !canvas) return 1;
    // Dividing by the scale turns output pixels into the canvas units cells are measured in.
    const float width = rect->Rect().Size().x / std::max(canvas->Scale(), 1e-6f) - Padding.x;
    const float pitch = CellSize.x + Spacing.x;
    // n cells need only n - 1 gaps, so one gap is added to the width: 430 with cells of 100 and
    // gaps of 10 gives 440 / 110 = 4, while 429 gives 3.
    return std::max(1, pitch > 0 ? static_cast<int>(std::floor((width + Spacing.x) / pitch)) : 1);
}

void UiGrid::Arrange() {
    UiRect* self = GetComponent<UiRect>();
    if (!self) return;
    const int columns = ColumnCount();
    int placed = 0;
    for (Object* child : GetObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        UiRect* r = child->GetComponent<UiRect>();
        if (!r) continue;
        // Skipped children use up no cell. With 3 columns, the sixth child placed (placed = 5)
        // gets row 1, column 2.
        const int row = placed / columns, column = placed % columns;
        // Cells hang from the top-left corner, reading left to right, then down.
        r->AnchorMin = r->AnchorMax = {0, 1};
        r->Pivot = {0, 1};
        r->Size = CellSize;
        r->Position = {Padding.x + static_cast<float>(column) * (CellSize.x + Spacing.x),
                       -Padding.y - static_cast<float>(row) * (CellSize.y + Spacing.y)};
        ++placed;
    }
    if (FitContent) {
        // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0, leaving
        // just the padding.
        const int rows = (placed + columns - 1) / columns;
        const float height = Padding.y * 2 + static_cast<float>(rows) * CellSize.y +
                             static_cast<float>(std::max(0, rows - 1)) * Spacing.y;
        // Hangs from its parent's top edge and grows downward, as content
        // under a scroll view does.
        self->AnchorMin.y = self->AnchorMax.y = 1;
        self->Pivot.y = 1;
        self->Size.y = height;
    }
}

static const auto kUiGridType = ComponentType<UiGrid>("UiGrid")
                                    .Field("CellSize", &UiGrid::CellSize)
                                    .Field("Spacing", &UiGrid::Spacing)
                                    .Field("Padding", &UiGrid::Padding)
                                    .Field("Columns", &UiGrid::Columns)
                                    .Field("FitContent", &UiGrid::FitContent);

}  // namespace sq
