// The blob's ring layout and how the drawn mesh follows the contour.
#include <gtest/gtest.h>

#include <vector>

#include "character/DrawCharacter.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// Builds one blob at a time straight into a scene and compares its vertex arrays and renderers
// with numbers worked out by hand. MakeBlob assembles the object and its eyes, and RestContour
// turns that blob's own rest ring into contour input, so a test can change a single point and know
// what must move. The ring and colour tests read what the build left behind, while the contour
// tests call DrawContourShape themselves. No test steps the engine, so the results depend on these
// direct calls alone.
class DrawCharacterTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    // Bound from engine, so engine has to stay declared above it: members are initialised in
    // declaration order.
    Scene& scene = engine.GetScene();

    // n is the number of samples between two corners, so the ring has 4 * (n + 1) points. The eyes
    // and the settings are in place before EndBuild, and callers read the finished ring right
    // after it without a step. Five distinct mainColors let a test tell from the colour which
    // entry was picked.
    DrawCharacter* MakeBlob(int n, Vec2 size = {72, 48}, const char* sceneName = "Sandbox") {
        scene.BeginBuild(sceneName, -1);
        Object* o = scene.CreateObject("Player");
        Object* left = scene.CreateObject("LeftEye", o);
        scene.CreateObject("LeftGlow", left)->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        scene.CreateObject("RightEye", o);
        auto* draw = o->AddComponent<DrawCharacter>();
        draw->NumVerticesPerLine = n;
        draw->Size = size;
        draw->mainColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 1)};
        scene.EndBuild();
        return draw;
    }

    // Gives one contour point for each ring point in the same order, the layout DrawContourShape
    // is given here. The shared straight-down normal stands for level ground, so animation offsets
    // are not rotated.
    static std::vector<CharacterColliderPoint> RestContour(const DrawCharacter& draw) {
        std::vector<Vec2> ring;
        draw.RestRing(ring);
        std::vector<CharacterColliderPoint> points;
        for (Vec2 p : ring) points.emplace_back(p);
        for (auto& p : points) p.Normal = {0, -1, 0};
        return points;
    }
};

// With n = 3 there are four corners and 4 * 3 samples, 16 ring points, and the centre makes 17
// vertices. The fan has one triangle for each ring point, hence 3 * 16 = 48 indices.
TEST_F(DrawCharacterTest, RingLayoutAndFanForSeveralSizes) {
    struct Case {
        int n, ringPoints, vertices;
    };
    for (Case c : {Case{1, 8, 9}, Case{3, 16, 17}, Case{5, 24, 25}}) {
        DrawCharacter* draw = MakeBlob(c.n);
        const Mesh& mesh = draw->RingMesh();
        ASSERT_EQ(draw->Ring().Count(), c.ringPoints);
        ASSERT_EQ(static_cast<int>(draw->Vertices().size()), c.vertices);
        ASSERT_EQ(static_cast<int>(mesh.triangles.size()), 3 * (c.vertices - 1));
        const int v = c.vertices;
        // Stops one short of the last ring point, because that triangle's second corner wraps
        // round to 0 instead of being r + 1.
        for (int r = 0; r < v - 2; ++r) {
            EXPECT_EQ(mesh.triangles[3 * r], r);
            EXPECT_EQ(mesh.triangles[3 * r + 1], r + 1);
            EXPECT_EQ(mesh.triangles[3 * r + 2], v - 1);
        }
        // For 17 vertices this is index 45, the closing triangle (15, 0, 16). Without it the fan
        // would have a gap between the last ring point and the first.
        const int last = 3 * (v - 2);
        EXPECT_EQ((std::vector<int>{mesh.triangles[last], mesh.triangles[last + 1], mesh.triangles[last + 2]}),
                  (std::vector<int>{v - 2, 0, v - 1}));
        // The scene is reused by the next case, so this blob goes before another one is built.
        scene.DestroyImmediate(&draw->GetObject());
    }
}

