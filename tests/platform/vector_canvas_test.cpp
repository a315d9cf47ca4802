// Vector shapes drawn into images: filled where they are, clear where they
// are not, and soft (partly covered pixels) only along their edges; rims in
// their own colour; generated textures drawn at the scale they are shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/GeneratedArt.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/VectorCanvas.h"

namespace sq {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct ShapeCase {
    const char* name;
    std::function<void(VectorCanvas&, const ShapeStyle&)> draw;
    Vec2 inside;   // design units
    Vec2 outside;
};

TEST(VectorCanvasTest, ShapesFillInsideStayClearOutsideAndSoftenOnlyTheirEdges) {
    const ShapeCase cases[] = {
        {"rounded rect", [](VectorCanvas& c, const ShapeStyle& s) { c.RoundedRect({{10, 10}, {90, 70}}, 20, s); },
         {50, 40}, {12, 12}},
        {"circle", [](VectorCanvas& c, const ShapeStyle& s) { c.Circle({50, 50}, 30, s); }, {50, 50}, {25, 25}},
        {"ellipse", [](VectorCanvas& c, const ShapeStyle& s) { c.Ellipse({50, 50}, {40, 15}, s); }, {80, 50}, {50, 70}},
        {"capsule", [](VectorCanvas& c, const ShapeStyle& s) { c.Capsule({20, 50}, {80, 50}, 10, s); }, {85, 50}, {50, 65}},
        {"arc", [](VectorCanvas& c, const ShapeStyle& s) { c.Arc({50, 50}, 30, 0, 180, 10, s); }, {50, 80}, {50, 20}},
        {"star", [](VectorCanvas& c, const ShapeStyle& s) { c.Star({50, 50}, 5, 40, 18, 4, 0, s); }, {50, 85}, {20, 85}},
        {"path", [](VectorCanvas& c, const ShapeStyle& s) {
             VectorPath p;
             p.MoveTo({10, 10}).LineTo({90, 10}).QuadTo({50, 130}, {10, 10});
             c.Fill(p, s);
         }, {50, 40}, {15, 60}},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        for (const float scale : {1.0f, 3.0f}) {
            VectorCanvas canvas({100, 100}, scale);
            ASSERT_EQ(canvas.Width(), static_cast<int>(100 * scale));
            shape.draw(canvas, kRed);
            // Canvas pixels run top down; design units run up.
            const auto at = [&](Vec2 p) {
                return canvas.Pixel(static_cast<int>(p.x * scale), canvas.Height() - 1 - static_cast<int>(p.y * scale));
            };
            EXPECT_EQ(at(shape.inside), kRed);
            EXPECT_EQ(at(shape.outside).a, 0);
            int solid = 0, soft = 0;
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x) {
                    const float a = canvas.Pixel(x, y).a;
                    solid += a >= 1;
                    soft += a > 0 && a < 1;
                }
            EXPECT_GT(soft, 0) << "no anti-aliased edge";
            // The soft pixels are a rim about a pixel wide, whatever the scale.
            EXPECT_LT(soft, solid / 2);
        }
    }
}

TEST(VectorCanvasTest, RimsGradientsAndFeathersColourTheirPartOfTheShape) {
    VectorCanvas canvas({100, 100}, 1);
    canvas.Circle({50, 50}, 40, ShapeStyle(kRed).Rim(6, kBlue));
    EXPECT_EQ(canvas.Pixel(50, 49), kRed);   // the middle keeps the face
    EXPECT_EQ(canvas.Pixel(13, 49), kBlue);  // 3 units inside the edge: the rim

    VectorCanvas ramp({100, 10}, 1);
    ramp.RoundedRect({{0, 0}, {100, 10}}, 0, Paint::Linear({0, 0}, kRed, {100, 0}, kBlue));
    EXPECT_GT(ramp.Pixel(5, 5).r, 0.9f);
    EXPECT_GT(ramp.Pixel(95, 5).b, 0.9f);
    EXPECT_NEAR(ramp.Pixel(50, 5).r, 0.5f, 0.02f);

    // A feathered (blurred) edge fades over many pixels, not one.
    VectorCanvas blur({100, 100}, 1);
    blur.Circle({50, 50}, 30, ShapeStyle(kRed).Feather(12));
    int soft = 0;
    for (int x = 0; x < 50; ++x) soft += blur.Pixel(x, 49).a > 0.02f && blur.Pixel(x, 49).a < 0.98f;
    EXPECT_GE(soft, 10);
}

TEST(VectorCanvasTest, ASizeBeyondTheLimitGivesAnEmptyImageInsteadOfGigabytes) {
    VectorCanvas huge({1e6f, 1e6f}, 10);
    EXPECT_EQ(huge.Width(), 1);
    huge.Circle({5e5f, 5e5f}, 4e5f, kRed);  // draws nothing, costs nothing
    VectorCanvas bad({64, 64}, std::nanf(""));
    EXPECT_EQ(bad.Width(), 64);
}

// A generated disc shown small and large: drawn from an image of about the
// size it is shown at, so its edge is as sharp (a pixel or two of blend) at
// 512 pixels as at 64, where one image stretched would go blocky.
TEST(GeneratedArtTest, ArtIsDrawnAtTheScaleItIsShownSoEdgesStayOnePixelSoft) {
    GeneratedArt::Define("test/disc", {64, 64}, [](VectorCanvas& c) { c.Circle({32, 32}, 30, kRed); });
    for (const float shown : {64.0f, 200.0f, 230.0f, 512.0f}) {
        SCOPED_TRACE(shown);
        EngineOptions options;
        options.width = 600;
        options.height = 600;
        Engine engine(options);
        Camera* camera = engine.GetScene().CreateObject("camera")->AddComponent<Camera>();
        camera->orthographicSize = 300;
        camera->background = Color::Black();
        auto* sprite = engine.GetScene().CreateObject("disc")->AddComponent<SpriteRenderer>();
        sprite->texture = "test/disc";
        sprite->size = {shown, shown};
        engine.Step(1.0f / 60);
        engine.Render();
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(engine.GetRender().ReadPixels(rgba));
        // A row where the edge runs at 45 degrees, so it is never pixel-aligned.
        const size_t row = 300 - static_cast<size_t>(shown * 30 / 64 * 0.7071f);
        int blended = 0, lit = 0;
        for (size_t x = 0; x < 600; ++x) {
            const uint8_t red = rgba[(row * 600 + x) * 4];
            blended += red > 20 && red < 235;
            lit += red >= 235;
        }
        EXPECT_GT(lit, shown * 0.5f);
        EXPECT_GE(blended, 2);
        EXPECT_LE(blended, 6);  // both edges together
    }
}

// Never drawn larger than shown (nearest sampling would skip the soft edge's
// texels), and never much smaller (it would go blocky).
TEST(GeneratedArtTest, ScaleStepsStayJustBelowWhatIsShown) {
    for (const float wanted : {0.2f, 0.5f, 1.0f, 1.3f, 2.0f, 3.125f, 3.7f}) {
        const float step = GeneratedArt::ScaleStep(wanted);
        EXPECT_LE(step, wanted * 1.001f);
        EXPECT_GT(step, wanted / 1.2f);
    }
    EXPECT_EQ(GeneratedArt::ScaleStep(1000), 8);
    EXPECT_EQ(GeneratedArt::ScaleStep(0), 1);
    EXPECT_EQ(GeneratedArt::ScaleStep(std::nanf("")), 1);
}

}  // namespace
}  // namespace sq
