#include "core/Triangulator.h"

namespace sq {

// An ear must have strictly positive area in the working orientation.
static constexpr float kEarEpsilon = 1e-10f;

std::vector<int> Triangulator::Triangulate() const {
    std::vector<int> indices, work;
    Triangulate(indices, work);
    return indices;
}

void Triangulator::Triangulate(std::vector<int>& indices, std::vector<int>& V) const {
    indices.clear();
    V.clear();
    const int n = static_cast<int>(m_points.size());
    if (n < 3) return;
    V.resize(static_cast<size_t>(n));
    if (Area() > 0) {
        for (int v = 0; v < n; ++v) V[static_cast<size_t>(v)] = v;
    } else {
        for (int v = 0; v < n; ++v) V[static_cast<size_t>(v)] = (n - 1) - v;
    }
    int nv = n;
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        // Every remaining corner was tried without finding an ear: the
        // polygon crosses itself.
        if (count-- <= 0) return;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(u, v, w, nv, V)) {
            indices.push_back(V[static_cast<size_t>(u)]);
            indices.push_back(V[static_cast<size_t>(v)]);
            indices.push_back(V[static_cast<size_t>(w)]);
            V.erase(V.begin() + v);
            --nv;
            count = 2 * nv;
        }
    }
}

float Triangulator::Area() const {
    const int n = static_cast<int>(m_points.size());
    float a = 0;
    for (int p = n - 1, q = 0; q < n; p = q++) a += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    return a * 0.5f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
    const Vec2 A = m_points[static_cast<size_t>(V[u])].xy();
    const Vec2 B = m_points[static_cast<size_t>(V[v])].xy();
    const Vec2 C = m_points[static_cast<size_t>(V[w])].xy();
    if (kEarEpsilon > (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x)) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, m_points[static_cast<size_t>(V[p])].xy())) return false;
    }
    return true;
}

bool Triangulator::InsideTriangle(Vec2 A, Vec2 B, Vec2 C, Vec2 P) {
    const float aCROSSbp = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
    const float cCROSSap = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
    const float bCROSScp = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
    return aCROSSbp >= 0.0f && bCROSScp >= 0.0f && cCROSSap >= 0.0f;
}

}  // namespace sq