// With three samples a side the corners fall on 0, 4, 8 and 12 and the centre on 16: up the left
// side, along the top, down the right and back along the bottom.
TEST_F(DrawCharacterTest, RestRingIsTheRectangleWithCornersAtTheirIndices) {
    DrawCharacter* draw = MakeBlob(3);
    const auto& v = draw->Vertices();
    const ContourRing ring = draw->Ring();
    EXPECT_EQ(v[ring.BottomLeft()], Vec3(0, 0, 0));
    EXPECT_EQ(v[ring.TopLeft()], Vec3(0, 48, 0));
    EXPECT_EQ(v[ring.TopRight()], Vec3(72, 48, 0));
    EXPECT_EQ(v[ring.BottomRight()], Vec3(72, 0, 0));
    EXPECT_EQ(v[ring.Centre()], Vec3(36, 24, 0));
    // Straight sides: every sample lies on its edge, in ring order.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(v[j].x, 0);
        EXPECT_GT(v[j].y, v[j - 1].y);
        EXPECT_EQ(v[4 + j].y, 48);
        EXPECT_GT(v[4 + j].x, v[4 + j - 1].x);
        EXPECT_EQ(v[8 + j].x, 72);
        EXPECT_LT(v[8 + j].y, v[8 + j - 1].y);
        EXPECT_EQ(v[12 + j].y, 0);
        EXPECT_LT(v[12 + j].x, v[12 + j - 1].x);
    }
    // The middle sample of a side sits at its middle.
    EXPECT_NEAR(v[2].y, 24, 1e-4f);
    // Index 14 is the second of the three samples after corner 12, so it lies at half of the width
    // 72.
    EXPECT_NEAR(v[14].x, 36, 1e-4f);
    // Texture corners and the centre.
    const Mesh& mesh = draw->RingMesh();
    EXPECT_EQ(mesh.uvs[0], Vec2(0, 0));
    EXPECT_EQ(mesh.uvs[4], Vec2(0, 1));
    EXPECT_EQ(mesh.uvs[8], Vec2(1, 1));
    EXPECT_EQ(mesh.uvs[12], Vec2(1, 0));
    EXPECT_EQ(mesh.uvs[16], Vec2(0.5f, 0.5f));
    EXPECT_NEAR(mesh.uvs[2].y, 0.5f, 1e-5f);
}

TEST_F(DrawCharacterTest, ContourRedrawFollowsTheBottomAndCarriesAnimationOffsets) {
    DrawCharacter* draw = MakeBlob(3);
    std::vector<CharacterColliderPoint> contour = RestContour(*draw);
    // A copy, because the redraws below change what Vertices() gives back.
    const std::vector<Vec3> rest = draw->Vertices();

    // At rest the contour redraw reproduces the rest shape.
    draw->DrawContourShape(contour, {}, true);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_NEAR(Vec3::Distance(draw->Vertices()[i], rest[i]), 0, 1e-4f) << i;

    // A bottom point pressed 5 down moves exactly that vertex; the top-left
    // key point's animation offset lands on the top-left corner unturned
    // (flat ground); the additional offset moves everything.
    contour[14].ContourPoint.y -= 5;
    // Key point 1 belongs to vertex 4. Its corner goes from (0, 48) to (3, 52), and the additional
    // offset then lowers it to (3, 50).
    draw->AnimationKeyPoints[1].Point->AnimationPosition += Vec3{3, 4, 0};
    draw->AdditionalOffset = {0, -2, 0};
    draw->DrawContourShape(contour, {}, true);
    const auto& v = draw->Vertices();
    // 0 - 5 from the pressed contour point and -2 from the additional offset. Its neighbour 13
    // gets only the -2, which shows that the press does not spread along the ring.
    EXPECT_NEAR(v[14].y, -7, 1e-4f);
    EXPECT_NEAR(v[13].y, -2, 1e-4f);
    EXPECT_NEAR(v[4].x, 3, 1e-4f);
    EXPECT_NEAR(v[4].y, 48 + 4 - 2, 1e-4f);
    EXPECT_NEAR(v[8].y, 46, 1e-4f);

    // The drawn (smoothed) body stays within the contour's bounds and its
    // outline follows it.
    Object& o = draw->GetObject();
    const auto* body = o.GetComponent<MeshRenderer>();
    const auto* outline = o.GetComponent<LineRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(outline, nullptr);
    // The body has one vertex more than the outline has points: the centre of its fan.
    EXPECT_EQ(body->mesh.vertices.size(), outline->points.size() + 1);
    for (const Vec3& p : body->mesh.vertices) {
        EXPECT_GE(p.x, -0.01f);
        EXPECT_LE(p.x, 72.01f);
        // The limits are the lowest and highest vertices from above, -7 and 50, with 0.01 of
        // slack; smoothing that overshot a corner would break them.
        EXPECT_GE(p.y, -7.01f);
        EXPECT_LE(p.y, 50.01f);
    }
}

