// Rendering: headless frames are what screenshot checks, the --screenshot
// option and every visual test compare, so pixels must land where the camera
// maths says, sort as designed, and come out the same on every run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshShapes.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "AllocationCounter.h"


namespace sq {
namespace {

// Builds small scenes in a headless engine, draws them and compares bytes read back at chosen
// pixels with colours worked out by hand. Tests on the RenderTest fixture share one path:
// AddCamera and AddSprite fill the scene, Frame draws it and copies the picture into `pixels`, and
// At reads that copy, so a change to the scene shows up only after another Frame. Tests needing
// other options or several engines make their own. The probe positions below are worked out for
// this output size, so changing it means working them out again.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// AddCamera clears to this colour, so a pixel equal to it was drawn by nothing.
constexpr Color kBackground{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

// Sets just the size and the data folder; the other options keep their defaults. The texture test
// adds its own assets folder on top.
EngineOptions SmallHeadless() {
    EngineOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.dataDir = ScratchFolder() + "/render_test/data";
    return options;
}

// Channels are ints from 0 to 255, so they print as numbers, where uint8_t would print as
// characters. Equality includes alpha, so a background check also demands an opaque pixel.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
// gtest finds this through the type's namespace and uses it to show colours when a check fails.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}
// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 and so 128.
Rgba Bytes(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

class RenderTest : public ::testing::Test {
protected:
    // Must stay declared before `scene` and `render`: members are initialised in order, and both
    // references are taken from it. gtest builds a new fixture for each test, so no scene carries
    // over.
    Engine engine{SmallHeadless()};
    Scene& scene = engine.GetScene();
    RenderSystem& render = engine.GetRender();
    // The last frame read back, four bytes per pixel, top row first. Empty until Frame has run.
    std::vector<uint8_t> pixels;

    // A camera centred on `centre` showing 2 * orthographicSize world units of height.
    Camera* AddCamera(Vec2 centre, float orthographicSize) {
        Object* o = scene.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetLocalPosition(centre);
        auto* camera = o->AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        camera->background = kBackground;
        return camera;
    }
    // `position` is where the sprite's centre lands unless the test changes the pivot. Tests set
    // further fields through the returned pointer before calling Frame.
    SpriteRenderer* AddSprite(const std::string& name, Vec2 position, Vec2 size, Color color,
                              const std::string& layer = "Default", int order = 0) {
        Object* o = scene.CreateObject(name);
        o->GetTransform().SetLocalPosition(position);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->size = size;
        sprite->color = color;
        sprite->sortingLayer = layer;
        sprite->sortingOrder = order;
        return sprite;
    }
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Frame() {
        render.Render(scene);
        ASSERT_TRUE(render.ReadPixels(pixels));
    }
    // Screen pixel, y down from the top.
    Rgba At(int x, int y) const {
        // Rows follow each other without padding: At(170, 90) starts at byte (90 * 320 + 170) * 4
        // = 115880. There is no range check, so x must stay within 0..319 and y within 0..199.
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

TEST_F(RenderTest, MeshPixelsLandWhereTheCameraPutsThem) {
    ASSERT_TRUE(render.Ok());
    Camera* camera = AddCamera({100, 50}, 50);  // 2 pixels per world unit
    // The output height divided by the world height shown: 200 / (2 * 50) = 2.
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 2.0f);

    // A 10x10 quad with its corner on the view centre: screen x 160..180, y 80..100.
    Object* plain = scene.CreateObject("Plain");
    // World y grows upwards and screen y downwards, so the quad's 10 units reach 20 pixels up from
    // the centre row, 100.
    plain->GetTransform().SetLocalPosition({100, 50});
    MeshShapes::FillRect(plain->AddComponent<MeshRenderer>()->mesh, {{0, 0}, {10, 10}}, kRed);

    // A 10x2 bar, rotated a quarter turn and stretched twice along its own x,
    // under a moved parent: world x 68..70, y 50..70 -> screen x 96..100, y 60..100.
    Object* parent = scene.CreateObject("Parent");
    parent->GetTransform().SetLocalPosition({20, 0});
    Object* turned = scene.CreateObject("Turned", parent);
    // Scale comes first, then rotation, then the two positions. The bar's far corner (10, 2)
    // becomes (20, 2), then (-2, 20), then (68, 70) after adding (50, 50) and the parent's (20,
    // 0). On screen that is x = 160 + (68 - 100) * 2 = 96 and y = 100 - (70 - 50) * 2 = 60.
    // Rotating before scaling would give a shorter, thicker bar.
    turned->GetTransform().SetLocalPosition({50, 50});
    turned->GetTransform().SetLocalRotation(90);
    turned->GetTransform().SetLocalScale({2, 1, 1});
    MeshShapes::FillRect(turned->AddComponent<MeshRenderer>()->mesh, {{0, 0}, {10, 2}}, kBlue);

    Frame();
    // Probes lie a little inside or outside the edges, so the rounding of an edge pixel does not
    // decide the result.
    EXPECT_EQ(At(170, 90), Bytes(kRed));
    EXPECT_EQ(At(161, 81), Bytes(kRed));
    EXPECT_EQ(At(178, 98), Bytes(kRed));
    EXPECT_EQ(At(157, 90), Bytes(kBackground));
    EXPECT_EQ(At(182, 90), Bytes(kBackground));
    EXPECT_EQ(At(170, 77), Bytes(kBackground));
    EXPECT_EQ(At(170, 102), Bytes(kBackground));

    // These two probes sit near the bar's ends. The first fails if the stretch follows the world's
    // x axis instead of the bar's own.
    EXPECT_EQ(At(98, 62), Bytes(kBlue));
    EXPECT_EQ(At(98, 97), Bytes(kBlue));
    EXPECT_EQ(At(102, 80), Bytes(kBackground));
    EXPECT_EQ(At(94, 80), Bytes(kBackground));
    EXPECT_EQ(At(98, 56), Bytes(kBackground));

    // The camera's own conversions agree with what was drawn.
    const Vec2 corner = camera->WorldToScreen({110, 60, 0});
    EXPECT_FLOAT_EQ(corner.x, 180);
    EXPECT_FLOAT_EQ(corner.y, 80);
    // The way back from the same point must return the world position it came from.
    const Vec3 back = camera->ScreenToWorld({180, 80});
    EXPECT_FLOAT_EQ(back.x, 110);
    EXPECT_FLOAT_EQ(back.y, 60);
    EXPECT_EQ(render.MainCamera(), camera);

    // Moving the camera right moves the picture left.
    camera->GetTransform().SetLocalPosition({110, 50});
    // Ten units at 2 pixels each shift the quad by 20 pixels, from x 160..180 to 140..160.
    Frame();
    EXPECT_EQ(At(150, 90), Bytes(kRed));
    EXPECT_EQ(At(170, 90), Bytes(kBackground));
}

TEST_F(RenderTest, NoCameraDrawsWorldUnitsAsPixelsOnADarkClear) {
    AddSprite("Dot", {20, 30}, {4, 4}, kGreen);
    Frame();
    // Without a camera the origin is the bottom-left corner with y up, so world y 30 is screen row
    // 170.
    EXPECT_EQ(At(20, kHeight - 30), Bytes(kGreen));
    const Rgba clear = At(5, 5);
    // The clear colour is not pinned to exact values; it only has to stay below an average of 64
    // per channel and be opaque.
    EXPECT_LT(clear.r + clear.g + clear.b, 3 * 64);  // dark, and not the sprite
    EXPECT_EQ(clear.a, 255);
    EXPECT_EQ(render.MainCamera(), nullptr);
}

// Draw order is decided by sorting layer first, then by order within the layer, then by creation.
// Each case places two overlapping squares and looks at which colour wins where they meet.
TEST_F(RenderTest, SortingDecidesWhatIsOnTop) {
    struct Case {
        const char* what;
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        bool firstOnTop;
    };
    // Several cases give the losing side the higher order, which shows that order does not count
    // across layers: Background at 5 still lies under Platform at -5.
    const Case cases[] = {
        {"higher sorting layer wins over creation order", "Foreground", 0, "Default", 0, true},
        {"lower sorting layer loses to a later one", "Background", 5, "Platform", -5, false},
        {"same layer: higher order wins", "Player", 3, "Player", 1, true},
        {"same layer and order: the later one draws over", "Default", 0, "Default", 0, false},
        {"unknown layers sort as Default", "NoSuchLayer", 0, "Background", 9, true},
        {"UI sorts above everything", "UI", -100, "Foreground", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's camera and squares, which would otherwise be drawn as well.
        scene.Clear();
        AddCamera({0, 0}, 100);
        // At one pixel per unit the first square covers screen x 140..180 and the second 150..190.
        // The probe at 170 is in the overlap, 145 is in the first alone and 185 in the second
        // alone.
        AddSprite("First", {0, 0}, {40, 40}, kRed, c.firstLayer, c.firstOrder);
        AddSprite("Second", {10, 0}, {40, 40}, kBlue, c.secondLayer, c.secondOrder);
        Frame();
        EXPECT_EQ(At(kWidth / 2 + 10, kHeight / 2), Bytes(c.firstOnTop ? kRed : kBlue));
        EXPECT_EQ(At(kWidth / 2 - 15, kHeight / 2), Bytes(kRed));   // only the first covers this
        EXPECT_EQ(At(kWidth / 2 + 25, kHeight / 2), Bytes(kBlue));  // only the second
    }

    // What draws on top blends by its alpha.
    scene.Clear();
    AddCamera({0, 0}, 100);
    AddSprite("Under", {0, 0}, {40, 40}, kRed);
    AddSprite("Glass", {0, 0}, {40, 40}, kBlue.WithAlpha(0.5f));
    Frame();
    const Rgba mixed = At(kWidth / 2, kHeight / 2);
    // Half blue over full red leaves 127.5 of each; the tolerance of 2 allows for rounding. Alpha
    // stays 255 because the red below is opaque.
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(mixed.a, 255);
}

// Three separate switches, on the renderer's visibility, the component and its object, must each
// keep a sprite off the screen.
TEST_F(RenderTest, HiddenDisabledAndInactiveRenderersDoNotDraw) {
    AddCamera({0, 0}, 100);
    SpriteRenderer* hidden = AddSprite("Hidden", {-100, 0}, {20, 20}, kRed);
    SpriteRenderer* disabled = AddSprite("Disabled", {0, 0}, {20, 20}, kRed);
    SpriteRenderer* inactive = AddSprite("Inactive", {100, 0}, {20, 20}, kRed);
    hidden->visible = false;
    disabled->SetEnabled(false);
    inactive->GetObject().SetActive(false);
    Frame();
    for (int x : {kWidth / 2 - 100, kWidth / 2, kWidth / 2 + 100}) EXPECT_EQ(At(x, kHeight / 2), Bytes(kBackground));
    // The count shows that the sprites were skipped, not drawn somewhere the probes do not look.
    EXPECT_EQ(render.Stats().renderers, 0);

    // Re-enabled, it keeps its place: still under a sprite created after it.
    SpriteRenderer* later = AddSprite("Later", {0, 0}, {20, 20}, kBlue);
    // Both sprites share layer and order, so creation decides. A renderer added to the end of a
    // list on being enabled would wrongly cover the later one.
    disabled->SetEnabled(true);
    Frame();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), Bytes(kBlue));
    later->GetObject().SetActive(false);
    Frame();
    // With the later sprite gone, red appears, so the re-enabled sprite was being drawn underneath
    // all along.
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), Bytes(kRed));
}

TEST_F(RenderTest, UiLayerDrawsInScreenPixelsFromTheBottomLeft) {
    // A camera far away and zoomed out must not move or scale UI.
    AddCamera({5000, -3000}, 1000);
    SpriteRenderer* badge = AddSprite("Badge", {0, 0}, {10, 6}, kGreen, "UI");
    // Puts the bottom-left corner, not the centre, on the object's position.
    badge->pivot = {0, 0};
    // The object's layer is what selects screen pixels. The "UI" passed to AddSprite is the
    // sorting layer, which affects just the draw order.
    badge->GetObject().SetLayer(Layers::NameToLayer("UI"));
    badge->GetObject().GetTransform().SetLocalPosition({30, 20});
    Frame();
    // UI x 30..40, y 20..26 -> screen rows 174..180.
    EXPECT_EQ(At(31, kHeight - 21), Bytes(kGreen));
    EXPECT_EQ(At(39, kHeight - 25), Bytes(kGreen));
    EXPECT_EQ(At(41, kHeight - 23), Bytes(kBackground));
    EXPECT_EQ(At(35, kHeight - 27), Bytes(kBackground));
    EXPECT_EQ(At(35, kHeight - 19), Bytes(kBackground));
}

TEST_F(RenderTest, LineHasItsWidthAndBlendsFromStartToEndColour) {
    AddCamera({0, 0}, 100);  // 1 pixel per unit
    Object* o = scene.CreateObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    // The line runs from screen x 60 to 260. The outer probes are 2 pixels from its ends, about 1%
    // of the way along, so the other colour has barely begun to show.
    line->points = {{-100, 0, 0}, {100, 0, 0}};
    line->width = 10;
    line->startColor = kRed;
    line->endColor = kBlue;
    Frame();
    const Rgba left = At(kWidth / 2 - 98, kHeight / 2);
    const Rgba right = At(kWidth / 2 + 98, kHeight / 2);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    const Rgba middle = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
    // Width 10 means 5 pixels on each side of the centre: 4 away is still on the line, 7 away is
    // not.
    EXPECT_NE(At(kWidth / 2, kHeight / 2 + 4), Bytes(kBackground));
    EXPECT_EQ(At(kWidth / 2, kHeight / 2 + 7), Bytes(kBackground));
    EXPECT_EQ(At(kWidth / 2, kHeight / 2 - 7), Bytes(kBackground));

    // A closed square outline: its edges are drawn, its inside is not.
    line->points = {{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}};
    // Joins the last point (-40, 40) to the first (-40, -40). That is the left edge, at screen x
    // 120, which would be absent without the loop.
    line->loop = true;
    line->width = 4;
    // With both end colours red, every edge can be compared exactly instead of allowing for a
    // blend.
    line->endColor = kRed;
    Frame();
    EXPECT_EQ(At(kWidth / 2 - 40, kHeight / 2), Bytes(kRed));  // the closing edge
    EXPECT_EQ(At(kWidth / 2 + 40, kHeight / 2), Bytes(kRed));
    EXPECT_EQ(At(kWidth / 2, kHeight / 2 - 40), Bytes(kRed));
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), Bytes(kBackground));
}

