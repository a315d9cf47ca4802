// The three meshes: the band along the edges and the two fills over the
// hollow inside, with their uvs and vertex colours.
#include "terrain/MalleablePlatform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Render.h"

namespace sq {

namespace {

// Rounded look of a free corner: radius of the rounding in world units.
constexpr float kCornerRoundRadius = 18;

}  // namespace

void MalleablePlatform::SetCornerUVs(int rStart, int rEnd, int cStart, int cEnd) {
    const int R = _rowsInCell;
    auto coordinate = [R](int i, int n) {
        if (i <= 0) return 0.0f;
        if (i < R) return (0.5f / static_cast<float>(R)) * static_cast<float>(i);
        if (i <= n - R) return 0.5f;
        return (0.5f / static_cast<float>(R)) * static_cast<float>(i - n + 2 * R);
    };
    for (int r = rStart; r <= rEnd; ++r)
        for (int c = cStart; c <= cEnd; ++c) {
            const int i = Index1D(c, r);
            if (i < 0 || i >= static_cast<int>(_uvs.size())) continue;
            _uvs[static_cast<size_t>(i)] = {coordinate(c, _columnCount), coordinate(r, _rowCount)};
        }
}

void MalleablePlatform::CreateMesh() {
    _meshRenderer = GetComponent<MeshRenderer>();
    if (!_meshRenderer) _meshRenderer = GetObject().AddComponent<MeshRenderer>();
    const Transform& t = GetTransform();
    const int R = _rowsInCell, nc = _columnCount, nr = _rowCount;

    _vertices.resize(_deformPoints.size());
    _uvs.assign(_deformPoints.size(), Vec2{0.5f, 0.5f});
    for (size_t i = 0; i < _deformPoints.size(); ++i) _vertices[i] = t.InverseTransformPoint(_deformPoints[i].OriginalPosition());
    if (_bottomLeftCorner) SetCornerUVs(0, R, 0, R);
    if (_bottomRightCorner) SetCornerUVs(0, R, nc - R, nc);
    if (_topLeftCorner) SetCornerUVs(nr - R, nr, 0, R);
    if (_topRightCorner) SetCornerUVs(nr - R, nr, nc - R, nc);

    std::vector<int> band;
    for (int y = 0; y < nr; ++y)
        for (int x = 0; x < nc; ++x) {
            const int a = Index1D(x, y), b = Index1D(x + 1, y), c = Index1D(x, y + 1), d = Index1D(x + 1, y + 1);
            if (a < 0 || b < 0 || c < 0 || d < 0) continue;
            band.insert(band.end(), {a, c, d, a, d, b});
        }

    // Fills of the hollow. A grid too small to have a hollow (every point in
    // the band) has nothing to fill; its inner edge rows and columns would
    // lie outside the grid.
    std::vector<int> vertical, horizontal;
    const int L = R, Rt = nc - R, B = R, T = nr - R;
    _fillsAllowed = nc - R - 1 >= R + 1 && nr - R - 1 >= R + 1;
    auto tri = [this](std::vector<int>& out, IndexPoint2D p, IndexPoint2D q, IndexPoint2D r) {
        const int a = Index1D(p), b = Index1D(q), c = Index1D(r);
        if (a < 0 || b < 0 || c < 0) return;
        out.insert(out.end(), {a, b, c});
    };
    if (_fillsAllowed) {
        for (int x = R + 1; x < nc - R - 1; ++x) {
            tri(vertical, {x, B}, {x, T}, {x + 1, T});
            tri(vertical, {x, B}, {x + 1, T}, {x + 1, B});
        }
        const IndexPoint2D P(R + 1, B), Q(nc - R - 1, B);
        tri(vertical, P, {R + 1, T}, {L, T});
        tri(vertical, Q, {nc - R - 1, T}, {Rt, T});
        for (int m = T; m >= R + 1; --m) {
            tri(vertical, P, {L, m}, {L, m - 1});
            tri(vertical, Q, {Rt, m}, {Rt, m - 1});
        }

        for (int y = R + 1; y < nr - R - 1; ++y) {
            tri(horizontal, {L, y}, {Rt, y + 1}, {Rt, y});
            tri(horizontal, {L, y}, {L, y + 1}, {Rt, y + 1});
        }
        const IndexPoint2D S(L, R + 1), U(L, nr - R - 1);
        tri(horizontal, S, {Rt, R + 1}, {Rt, B});
        tri(horizontal, U, {Rt, nr - R - 1}, {Rt, T});
        for (int h = Rt; h >= R + 1; --h) {
            tri(horizontal, S, {h, B}, {h - 1, B});
            tri(horizontal, U, {h, T}, {h - 1, T});
        }
    }

    BuildVertexColors();
    auto fill = [&](MeshRenderer* r, std::vector<int>& triangles) {
        if (!r) return;
        r->mesh.vertices = _vertices;
        r->mesh.uvs = _uvs;
        r->mesh.colors = _colors;
        r->mesh.triangles = std::move(triangles);
        r->sortingLayer = Props.SortingLayerName;
        r->sortingOrder = Props.SortingLayerOrder;
    };
    fill(_meshRenderer, band);
    fill(_innerVMeshRenderer, vertical);
    fill(_innerHMeshRenderer, horizontal);
    // The fills sit just behind the band so the band's rim draws over their edges.
    if (_innerVMeshRenderer) _innerVMeshRenderer->sortingOrder = Props.SortingLayerOrder - 1;
    if (_innerHMeshRenderer) _innerHMeshRenderer->sortingOrder = Props.SortingLayerOrder - 1;
    ShowFills(_fillsAllowed, _fillsAllowed);
    SetMaterialColor();
}

void MalleablePlatform::BuildVertexColors() {
    // The look without textures: the rim is lit, the body darkens toward the
    // inside of the band (the fills carry the inner edge's shade), and free
    // corners fade out beyond a rounding circle, as the corner quarters of a
    // platform texture would draw them.
    constexpr float kRimShade = 1.0f;
    constexpr float kInnerShade = 0.72f;
    const int R = std::max(1, _rowsInCell), nc = _columnCount, nr = _rowCount;
    const float cs = _gridCellSize;
    _colors.resize(_deformPoints.size());
    const Vec3 scale = GetTransform().LossyScale();
    const float w = std::fabs(scale.x), h = std::fabs(scale.y);
    for (size_t i = 0; i < _deformPoints.size(); ++i) {
        const IndexPoint2D g = _deformPoints[i].Index;
        const int depth = std::min({g.x, nc - g.x, g.y, nr - g.y});
        const float t = std::min(1.0f, static_cast<float>(depth) / static_cast<float>(R));
        // Ease the shade so the lit rim is narrow.
        const float shade = kRimShade + (kInnerShade - kRimShade) * std::sqrt(t);
        float alpha = 1;
        const Vec2 p{static_cast<float>(g.x) * w / static_cast<float>(nc), static_cast<float>(g.y) * h / static_cast<float>(nr)};
        auto corner = [&](bool isFree, Vec2 centre, bool left, bool bottom) {
            if (!isFree) return;
            const bool inBlock = (left ? p.x < centre.x : p.x > centre.x) && (bottom ? p.y < centre.y : p.y > centre.y);
            if (!inBlock) return;
            const float d = Vec2::Distance(p, centre);
            if (d > kCornerRoundRadius + 0.5f * cs) alpha = 0;
        };
        const float r = kCornerRoundRadius;
        corner(_bottomLeftCorner, {r, r}, true, true);
        corner(_topLeftCorner, {r, h - r}, true, false);
        corner(_topRightCorner, {w - r, h - r}, false, false);
        corner(_bottomRightCorner, {w - r, r}, false, true);
        _colors[i] = Color(shade, shade, shade, alpha);
    }
}

void MalleablePlatform::ShowFills(bool vertical, bool horizontal) {
    if (_innerVMeshRenderer) _innerVMeshRenderer->SetEnabled(vertical && _fillsAllowed);
    if (_innerHMeshRenderer) _innerHMeshRenderer->SetEnabled(horizontal && _fillsAllowed);
}

void MalleablePlatform::SetMaterialColor() {
    for (MeshRenderer* r : {_meshRenderer, _innerVMeshRenderer, _innerHMeshRenderer}) {
        if (!r) continue;
        r->material.SetColor("_Color", PlatformColor);
        r->color = PlatformColor;
    }
}

void MalleablePlatform::PushVertices() {
    for (MeshRenderer* r : {_meshRenderer, _innerVMeshRenderer, _innerHMeshRenderer})
        if (r) r->mesh.vertices = _vertices;  // same size every time: no allocation
}

}  // namespace sq