TEST_F(DrawCharacterTest, ContourForAnotherRingSizeIsIgnored) {
    DrawCharacter* draw = MakeBlob(3);
    const std::vector<Vec3> before = draw->Vertices();
    // Eight points against a ring of 16. They lie at (100, 100), outside the 72 by 48 body, so
    // even one point taken over would show in the comparison.
    std::vector<CharacterColliderPoint> wrong(8, CharacterColliderPoint({100, 100}));
    draw->DrawContourShape(wrong, {}, true);
    EXPECT_EQ(draw->Vertices(), before);
}

TEST_F(DrawCharacterTest, WorldColourFromTheSceneName) {
    struct Case {
        const char* scene;
        Color expected;
    };
    // Read from a fresh component because MakeBlob leaves MainColor alone; names that are not
    // worlds must keep this value.
    const Color designer = DrawCharacter{}.MainColor;
    const Case cases[] = {
        {"World-1-0", Color(1, 0, 0)}, {"World-a-intro", Color(1, 0, 0)}, {"World-3-2", Color(0, 0, 1)},
        {"World-5-9", Color(0, 1, 1)}, {"Sandbox", designer},             {"Menu", designer},
    };
    // The number after "World-" picks the entry one below it, so World-3-2 gives mainColors[2],
    // blue. The letter in World-a-intro falls to the first entry.
    for (const Case& c : cases) {
        DrawCharacter* draw = MakeBlob(3, {72, 48}, c.scene);
        EXPECT_EQ(draw->MainColor, c.expected) << c.scene;
        EXPECT_EQ(draw->PlayerColor(), c.expected) << c.scene;
        const auto* outline = draw->GetObject().GetComponent<LineRenderer>();
        EXPECT_LT(outline->color.r + outline->color.g + outline->color.b,
                  c.expected.r + c.expected.g + c.expected.b)
            << "the outline is darker than the body";
        scene.DestroyImmediate(&draw->GetObject());
    }
}

TEST_F(DrawCharacterTest, EyeScaleAndSortingTouchOnlyTheirEyeSystems) {
    DrawCharacter* draw = MakeBlob(3);
    Object& o = draw->GetObject();
    draw->SetEyeScale({2, 2, 1});
    EXPECT_EQ(draw->EyeScale(), Vec3(2, 2, 1));
    EXPECT_EQ(o.GetTransform().Find("RightEye")->LocalScale(), Vec3(2, 2, 1));
    // The glow's own scale stays at one half; only the eye level is set, and the glow is a level
    // deeper.
    EXPECT_EQ(o.GetTransform().Find("LeftEye/LeftGlow")->LocalScale(), Vec3(0.5f, 0.5f, 1));
    draw->SetEyeLayer("Tool");
    // Unlike the scale, the layer has to reach the glow below the eye.
    EXPECT_EQ(o.GetTransform().Find("LeftEye/LeftGlow")->GetObject().Layer(), Layers::NameToLayer("Tool"));
}

}  // namespace
}  // namespace sq
