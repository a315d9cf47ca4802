/*
 * Holds one constant table of sixteen cell shapes and hands out views into it. A caller takes the
 * points and the triangles of the same case together, since the triangle numbers are indices into
 * that case's points.
 */
#include "presentation/MetaballDefs.h"

#include <vector>

namespace sq {

namespace {

// Triangles are stored as three indices each, so the six of case 3 make two triangles sharing
// points 1 and 2.
struct Case {
    std::vector<MetaballPoint> points;
    std::vector<int> triangles;
};

// The two saddles (5 and 10) are always drawn as two separate corners.
const std::array<Case, 16>& Cases() {
    // Built on the first call and kept until the program ends, which keeps the returned spans
    // valid. In case 1 only the lower-left sample is inside: a left-edge point, a bottom-edge
    // point and that corner form one triangle.
    static const std::array<Case, 16> cases = {{
        {{}, {}},
        {{{-1, 0, 3}, {0, -1, 2}, {-1, -1, -1}}, {0, 1, 2}},
        {{{0, -1, 2}, {1, 0, 1}, {1, -1, -1}}, {0, 1, 2}},
        {{{-1, 0, 3}, {1, 0, 1}, {-1, -1, -1}, {1, -1, -1}}, {0, 1, 2, 1, 2, 3}},
        {{{0, 1, 0}, {1, 0, 1}, {1, 1, -1}}, {0, 1, 2}},
        {{{-1, 0, 3}, {0, -1, 2}, {-1, -1, -1}, {0, 1, 0}, {1, 0, 1}, {1, 1, -1}}, {0, 1, 2, 5, 4, 3}},
        {{{0, 1, 0}, {0, -1, 2}, {1, 1, -1}, {1, -1, -1}}, {0, 1, 2, 1, 2, 3}},
        {{{-1, 0, 3}, {0, 1, 0}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, {0, 4, 3, 0, 1, 3, 1, 2, 3}},
        {{{-1, 0, 3}, {0, 1, 0}, {-1, 1, -1}}, {0, 1, 2}},
        {{{0, 1, 0}, {0, -1, 2}, {-1, 1, -1}, {-1, -1, -1}}, {0, 1, 2, 1, 2, 3}},
        {{{0, -1, 2}, {1, 0, 1}, {1, -1, -1}, {-1, 0, 3}, {0, 1, 0}, {-1, 1, -1}}, {0, 1, 2, 3, 4, 5}},
        {{{0, 1, 0}, {1, 0, 1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}, {0, 2, 3, 0, 3, 1, 1, 3, 4}},
        {{{-1, 0, 3}, {1, 0, 1}, {-1, 1, -1}, {1, 1, -1}}, {0, 1, 2, 1, 2, 3}},
        {{{0, -1, 2}, {1, 0, 1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}}, {2, 3, 1, 2, 1, 0, 2, 0, 4}},
        {{{-1, 0, 3}, {0, -1, 2}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {0, 2, 3, 0, 3, 1, 1, 3, 4}},
        // Whole: the four corners, never interpolated.
        {{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}, {0, 1, 3, 1, 2, 3}},
    }};
    return cases;
}

}  // namespace

// The mask keeps the index within 0..15, so 17 reads case 1.
std::span<const MetaballPoint> MetaballDefs::Points(int cell) { return Cases()[static_cast<size_t>(cell & 15)].points; }

std::span<const int> MetaballDefs::Triangles(int cell) { return Cases()[static_cast<size_t>(cell & 15)].triangles; }

}  // namespace sq
