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
    const bool perVertexColor = static_cast<int>(mesh.colors.size()) == count;
    pass.scratchPositions.resize(count);
    pass.scratchColors.resize(count);
    for (int i = 0; i < count; ++i) {
        pass.scratchPositions[i] = toWorld.Apply(mesh.vertices[i].xy());
        pass.scratchColors[i] = perVertexColor ? render_detail::Tint(color, mesh.colors[i]) : color;
    }
    const bool textured = static_cast<int>(mesh.uvs.size()) == count;
    static const std::string kNoTexture;
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), textured ? mesh.uvs.data() : nullptr, count,
                  mesh.triangles.data(), indexCount, textured ? material.GetTexture("_MainTex") : kNoTexture);
}

static const auto kMeshRendererType = [] {
    ComponentType<MeshRenderer> type("MeshRenderer");
    return render_detail::SortingFields(type);
}();

}  // namespace sq
