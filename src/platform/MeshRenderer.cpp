/*
 * Draws a mesh built by gameplay code: it checks the indices, culls by the world-space box, moves
 * the vertices into the pass's scratch lists and submits them. With FeatherEdges on, FindOutline
 * first finds the mesh's border edges and AppendFeather then adds a one-pixel fringe that fades to
 * clear, softening the border. The scratch lists must be filled before the fringe is added,
 * because it is built from the transformed positions and final colours.
 */
#include <algorithm>

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RendererDetail.h"

namespace sq {

void MeshRenderer::Draw(RenderPass& pass) {
    const int count = static_cast<int>(mesh.vertices.size());
    // Drops an unfinished last triangle: 7 indices count as 6.
    const int indexCount = static_cast<int>(mesh.triangles.size()) / 3 * 3;
    if (count == 0 || indexCount == 0) return;
    // Meshes are rebuilt by gameplay code every frame; a bad index is a bug
    // there, reported once rather than every frame.
    for (int i = 0; i < indexCount; ++i) {
        // The indices address per-vertex lists later on, so one bad index, negative or too large,
        // rejects the whole mesh before they are used.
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
    // A rotation can make any of the four corners the extreme one, so the world box is grown from
    // all of them. Transforming only lo and hi would give too small a box and cull meshes still in
    // view.
    Bounds box{toWorld.Apply(lo), toWorld.Apply(lo)};
    for (Vec2 corner : {Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        const Vec2 w = toWorld.Apply(corner);
        box.min = {std::min(box.min.x, w.x), std::min(box.min.y, w.y)};
        box.max = {std::max(box.max.x, w.x), std::max(box.max.y, w.y)};
    }
    if (!box.Overlaps(pass.visible)) return;

    // Per-vertex colours count only when there is exactly one for each vertex; otherwise the
    // renderer's colour alone is used.
    const bool perVertexColor = static_cast<int>(mesh.colors.size()) == count;
    pass.scratchPositions.resize(count);
    pass.scratchColors.resize(count);
    for (int i = 0; i < count; ++i) {
        pass.scratchPositions[i] = toWorld.Apply(mesh.vertices[i].xy());
        pass.scratchColors[i] = perVertexColor ? render_detail::Tint(color, mesh.colors[i]) : color;
    }
    // UVs follow the same rule, and without a full set the mesh is drawn with an empty texture
    // name.
    const bool textured = static_cast<int>(mesh.uvs.size()) == count;
    static const std::string kNoTexture;
    const std::string& texture = textured ? material.GetTexture("_MainTex") : kNoTexture;
    if (!FeatherEdges) {
        pass.LastingGeometry(this, pass.scratchPositions.data(), pass.scratchColors.data(),
                             textured ? mesh.uvs.data() : nullptr, count, mesh.triangles.data(), indexCount, texture);
        return;
    }
    // Must come before AppendFeather, which reads both outline_ and the length of outlineOf_.
    FindOutline(indexCount);
    AppendFeather(pass, count, textured);
    pass.LastingGeometry(this, pass.scratchPositions.data(), pass.scratchColors.data(),
                         textured ? pass.scratchUvs.data() : nullptr, static_cast<int>(pass.scratchPositions.size()),
                         pass.scratchIndices.data(), static_cast<int>(pass.scratchIndices.size()), texture);
}

// The outline depends on the indices alone, so it is kept while they stay the same, even if the
// vertices move. outlineOf_ is the copy of the indices it was worked out from.
void MeshRenderer::FindOutline(int indexCount) {
    if (static_cast<int>(outlineOf_.size()) == indexCount &&
        std::equal(outlineOf_.begin(), outlineOf_.end(), mesh.triangles.begin()))
        return;
    outlineOf_.assign(mesh.triangles.begin(), mesh.triangles.begin() + indexCount);
    // Every edge with the triangle's third corner, sorted so that an edge two
    // triangles share sits twice in a row.
    struct Edge {
        int lo, hi, a, b, opposite;
    };
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(indexCount));
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int v[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        for (int k = 0; k < 3; ++k) {
            const int a = v[k], b = v[(k + 1) % 3];
            if (a == b) continue;
            // lo and hi make the edge compare equal whichever way a triangle runs along it; a and
            // b keep the real direction.
            edges.push_back({std::min(a, b), std::max(a, b), a, b, v[(k + 2) % 3]});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& x, const Edge& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    outline_.clear();
    for (size_t i = 0; i < edges.size();) {
        size_t j = i + 1;
        while (j < edges.size() && edges[j].lo == edges[i].lo && edges[j].hi == edges[i].hi) ++j;
        // An edge seen once is on the border. For triangles 0,1,2 and 0,2,3 the edge 0-2 appears
        // twice and is dropped, which leaves the four sides of the quad.
        if (j - i == 1) outline_.push_back({edges[i].a, edges[i].b, edges[i].opposite});
        i = j;
    }
}

void MeshRenderer::AppendFeather(RenderPass& pass, int count, bool textured) {
    // Each outline vertex gets a copy pushed out by a pixel, made clear; each
    // outline edge a quad between the two.
    const float width = 1.0f / std::max(pass.pixelsPerUnit, 1e-6f);
    normals_.assign(static_cast<size_t>(count), Vec2{});
    outer_.assign(static_cast<size_t>(count), -1);
    const auto& p = pass.scratchPositions;
    for (const OutlineEdge& e : outline_) {
        Vec2 n = Vec2::Perpendicular(p[e.b] - p[e.a]).Normalized();
        // The third corner lies inside, so a normal pointing towards it is flipped. This makes the
        // fringe go outwards for either winding.
        if (Vec2::Dot(n, p[e.opposite] - p[e.a]) > 0) n = -n;
        // A border vertex gathers the normals of its edges; normalising the sum later gives a
        // direction between them.
        normals_[e.a] += n;
        normals_[e.b] += n;
    }
    if (textured) pass.scratchUvs.assign(mesh.uvs.begin(), mesh.uvs.end());
    // Uses the length of outlineOf_, not of the mesh's list, so leftover indices of an unfinished
    // triangle stay out.
    pass.scratchIndices.assign(mesh.triangles.begin(), mesh.triangles.begin() + static_cast<long>(outlineOf_.size()));
    for (const OutlineEdge& e : outline_)
        for (const int v : {e.a, e.b}) {
            // One copy per vertex, with -1 meaning none yet. Neighbouring edges share it, so their
            // quads meet without a gap.
            if (outer_[v] >= 0) continue;
            outer_[v] = static_cast<int>(pass.scratchPositions.size());
            const Vec2 out = pass.scratchPositions[v] + normals_[v].Normalized() * width;
            const Color faded = pass.scratchColors[v].WithAlpha(0);
            pass.scratchPositions.push_back(out);
            pass.scratchColors.push_back(faded);
            // The copy keeps its source's UV, so the texture does not shift across the fringe.
            if (textured) pass.scratchUvs.push_back(mesh.uvs[v]);
        }
    // Two triangles per border edge, from the solid vertices a and b to their clear copies.
    for (const OutlineEdge& e : outline_)
        for (const int k : {e.a, e.b, outer_[e.b], e.a, outer_[e.b], outer_[e.a]}) pass.scratchIndices.push_back(k);
}

static const auto kMeshRendererType = [] {
    ComponentType<MeshRenderer> type("MeshRenderer");
    render_detail::SortingFields(type).Field("FeatherEdges", &MeshRenderer::FeatherEdges);
    return type;
}();

}  // namespace sq
