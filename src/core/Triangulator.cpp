/*
 * Keeps a polygon's outline flattened to x and y, has it clipped into index triples, then uses the
 * sign of the outline's area to settle the winding. ResetPoints replaces the stored outline; both
 * Triangulate forms only read it.
 */
#include "core/Triangulator.h"

#include <utility>

#include "platform/MeshShapes.h"

namespace sq {

void Triangulator::ResetPoints(std::span<const Vec3> points) {
    m_points.clear();
    for (const Vec3& p : points) m_points.push_back(p.xy());
}

std::vector<int> Triangulator::Triangulate() const {
    std::vector<int> indices, work;
    Triangulate(indices, work);
    return indices;
}

void Triangulator::Triangulate(std::vector<int>& indices, std::vector<int>& work) const {
    indices.clear();
    if (m_points.size() < 3) return;
    MeshShapes::Triangulate(m_points, indices, work);
    // The clipping keeps the outline's winding; a clockwise one is turned.
    double area2 = 0;
    // Twice the signed area; p starts at the last point so the closing edge counts. (0,0), (0,1),
    // (1,0) gives -1: clockwise.
    for (size_t p = m_points.size() - 1, q = 0; q < m_points.size(); p = q++)
        area2 += static_cast<double>(Vec2::Cross(m_points[p], m_points[q]));
    if (area2 < 0)
        for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
}

}  // namespace sq