TEST_F(RenderTest, TextDrawsGlyphsAndIsRasterisedOnlyOnce) {
    AddCamera({0, 0}, 100);
    Object* o = scene.CreateObject("Label");
    o->SetLayer(Layers::NameToLayer("UI"));
    // On the UI layer this is in pixels, so the anchor is the middle of the screen.
    o->GetTransform().SetLocalPosition({kWidth / 2, kHeight / 2});
    auto* text = o->AddComponent<TextRenderer>();
    text->text = "Squidge é";
    text->fontSize = 40;
    text->color = kGreen;
    Frame();
    // The bounds start reversed, so the first lit pixel sets both.
    int lit = 0, minX = kWidth, maxX = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = At(x, y);
            if (p == Bytes(kBackground)) continue;
            // Smoothed glyph edges are darker greens, so just the absence of red and blue is
            // checked, not equality with kGreen.
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.b, 0);
            ++lit;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            EXPECT_NEAR(y, kHeight / 2, 25);  // within the line height around the anchor
        }
    EXPECT_GT(lit, 300);
    EXPECT_NEAR((minX + maxX) / 2, kWidth / 2, 6);  // centred on the anchor
    // The statistic covers the last frame alone: one for the first drawing, none while the cached
    // text is reused, and one again once the string changes.
    EXPECT_EQ(render.Stats().textRenders, 1);

    Frame();
    EXPECT_EQ(render.Stats().textRenders, 0);
    text->text = "Other";
    Frame();
    EXPECT_EQ(render.Stats().textRenders, 1);
}

