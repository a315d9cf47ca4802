// The metaball surfaces: the same balls give the same mesh, empty and full
// fields give nothing and every cell, a sample at exactly 1 is inside, the
// rebuild keeps its buffers, and the goo fountain stops at MaxParticles.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "presentation/MetaballParticleSystem.h"
#include "presentation/MetaballRenderer.h"
#include "presentation/MetaballSurface.h"

namespace sq {
namespace {

bool HasVertex(const Mesh& mesh, Vec3 v) {
    return std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                       [&](Vec3 p) { return Vec3::Distance(p, v) < 1e-4f; });
}

TEST(MetaballSurface, TheSameBallsGiveTheSameMeshAndTheRebuildKeepsItsBuffers) {
    const std::vector<Metaball> balls = {{{-50, 10, 0}, {}, 40}, {{30, -20, 0}, {}, 55}, {{90, 40, 0}, {}, 25}};
    MetaballSurface a, b;
    a.Setup({{-300, -200}, {300, 100}}, {80, 80});
    b.Setup({{-300, -200}, {300, 100}}, {80, 80});
    Mesh first, second;
    a.Build(balls, first);
    b.Build(balls, second);
    ASSERT_FALSE(first.triangles.empty());
    EXPECT_EQ(first.vertices, second.vertices);
    EXPECT_EQ(first.triangles, second.triangles);
    // Three vertices of its own for every triangle, indices in order.
    ASSERT_EQ(first.vertices.size(), first.triangles.size());
    for (size_t i = 0; i < first.triangles.size(); ++i) EXPECT_EQ(first.triangles[i], static_cast<int>(i));
    // Rebuilt (balls moved), the buffers are reused.
    const Vec3* vertices = first.vertices.data();
    std::vector<Metaball> moved = balls;
    for (Metaball& m : moved) m.position += Vec3{7, 3, 0};
    a.Build(moved, first);
    EXPECT_EQ(first.vertices.data(), vertices);
    EXPECT_NE(first.vertices, second.vertices);
}

TEST(MetaballSurface, EmptyAndFullFieldsAndASampleAtExactlyOne) {
    MetaballSurface s;
    s.Setup({{0, 0}, {40, 40}}, {10, 10});  // samples 4 units apart
    Mesh mesh;
    s.Build(std::vector<Metaball>{{{1000, 1000, 0}, {}, 1}}, mesh);
    EXPECT_TRUE(mesh.vertices.empty()) << "every sample below 1";
    s.Build(std::vector<Metaball>{{{20, 20, 0}, {}, 1000}}, mesh);
    EXPECT_EQ(mesh.vertices.size(), 10u * 10u * 6u) << "every cell a whole square";
    EXPECT_TRUE(mesh.vertices.size() == mesh.triangles.size());

    // A ball of radius 2 at the origin, samples 2 apart: the sample at
    // (2, 0) is exactly 1 and counts as inside, so its cell (the last
    // column's, whose missing neighbours are itself) draws its corners.
    MetaballSurface two;
    two.Setup({{0, 0}, {4, 4}}, {2, 2});
    two.Build(std::vector<Metaball>{{{0, 0, 0}, {}, 2}}, mesh);
    EXPECT_EQ(two.Sample(1, 0), 1.0f);
    EXPECT_LT(two.Sample(1, 1), 1.0f);
    EXPECT_TRUE(HasVertex(mesh, {3, -1, 0})) << "the cell of the sample at 1 is drawn";
    // A sample on a ball's very centre is far inside, not a division by zero.
    EXPECT_GT(two.Sample(0, 0), 1e6f);
}

class MetaballComponents : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.render = false;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(options);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(MetaballComponents, TheBallsStayInTheirBoxAndTheFountainStopsAtItsMaximum) {
    Object* goo = engine->GetScene().CreateObject("Goo");
    auto* renderer = goo->AddComponent<MetaballRenderer>();
    Object* fountain = engine->GetScene().CreateObject("Fountain");
    auto* particles = fountain->AddComponent<MetaballParticleSystem>();
    particles->MaxParticles = 12;
    particles->RateOverTime = 30;
    EXPECT_TRUE(goo->Cosmetic() && fountain->Cosmetic()) << "drawn only, left out of the hash";
    for (int i = 0; i < 600; ++i) {
        engine->Step(1.0f / 60);
        for (const Metaball& b : renderer->Balls()) {
            ASSERT_GE(b.position.y, -200 - 10);
            ASSERT_LE(b.position.y, 100 + 10);
        }
        ASSERT_LE(particles->Particles().size(), 12u);
    }
    EXPECT_FALSE(goo->GetComponent<MeshRenderer>()->mesh.vertices.empty());
    EXPECT_EQ(particles->Particles().size(), 12u);
    EXPECT_EQ(fountain->GetComponent<MeshRenderer>()->material.GetFloat("_ArrayLen"), 12.0f);
}

}  // namespace
}  // namespace sq
