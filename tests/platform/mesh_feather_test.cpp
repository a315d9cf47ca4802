// Mesh edges fade out over a pixel: a slanted edge of a filled mesh shows
// partly covered pixels instead of stair steps, while an edge two triangles
// share inside the mesh stays solid.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {

struct Counts {
    int blended = 0;  // neither background nor fill
    int solid = 0;
};

// A quad leaning 30 degrees (two triangles sharing a diagonal), white on black.
Counts DrawQuad(bool feather) {
    EngineOptions options;
    options.width = 200;
    options.height = 200;
    Engine engine(options);
    Camera* camera = engine.GetScene().CreateObject("camera")->AddComponent<Camera>();
    camera->orthographicSize = 100;
    camera->background = Color::Black();
    auto* mesh = engine.GetScene().CreateObject("quad")->AddComponent<MeshRenderer>();
    mesh->FeatherEdges = feather;
    mesh->mesh.vertices = {{-60, -40, 0}, {50, -70, 0}, {70, 50, 0}, {-40, 60, 0}};
    mesh->mesh.triangles = {0, 1, 2, 0, 2, 3};
    engine.Step(1.0f / 60);
    engine.Render();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(engine.GetRender().ReadPixels(rgba));
    Counts counts;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        counts.blended += rgba[i] > 10 && rgba[i] < 245;
        counts.solid += rgba[i] >= 245;
    }
    return counts;
}

TEST(MeshFeatherTest, OutlinesFadeOverAPixelAndSharedEdgesStaySolid) {
    const Counts hard = DrawQuad(false);
    const Counts soft = DrawQuad(true);
    // The quad's perimeter is about 460 pixels: a soft rim runs along all of it.
    EXPECT_LT(hard.blended, 20);
    EXPECT_GT(soft.blended, 150);
    EXPECT_LT(soft.blended, 900);
    // The inside is as solid as before: no seam along the shared diagonal.
    EXPECT_GT(soft.solid, hard.solid - 500);
}

}  // namespace
}  // namespace sq
