#pragma once
// Filled outlines with a soft rim one pixel wide, appended to vertex and
// index buffers: the generated art's smooth edges. The outline must be
// convex or at least star-shaped about `centre` (every corner seen from it),
// as rounded rectangles, circles and the skeletons' parts are.
#include <vector>

#include "platform/Math.h"

namespace sq::feather {

struct Buffers {
    std::vector<Vec2>& positions;
    std::vector<Color>& colors;
    std::vector<int>& indices;
};

// Appends the outline pulled in by half of `feather` at `inner` and pushed
// out by half at `outer` (usually `inner` made clear).
void AppendFill(Buffers out, const std::vector<Vec2>& outline, Vec2 centre, float feather, Color inner, Color outer);

// Outlines into `out` (cleared first), with a corner every few pixels.
void RoundedRectOutline(const Bounds& r, float radius, float pixelsPerUnit, std::vector<Vec2>& out);
void CircleOutline(Vec2 centre, float radius, float pixelsPerUnit, std::vector<Vec2>& out);

}  // namespace sq::feather
