#pragma once
// A grid layout: places the active child rects in rows of cells from the
// top-left corner, as many columns as fit (or Columns). Level pickers and
// skin shops are grids.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class UiGrid : public Component {
public:
    // ---- designer fields ----
    Vec2 CellSize{100, 100};  // canvas units
    Vec2 Spacing{10, 10};
    Vec2 Padding{0, 0};       // from the left and top edges
    int Columns = 0;          // 0: as many as fit the width
    bool FitContent = false;  // the grid's own height grows to its rows (scroll content)

    // ---- operations ----
    // Places the children now (the UiSystem does it every frame).
    void Arrange();
    int ColumnCount() const;
};

}  // namespace sq