// A scene using every renderer kind, for the repeatability checks.
void BuildBusyScene(Scene& scene) {
    Object* cam = scene.CreateObject("Main Camera");
    // Fractional positions and sizes put edges between pixels, and the translucent colours make
    // draw order visible, so small differences between runs reach the bytes.
    cam->GetTransform().SetLocalPosition({3.5f, -1.25f});
    cam->AddComponent<Camera>()->orthographicSize = 7.3f;
    Object* blob = scene.CreateObject("Blob");
    blob->GetTransform().SetLocalRotation(17);
    auto* mesh = blob->AddComponent<MeshRenderer>();
    MeshShapes::FillCircle(mesh->mesh, {1, 1}, 3.3f, Color{0.9f, 0.4f, 0.6f, 0.8f}, 40);
    MeshShapes::Outline(mesh->mesh, {{-5, -5}, {6, -4}, {2, 5}}, 0.4f, true, Color{0.2f, 0.8f, 0.3f, 0.5f});
    Object* sprite = scene.CreateObject("Sprite");
    sprite->GetTransform().SetLocalPosition({6.1f, 2.2f});
    auto* s = sprite->AddComponent<SpriteRenderer>();
    s->size = {2.7f, 1.3f};
    s->color = Color{0.3f, 0.3f, 1, 0.6f};
    s->sortingLayer = "Foreground";
    auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
    line->points = {{-6, 3, 0}, {0, 4.5f, 0}, {3, -2, 0}, {9, 1, 0}};
    line->width = 0.35f;
    line->startColor = Color{1, 1, 0, 1};
    line->endColor = Color{0, 1, 1, 0.4f};
    Object* label = scene.CreateObject("Label");
    label->SetLayer(Layers::NameToLayer("UI"));
    label->GetTransform().SetLocalPosition({60, 30});
    auto* text = label->AddComponent<TextRenderer>();
    text->text = "Level 1-3\nEssences 2/5";
    text->fontSize = 18;
    text->align = TextAlign::Left;
}

