/*
 * Builds a flat mesh of nine quads, a stretching centre with a border of fixed width, and hands it
 * to the object's renderer. OnCreate finds or adds the renderer and must run before Build or
 * SetVisibility has an effect. SetSize stores a new area and rebuilds the whole mesh.
 */
#include "terrain/QuadNineSlice.h"

#include <cmath>

#include "platform/Registry.h"

namespace sq {

void QuadNineSlice::OnCreate() {
    _renderer = GetComponent<MeshRenderer>();
    if (!_renderer) _renderer = GetObject().AddComponent<MeshRenderer>();
    if (buildNow) {
        buildNow = false;
        CleanPublicVariables();
        Build();
    }
}

void QuadNineSlice::SetVisibility(bool newState) {
    if (_renderer) _renderer->SetEnabled(newState);
}

void QuadNineSlice::Build() {
    if (_renderer) _renderer->mesh = CreateNine(area, borderWidth, textureUvBorder);
}

void QuadNineSlice::SetSize(Vec2 size) {
    area = size;
    Build();
}

void QuadNineSlice::CleanPublicVariables() {
    borderWidth = std::fabs(borderWidth);
    // Above 0.5 the inner texture edges at uvWidth and 1 - uvWidth would cross.
    textureUvBorder = Clamp(textureUvBorder, 0.0f, 0.5f);
}

Mesh QuadNineSlice::CreateNine(Vec2 size, float border, float uvWidth) const {
    // From here size is the centre alone: an area of 4 by 3 with a border of 0.5 leaves 3 by 2.
    // GetPivot below needs this reduced size.
    if (sizeIncludesBorder) size -= Vec2{2 * border, 2 * border};
    const Vec3 p = GetPivot(size, border);
    const float xs[4] = {-border, 0, size.x, size.x + border};
    const float ys[4] = {-border, 0, size.y, size.y + border};
    const float us[4] = {0, uvWidth, 1 - uvWidth, 1};
    Mesh mesh;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // First vertex of this cell. Cells share no vertices, so row 1, column 2 starts at 4 *
            // 5 = 20.
            const int k = 4 * (3 * r + c);
            mesh.vertices.push_back({p.x + xs[c], p.y + ys[r], 0});
            mesh.vertices.push_back({p.x + xs[c + 1], p.y + ys[r + 1], 0});
            mesh.vertices.push_back({p.x + xs[c], p.y + ys[r + 1], 0});
            mesh.vertices.push_back({p.x + xs[c + 1], p.y + ys[r], 0});
            mesh.uvs.push_back({us[c], us[r]});
            mesh.uvs.push_back({us[c + 1], us[r + 1]});
            mesh.uvs.push_back({us[c], us[r + 1]});
            mesh.uvs.push_back({us[c + 1], us[r]});
            // The vertices were added lower left, upper right, upper left, lower right; this order
            // makes both triangles wind clockwise.
            mesh.triangles.insert(mesh.triangles.end(), {k, k + 2, k + 1, k, k + 1, k + 3});
        }
    return mesh;
}

// Where the quad's centre lies from the object's origin, as a share of its size. UpLeft is
// therefore right and down: 0.5, -0.5.
Vec3 QuadNineSlice::GetHandle(Handle h) {
    switch (h) {
        case Handle::UpLeft: return {0.5f, -0.5f, 0};
        case Handle::UpMiddle: return {0, -0.5f, 0};
        case Handle::UpRight: return {-0.5f, -0.5f, 0};
        case Handle::MidLeft: return {0.5f, 0, 0};
        case Handle::MidMiddle: return {0, 0, 0};
        case Handle::MidRight: return {-0.5f, 0, 0};
        case Handle::DownLeft: return {0.5f, 0.5f, 0};
        case Handle::DownMiddle: return {0, 0.5f, 0};
        case Handle::DownRight: return {-0.5f, 0.5f, 0};
    }
    return {};
}

Vec3 QuadNineSlice::GetPivot(Vec2 size, float border) const {
    const Vec3 h = GetHandle(pivot);
    Vec3 p{size.x * (h.x - 0.5f), size.y * (h.y - 0.5f), 0};
    // Moves the pivot from the centre area's edge to the border's outer edge. For UpLeft with a
    // border of 0.5, x shifts by 0.5, so the outer left edge lands on 0. Middle handles have a
    // zero share and do not shift.
    if (!pivotInsideBorder) p += Vec3{2 * border * h.x, 2 * border * h.y, 0};
    return p;
}

// The numbers given for pivot must match the values of Handle.
static const auto kQuadNineSliceRegistration =
    ComponentType<QuadNineSlice>("QuadNineSlice")
        .Field("buildNow", &QuadNineSlice::buildNow)
        .Field("area", &QuadNineSlice::area)
        .Field("borderWidth", &QuadNineSlice::borderWidth)
        .Field("textureUvBorder", &QuadNineSlice::textureUvBorder)
        .EnumField("pivot", &QuadNineSlice::pivot,
                   {{"UpLeft", 0}, {"UpMiddle", 1}, {"UpRight", 2}, {"MidLeft", 3}, {"MidMiddle", 4},
                    {"MidRight", 5}, {"DownLeft", 6}, {"DownMiddle", 7}, {"DownRight", 8}})
        .Field("pivotInsideBorder", &QuadNineSlice::pivotInsideBorder)
        .Field("sizeIncludesBorder", &QuadNineSlice::sizeIncludesBorder);

}  // namespace sq
