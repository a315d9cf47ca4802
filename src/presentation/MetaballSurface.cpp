/*
 * Turns a set of balls into triangles by summing their fields at grid samples and looking up each
 * cell's shape in MetaballDefs. Setup fixes the grid and must come before Build, which refills the
 * samples and the mesh from nothing on each call. Edge points are slid to where the field reaches
 * 1, which gives a smooth outline on a coarse grid.
 */
#include "presentation/MetaballSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/Render.h"
#include "presentation/MetaballDefs.h"

namespace sq {

namespace {

// A sample on a ball's very centre would divide by zero: it counts as this
// near, far inside whatever the radius.
constexpr float kNearest = 1e-8f;  // squared units

// Where the field crosses 1 between samples s0 (at -1) and s1 (at +1).
float Crossing(float s0, float s1) {
    // With s0 = 0.6 and s1 = 1.6, t is 0.4 and the crossing lies at -0.2. Equal samples have no
    // slope to divide by and give the midpoint; the clamp keeps the point on its edge.
    const float span = s1 - s0;
    const float t = span != 0 ? (1 - s0) / span : 0.5f;
    return -1 + 2 * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void MetaballSurface::Setup(const Bounds& area, Vec2 resolution) {
    // Fractions are cut off, so 60.7 gives 60 columns. Two is the least that leaves a cell with a
    // real neighbour.
    columns_ = std::max(2, static_cast<int>(resolution.x));
    rows_ = std::max(2, static_cast<int>(resolution.y));
    const float width = area.Size().x;
    // A width of 600 at resolution 60 gives a spacing of 10. The samples start at the area's
    // minimum, so the last column lies at 590.
    spacing_ = resolution.x > 0 && width > 0 ? width / resolution.x : 1;
    origin_ = area.min;
    positions_.resize(static_cast<size_t>(columns_ * rows_));
    // Filled with zeros, so Sample reads 0 until the first Build.
    samples_.assign(positions_.size(), 0);
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i)
            positions_[static_cast<size_t>(i + j * columns_)] = origin_ + Vec2{i * spacing_, j * spacing_};
}

void MetaballSurface::Build(std::span<const Metaball> balls, Mesh& mesh) {
    // Vertices are not shared between triangles, so both lists hold three entries per triangle. A
    // 60 by 60 grid reserves 3600 * 9 = 32400 of each, and clearing keeps that capacity.
    const size_t cap = positions_.size() * 3 * MetaballDefs::kMaxTriangles;
    if (mesh.vertices.capacity() < cap) mesh.vertices.reserve(cap);
    if (mesh.triangles.capacity() < cap) mesh.triangles.reserve(cap);
    mesh.vertices.clear();
    mesh.triangles.clear();
    mesh.uvs.clear();
    mesh.colors.clear();
    for (size_t s = 0; s < positions_.size(); ++s) {
        float field = 0;
        for (const Metaball& b : balls) {
            const Vec2 d = positions_[s] - Vec2{b.position.x, b.position.y};
            // A ball of radius 30 adds exactly 1 at distance 30, so a lone ball is traced near its
            // own radius. Where two balls each add 0.5 the sum also reaches 1, which makes them
            // join.
            field += b.radius * b.radius / std::max(d.x * d.x + d.y * d.y, kNearest);
        }
        samples_[s] = field;
    }
    // Table coordinates run from -1 to 1, so half a spacing scales them to one cell.
    const float half = spacing_ * 0.5f;
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            const int ia = i + j * columns_;
            // At the last column or row a missing neighbour is the sample itself.
            const int ib = i + 1 < columns_ ? ia + 1 : ia;
            const int ic = j + 1 < rows_ ? ia + columns_ : ia;
            const int id = i + 1 < columns_ && j + 1 < rows_ ? ia + columns_ + 1 : ia;
            const float a = samples_[static_cast<size_t>(ia)], b = samples_[static_cast<size_t>(ib)];
            const float c = samples_[static_cast<size_t>(ic)], d = samples_[static_cast<size_t>(id)];
            // The bits must match the table's order: a lower-left, b lower-right, d upper-right, c
            // upper-left. With just a and c at 1 or more, the cell is 1 + 8 = 9, the left half.
            const int cell = (a >= 1 ? 1 : 0) | (b >= 1 ? 2 : 0) | (d >= 1 ? 4 : 0) | (c >= 1 ? 8 : 0);
            if (cell == 0) continue;
            const auto points = MetaballDefs::Points(cell);
            const Vec2 at = positions_[static_cast<size_t>(ia)];
            for (int index : MetaballDefs::Triangles(cell)) {
                const MetaballPoint& p = points[static_cast<size_t>(index)];
                float x = p.x, y = p.y;
                // The full case's corners carry code 0, which would otherwise send them through
                // the top-edge crossing and shift them.
                if (cell != 15) {
                    switch (p.code) {
                        // Each crossing takes the left or lower sample first, because Crossing
                        // puts its first argument at -1.
                        case 0: x = Crossing(c, d); break;
                        case 1: y = Crossing(b, d); break;
                        case 2: x = Crossing(a, b); break;
                        case 3: y = Crossing(a, c); break;
                        default: break;
                    }
                }
                // The index is taken before the push, so it names the vertex added next.
                mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
                mesh.vertices.push_back({at.x + x * half, at.y + y * half, 0});
            }
        }
    }
}

}  // namespace sq