TEST(RenderRepeatTest, FramesAreIdenticalAcrossRunsAndEngines) {
    std::vector<uint8_t> first, second, other;
    {
        Engine engine{SmallHeadless()};
        BuildBusyScene(engine.GetScene());
        engine.Render();
        ASSERT_TRUE(engine.GetRender().ReadPixels(first));
        // The second frame can reuse what the first one cached, so this also compares cached
        // drawing with fresh drawing.
        engine.Render();
        ASSERT_TRUE(engine.GetRender().ReadPixels(second));
        // Guards against empty frames, which would match each other without proving anything.
        EXPECT_GT(engine.GetRender().Stats().drawCalls, 3);
    }
    {
        Engine engine{SmallHeadless()};
        engine.GetScene().CreateObject("Unrelated");  // shifts ids and addresses
        BuildBusyScene(engine.GetScene());
        engine.Render();
        ASSERT_TRUE(engine.GetRender().ReadPixels(other));
    }
    ASSERT_EQ(first.size(), static_cast<size_t>(kWidth * kHeight * 4));
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == other);
}

TEST(RenderRepeatTest, SteadyStateDrawingDoesNotAllocate) {
    Engine engine{SmallHeadless()};
    BuildBusyScene(engine.GetScene());
    engine.Render();  // first frames grow buffers and fill the caches
    engine.Render();
    // The counter is cleared before counting starts, and counting stops before the check below, so
    // gtest's own allocations stay out of the result.
    test::g_allocations = 0;
    test::g_countAllocations = true;
    for (int i = 0; i < 3; ++i) engine.Render();
    test::g_countAllocations = false;
    EXPECT_EQ(test::g_allocations.load(), 0);
}

