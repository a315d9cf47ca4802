// Materials change what renderers draw: "_TintColor" tints sprites, meshes
// and text; "_Threshold" turns a sprite towards its infected look, more of
// it the higher it is, dissolving through its mask, and drains an
// untextured mesh of colour evenly. World text wraps at its width.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GeneratedArt.h"
#include "platform/MaterialProperty.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {

constexpr Color kLeaf{0.2f, 0.9f, 0.3f, 1};

struct Rig {
    Rig() : engine(Options()) {
        Camera* camera = engine.GetScene().CreateObject("camera")->AddComponent<Camera>();
        camera->orthographicSize = 100;
        camera->background = Color::Black();
    }
    static EngineOptions Options() {
        EngineOptions options;
        options.width = 200;
        options.height = 200;
        return options;
    }
    std::vector<uint8_t> Frame() {
        engine.Step(1.0f / 60);
        engine.Render();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(engine.GetRender().ReadPixels(rgba));
        return rgba;
    }
    Engine engine;
};

// Pixels of the frame that are still their healthy green, and those that turned.
struct Split {
    int green = 0, turned = 0;
};
Split Count(const std::vector<uint8_t>& rgba) {
    Split s;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        if (g > r + 80) ++s.green;        // the leaf, and its soft edge over the black ground
        else if (b > g + 10) ++s.turned;  // the infected violet grey
    }
    return s;
}

TEST(MaterialTest, TheInfectionThresholdTurnsMoreOfASpriteTheHigherItIs) {
    GeneratedArt::Define("test/leaf", {64, 64}, [](VectorCanvas& c) { c.RoundedRect({{0, 0}, {64, 64}}, 8, kLeaf); });
    std::vector<Split> splits;
    for (const float threshold : {0.0f, 0.3f, 0.6f, 1.0f}) {
        Rig rig;
        auto* sprite = rig.engine.GetScene().CreateObject("leaf")->AddComponent<SpriteRenderer>();
        sprite->texture = "test/leaf";
        sprite->size = {160, 160};
        sprite->material.SetFloat("_Threshold", threshold);
        splits.push_back(Count(rig.Frame()));
    }
    EXPECT_EQ(splits[0].turned, 0);
    EXPECT_GT(splits[0].green, 20000);
    for (size_t i = 1; i < splits.size(); ++i) EXPECT_GT(splits[i].turned, splits[i - 1].turned) << i;
    // Partly infected: both looks show at once, in blotches.
    EXPECT_GT(splits[1].green, 2000);
    EXPECT_GT(splits[1].turned, 2000);
    EXPECT_LT(splits[3].green, 100);
}

TEST(MaterialTest, TintAndInfectionReachMeshesAndText) {
    Rig rig;
    auto* mesh = rig.engine.GetScene().CreateObject("mesh")->AddComponent<MeshRenderer>();
    mesh->color = kLeaf;
    mesh->mesh.vertices = {{-90, -90, 0}, {-10, -90, 0}, {-10, -10, 0}, {-90, -10, 0}};
    mesh->mesh.triangles = {0, 1, 2, 0, 2, 3};
    auto* tinted = rig.engine.GetScene().CreateObject("tinted")->AddComponent<MeshRenderer>();
    tinted->mesh = mesh->mesh;
    tinted->GetTransform().SetPosition({100, 0, 0});
    tinted->material.SetColor("_TintColor", {1, 0, 0, 1});  // white times red
    const std::vector<uint8_t> before = rig.Frame();
    const auto at = [](const std::vector<uint8_t>& rgba, int x, int y) { return &rgba[(static_cast<size_t>(y) * 200 + x) * 4]; };
    EXPECT_GT(at(before, 50, 150)[1], 200);  // the plain mesh is green
    EXPECT_GT(at(before, 150, 150)[0], 240);  // the tinted one red
    EXPECT_LT(at(before, 150, 150)[1], 10);
    mesh->material.SetFloat("_Threshold", 1);
    const std::vector<uint8_t> after = rig.Frame();
    EXPECT_LT(at(after, 50, 150)[1], 150);  // drained of its green
    EXPECT_GT(at(after, 50, 150)[2], 40);   // towards a dusky violet grey
}

// Levels and prefabs set material properties as data, whichever order the
// object's components come in.
TEST(MaterialTest, AMaterialPropertyReachesEveryRendererOfItsObject) {
    Rig rig;
    Object* tree = rig.engine.GetScene().CreateObject("tree");
    auto* property = tree->AddComponent<MaterialProperty>();
    property->Property = "_Threshold";
    property->Value = 0.5f;
    auto* sprite = tree->AddComponent<SpriteRenderer>();
    auto* label = tree->AddComponent<TextRenderer>();
    rig.Frame();
    EXPECT_EQ(sprite->material.GetFloat("_Threshold"), 0.5f);
    EXPECT_EQ(label->material.GetFloat("_Threshold"), 0.5f);
}

TEST(WorldTextTest, TextWrapsAtItsWidthAndSitsOnItsPivot) {
    Rig rig;
    auto* text = rig.engine.GetScene().CreateObject("bubble")->AddComponent<TextRenderer>();
    text->text = "A speech bubble says a few words";
    text->fontSize = 20;
    rig.Frame();
    const Vec2 line = text->Measured();
    ASSERT_GT(line.x, 100);
    text->wrapWidth = 90;
    text->pivot = 0;  // its bottom on the object
    const std::vector<uint8_t> rgba = rig.Frame();
    const Vec2 block = text->Measured();
    EXPECT_LE(block.x, 90.5f);
    EXPECT_GT(block.y, 2.5f * line.y);  // three lines or more
    // Nothing drawn below the object's point (the middle row), all above it.
    int below = 0, above = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) (y > 101 ? below : above) += rgba[(static_cast<size_t>(y) * 200 + x) * 4] > 128;
    EXPECT_EQ(below, 0);
    EXPECT_GT(above, 50);
}

}  // namespace
}  // namespace sq
