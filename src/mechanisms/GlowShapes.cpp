/*
 * Appends vertex-coloured discs, beams and rounded rectangles to a mesh without clearing it, so
 * several shapes can share one. Indices are offset by the vertices already present, and each shape
 * first pads the colour list so that colours and vertices stay paired.
 */
#include "mechanisms/GlowShapes.h"

#include <cmath>

#include "platform/MeshShapes.h"

namespace sq::glow {

namespace {

int AddVertex(Mesh& mesh, Vec2 p, Color c) {
    mesh.vertices.push_back({p.x, p.y, 0});
    mesh.colors.push_back(c);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

// Meshes built by MeshShapes before colours were given: keep one per vertex.
void PadColors(Mesh& mesh) {
    while (mesh.colors.size() < mesh.vertices.size()) mesh.colors.push_back(Color::White());
}

}  // namespace

void AppendDisc(Mesh& mesh, Vec2 centre, float radius, Color inner, Color rim, int segments) {
    // Without padding, colours added below would land on earlier vertices that have none yet.
    PadColors(mesh);
    if (segments < 3) segments = 3;
    const int c = AddVertex(mesh, centre, inner);
    const int first = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(mesh, centre + Vec2{std::cos(a), std::sin(a)} * radius, rim);
    }
    // The fan wraps back to its first rim vertex. With 10 vertices already in the mesh and 4
    // segments, c is 10, first is 11 and the last triangle is {10, 14, 11}.
    for (int i = 0; i < segments; ++i)
        mesh.triangles.insert(mesh.triangles.end(), {c, first + i, first + (i + 1) % segments});
}

void AppendBeam(Mesh& mesh, float halfWidth, Color color) {
    PadColors(mesh);
    // Across the band: clear edge, soft glow, the coloured beam, a white core.
    constexpr int kColumns = 8;
    // Positions are shares of halfWidth and pair with the shades below. At halfWidth 10 the pure
    // white core runs from -0.7 to 0.7. The shades set their own alpha, so the alpha of `color` is
    // not used.
    const float across[kColumns] = {-1, -0.55f, -0.22f, -0.07f, 0.07f, 0.22f, 0.55f, 1};
    const Color white{1, 1, 1, 1};
    const Color shade[kColumns] = {color.WithAlpha(0),     color.WithAlpha(0.3f), color.WithAlpha(0.95f), white, white,
                                   color.WithAlpha(0.95f), color.WithAlpha(0.3f), color.WithAlpha(0)};
    const int base = static_cast<int>(mesh.vertices.size());
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < kColumns; ++c) AddVertex(mesh, {across[c] * halfWidth, static_cast<float>(row)}, shade[c]);
    for (int c = 0; c + 1 < kColumns; ++c) {
        // Each quad joins two neighbouring columns across both rows; a row is 8 vertices, so with
        // base 0 the first quad uses 0, 1, 8 and 9.
        const int a = base + c, b = a + 1, d = a + kColumns, e = d + 1;
        mesh.triangles.insert(mesh.triangles.end(), {a, d, e, a, e, b});
    }
}

void AppendSoftRect(Mesh& mesh, const Bounds& rect, float radius, float feather, Color color) {
    PadColors(mesh);
    // The halo: a slightly larger, clear-edged copy behind the body.
    Bounds halo = rect;
    halo.Expand(feather);
    // The halo is appended before the body so that its triangles come first. Its corners are
    // rounder by the feather: radius 12 and feather 6 give 18.
    MeshShapes::FillRoundedRect(mesh, halo, radius + feather, color.WithAlpha(0.18f));
    MeshShapes::FillRoundedRect(mesh, rect, radius, color);
    PadColors(mesh);
}

}  // namespace sq::glow