TEST_F(RenderTest, ResizedOutputKeepsDrawingAtTheNewSize) {
    // Gives 200 / 100 = 2 pixels per unit now, and 100 / 100 = 1 once the height is halved.
    Camera* camera = AddCamera({0, 0}, 50);
    AddSprite("Square", {0, 0}, {10, 10}, kRed);
    Object* label = scene.CreateObject("Label");
    label->SetLayer(Layers::NameToLayer("UI"));
    label->GetTransform().SetLocalPosition({40, 20});
    label->AddComponent<TextRenderer>()->text = "Resize";
    Frame();

    // Textures made for the old target (the cached text) must not be reused.
    render.Resize(160, 100);
    ASSERT_TRUE(render.Ok());
    EXPECT_EQ(render.Width(), 160);
    EXPECT_EQ(render.Height(), 100);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 1.0f);
    render.Render(scene);
    // The label's text has not changed, so a render here means that the texture cached before the
    // resize was dropped.
    EXPECT_EQ(render.Stats().textRenders, 1);
    std::vector<uint8_t> small;
    ASSERT_TRUE(render.ReadPixels(small));
    ASSERT_EQ(small.size(), 160u * 100u * 4u);
    // At cannot be used here, since it assumes rows of kWidth pixels and these have 160.
    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 160 + x) * 4;
        return Rgba{small[i], small[i + 1], small[i + 2], small[i + 3]};
    };
    // The square covers x 75..85 at the new scale. At the old scale it would reach 90 and cover
    // the second probe.
    EXPECT_EQ(at(80, 50), Bytes(kRed));
    EXPECT_EQ(at(86, 50), Bytes(kBackground));  // 10 units are 10 pixels now

    LogCapture log;
    // A zero width is refused with one warning, and the previous size stays in force.
    render.Resize(0, 100);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(render.Width(), 160);
}

