#include <algorithm>

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RendererDetail.h"

namespace sq {

void MeshRenderer::Draw(RenderPass& pass) {
    const int count = static_cast<int>(mesh.vertices.size());
    const int indexCount = static_cast<int>(mesh.triangles.size()) / 3 * 3;
    if (count == 0 || indexCount == 0) return;
    // Meshes are rebuilt by gameplay code every frame; a bad index is a bug
    // there, reported once rather than every frame.
    for (int i = 0; i < indexCount; ++i) {
        if (mesh.triangles[i] >= 0 && mesh.triangles[i] < count) continue;
        if (!warnedBadMesh_)
            Log::Error("Render: MeshRenderer on \"" + GetObject().Name() + "\": triangle index " +
                       std::to_string(mesh.triangles[i]) + " out of range for " + std::to_string(count) +
                       " vertices; mesh not drawn");
        warnedBadMesh_ = true;
        return;
    }

    const render_detail::Affine2 toWorld = render_detail::LocalToWorld(GetTransform());
    // Culled before anything is transformed: the mesh's box in world space.
    Vec2 lo = mesh.vertices[0].xy(), hi = lo;
    for (const Vec3& v : mesh.vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    Bounds box{toWorld.Apply(lo), toWorld.Apply(lo)};
    for (Vec2 corner : {Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        const Vec2 w = toWorld.Apply(corner);
        box.min = {std::min(box.min.x, w.x), std::min(box.min.y, w.y)};
        box.max = {std::max(box.max.x, w.x), std::max(box.max.y, w.y)};
    }
    if (!box.Overlaps(pass.visible)) return;

    const bool perVertexColor = static_cast<int>(mesh.colors.size()) == count;
    pass.scratchPositions.resize(count);
    pass.scratchColors.resize(count);
    for (int i = 0; i < count; ++i) {
        pass.scratchPositions[i] = toWorld.Apply(mesh.vertices[i].xy());
        pass.scratchColors[i] = perVertexColor ? render_detail::Tint(color, mesh.colors[i]) : color;
    }
    const bool textured = static_cast<int>(mesh.uvs.size()) == count;
    static const std::string kNoTexture;
    pass.LastingGeometry(this, pass.scratchPositions.data(), pass.scratchColors.data(),
                         textured ? mesh.uvs.data() : nullptr, count, mesh.triangles.data(), indexCount,
                         textured ? material.GetTexture("_MainTex") : kNoTexture);
}

static const auto kMeshRendererType = [] {
    ComponentType<MeshRenderer> type("MeshRenderer");
    return render_detail::SortingFields(type);
}();

}  // namespace sq