TEST_F(RenderTest, SavedPngReloadsWithTheFramesPixels) {
    AddCamera({0, 0}, 100);
    AddSprite("Square", {0, 0}, {50, 50}, kRed);
    Frame();
    const std::string path = ::testing::TempDir() + "render_test/shots/frame.png";
    // Removes a picture left by an earlier run, which could otherwise be reloaded in place of this
    // one.
    std::filesystem::remove(path);
    ASSERT_TRUE(render.SavePng(path));  // makes the missing folders
    int w = 0, h = 0;
    std::vector<uint8_t> loaded;
    ASSERT_TRUE(RenderSystem::ReadPng(path, w, h, loaded));
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // PNG is lossless, so the reloaded bytes must match exactly, alpha and row order included.
    EXPECT_TRUE(loaded == pixels);
    // A folder that cannot be made (a file stands in its way) fails with a log line.
    const std::string blocker = ScratchFolder() + "/render_test/blocker";
    { std::ofstream(blocker) << "x"; }
    LogCapture log;
    EXPECT_FALSE(render.SavePng(blocker + "/frame.png"));
    EXPECT_TRUE(log.Contains(blocker));
}

// The picture is painted by one engine and loaded by a second. Its four quarters are not
// symmetric, so a mirrored or upside-down texture shows up as a wrong colour.
TEST(RenderTextureTest, SpriteTexturesKeepTheirOrientationAndFlip) {
    // A 32x32 picture, red on top and blue below, green in the top-left corner.
    const std::string assets = ScratchFolder() + "/render_test/assets";
    {
        // A 32x32 output without a camera makes the whole frame the picture, one world unit to a
        // pixel.
        EngineOptions options;
        options.width = 32;
        options.height = 32;
        options.dataDir = ScratchFolder() + "/render_test/data";
        Engine painter{options};
        Scene& scene = painter.GetScene();
        auto paint = [&](Vec2 centre, Vec2 size, Color color) {
            Object* o = scene.CreateObject("Paint");
            o->GetTransform().SetLocalPosition(centre);
            auto* s = o->AddComponent<SpriteRenderer>();
            s->size = size;
            s->color = color;
        };
        // Centre 24 with height 16 covers y 16..32, the upper half. Green is painted last so that
        // it covers the left part of the red.
        paint({16, 24}, {32, 16}, kRed);    // no camera: world units are pixels, y up
        paint({16, 8}, {32, 16}, kBlue);
        paint({8, 24}, {16, 16}, kGreen);
        painter.Render();
        ASSERT_TRUE(painter.SaveScreenshot(assets + "/art/corner.png"));
    }
    EngineOptions options = SmallHeadless();
    // Texture names are relative to this folder and leave out the extension: "art/corner" loads
    // art/corner.png.
    options.assetsDir = assets;
    Engine engine{options};
    Scene& scene = engine.GetScene();
    auto* sprite = scene.CreateObject("Picture")->AddComponent<SpriteRenderer>();
    sprite->GetTransform().SetLocalPosition({kWidth / 2, kHeight / 2});
    sprite->size = {64, 64};
    sprite->texture = "art/corner";
    std::vector<uint8_t> px;
    auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]};
    };
    // Drawn at 64x64, each quarter of the picture covers 32x32 pixels, and these are the centres
    // of the quarters, far from any blending where colours meet.
    const int left = kWidth / 2 - 16, right = kWidth / 2 + 16, top = kHeight / 2 - 16, bottom = kHeight / 2 + 16;
    engine.Render();
    ASSERT_TRUE(engine.GetRender().ReadPixels(px));
    EXPECT_EQ(at(left, top), Bytes(kGreen));
    EXPECT_EQ(at(right, top), Bytes(kRed));
    EXPECT_EQ(at(left, bottom), Bytes(kBlue));

    sprite->flipX = true;
    engine.Render();
    ASSERT_TRUE(engine.GetRender().ReadPixels(px));
    EXPECT_EQ(at(left, top), Bytes(kRed));
    EXPECT_EQ(at(right, top), Bytes(kGreen));

    // Undone first, so that the next frame shows the vertical flip alone: green moves from top
    // left to bottom left, and blue takes its place.
    sprite->flipX = false;
    sprite->flipY = true;
    sprite->color = Color{1, 1, 1, 1}.Scaled(0.5f);  // the sprite's colour tints its texture
    engine.Render();
    ASSERT_TRUE(engine.GetRender().ReadPixels(px));
    EXPECT_EQ(at(left, bottom), Bytes(kGreen.Scaled(0.5f)));
    EXPECT_EQ(at(left, top), Bytes(kBlue.Scaled(0.5f)));
}

// Two frames are drawn because the warning must come once, not once per frame.
TEST_F(RenderTest, MissingTextureDrawsAPlainRectangleAndLogsOnce) {
    AddCamera({0, 0}, 100);
    SpriteRenderer* sprite = AddSprite("Ghost", {0, 0}, {20, 20}, kBlue);
    sprite->texture = "no/such/texture";
    LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), Bytes(kBlue));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no/such/texture"));
}

TEST_F(RenderTest, BadMeshIndicesAreReportedNotDrawn) {
    AddCamera({0, 0}, 100);
    auto* mesh = scene.CreateObject("Broken")->AddComponent<MeshRenderer>();
    mesh->mesh.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // Index 7 is past the three vertices. The error names the object and is logged once over two
    // frames, and the draw count of 0 shows that nothing of the mesh is drawn.
    mesh->mesh.triangles = {0, 1, 7};
    LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_EQ(render.Stats().drawCalls, 0);
}

TEST(RenderRegistryTest, LevelsCanConfigureEveryRenderer) {
    // Each list holds fields that must exist by name; a renderer may offer more without failing
    // the test.
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"MeshRenderer", {"SortingLayer", "SortingOrder", "Color"}},
        {"SpriteRenderer", {"Size", "Pivot", "Texture", "Color", "SortingLayer", "SortingOrder", "FlipX"}},
        {"LineRenderer",
         {"Points", "Width", "Loop", "UseWorldSpace", "StartColor", "EndColor", "SortingLayer", "SortingOrder"}},
        {"TextRenderer", {"Text", "FontSize", "Color", "SortingLayer", "SortingOrder"}},
        {"Camera", {"OrthographicSize", "Background"}},
    };
    for (const auto& [name, fields] : types) {
        const TypeInfo* info = ComponentRegistry::Get().Find(name);
        // Stops the test on an unknown type, since the loop below uses the pointer.
        ASSERT_NE(info, nullptr) << name;
        for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << name << "." << field;
    }
    // A set field reaches the member the renderer draws with.
    Engine engine{SmallHeadless()};
    // The registry hands back an owned component that belongs to no object, which is enough for
    // setting fields.
    auto sprite = ComponentRegistry::Get().Find("SpriteRenderer")->create();
    FieldValue size;
    // `kind` tells the setter which part of the value to read. A Vec2 takes the first two numbers
    // of `vec`, so {3, 4, 0} arrives as (3, 4).
    size.kind = FieldKind::Vec2;
    size.vec = {3, 4, 0};
    std::string error;
    ASSERT_TRUE(ComponentRegistry::Get().Find("SpriteRenderer")->FindField("Size")->set(*sprite, size, error)) << error;
    FieldValue layer;
    layer.kind = FieldKind::String;
    layer.text = "Foreground";
    ASSERT_TRUE(ComponentRegistry::Get().Find("SpriteRenderer")->FindField("SortingLayer")->set(*sprite, layer, error));
    // The registry works with the base type; the cast checks that the object made really is a
    // SpriteRenderer and gives access to its members.
    auto* typed = dynamic_cast<SpriteRenderer*>(sprite.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->size, (Vec2{3, 4}));
    EXPECT_EQ(typed->sortingLayer, "Foreground");
}

}  // namespace
}  // namespace sq
