// The contact sheet: every generated sprite in every world's palette, drawn
// by the game's renderer at a large and a small size on that world's sky,
// and every interface canvas of the shipped prefabs at each phone shape,
// side by side in one PNG to look at.
//
//   squidge_contact_sheet OUT.png [--assets DIR]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/SpriteNames.h"
#include "core/WorldPalette.h"
#include "platform/Engine.h"
#include "platform/GeneratedArt.h"
#include "platform/Project.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/UiSystem.h"

namespace sq {
namespace {

// Builds one tall image from rows of rendered pixels. Worlds come first: WorldRow sets up a
// headed-by-sky scene in its own Engine and reads the result back through Frame. Then each prefab
// found by CanvasPrefabs is shot by CanvasShot in every Shape, shrunk with Paste and laid into a
// row. main keeps the finished rows in memory, because the sheet's size is known only once they
// all exist, then stacks them and writes the PNG. Pixels are RGBA bytes, top-level buffers holding
// width * height * 4 of them, which Paste relies on for its indexing.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = static_cast<uint8_t>(fill.r * 255);
            rgba[i + 1] = static_cast<uint8_t>(fill.g * 255);
            rgba[i + 2] = static_cast<uint8_t>(fill.b * 255);
            rgba[i + 3] = 255;
        }
    }
};

// Copies `from` into `to` at (x, y), shrunk by a whole factor with a box
// filter so thumbnails keep their anti-aliasing.
void Paste(Image& to, const Image& from, int x, int y, int shrink = 1) {
    // Whole division drops leftover columns and rows at the right and bottom. The caller needs
    // shrink to be at least 1.
    const int w = from.width / shrink, h = from.height / shrink;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int tx = x + i, ty = y + j;
            // Clips per pixel, so an image may hang over any edge of the target.
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            for (int k = 0; k < 4; ++k) {
                int sum = 0;
                for (int b = 0; b < shrink; ++b)
                    for (int a = 0; a < shrink; ++a)
                        sum += from.rgba[(static_cast<size_t>(j * shrink + b) * from.width + (i * shrink + a)) * 4 + k];
                to.rgba[(static_cast<size_t>(ty) * to.width + tx) * 4 + k] = static_cast<uint8_t>(sum / (shrink * shrink));
            }
        }
}

EngineOptions Options(const std::string& assets, int width, int height) {
    EngineOptions options;
    options.width = width;
    options.height = height;
    options.assetsDir = assets;
    return options;
}

// Reads pixels after drawing, and takes the size from the renderer so that it matches the buffer.
// The image owns its pixels and outlives the engine.
Image Frame(Engine& engine) {
    engine.Render();
    Image image;
    image.width = engine.GetRender().Width();
    image.height = engine.GetRender().Height();
    engine.GetRender().ReadPixels(image.rgba);
    return image;
}

constexpr int kCell = 168;      // pixels per sprite at the large size
constexpr int kSmallCell = 56;  // and at the small one
constexpr int kLabel = 26;

// One world's row: its sky, every sprite large with its name, then small.
Image WorldRow(const std::string& assets, WorldTheme world) {
    const int width = kGameSpriteCount * kCell + 40;
    // 168 + 26 + 56 + 30 = 280 pixels; the width gives each sprite one column plus 20 pixels at
    // either side.
    const int height = kCell + kLabel + kSmallCell + 30;
    Engine engine(Options(assets, width, height));
    Scene& scene = engine.GetScene();
    const WorldPalette& palette = PaletteOf(world);
    Camera* camera = scene.CreateObject("camera")->AddComponent<Camera>();
    // Half the height as orthographic size, with the camera at the centre, makes one world unit
    // one pixel and puts the origin at the bottom left. All positions below are in those pixels.
    camera->orthographicSize = 0.5f * static_cast<float>(height);
    camera->GetTransform().SetPosition({0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height), 0});
    camera->background = palette.SkyBottom;
    auto* sky = scene.CreateObject("sky")->AddComponent<SpriteRenderer>();
    sky->GetTransform().SetPosition({0.5f * static_cast<float>(width), static_cast<float>(height) - 10, 0});
    sky->size = {static_cast<float>(width), 20};
    sky->color = palette.SkyTop;
    for (int s = 0; s < kGameSpriteCount; ++s) {
        // Needs the GameSprite values to run from 0 without gaps.
        const auto sprite = static_cast<GameSprite>(s);
        const Vec2 design = SpriteDesignSize(sprite);
        // Caps the scale at 1, so small designs aren't blown up to fill the cell. With the 1.1
        // below, a design 304 long gets fit 0.5 and is drawn 167.2 long, just inside the 168 cell;
        // one 100 long is drawn at 110.
        const float fit = std::min(1.0f, (kCell - 16) / std::max(design.x, design.y));
        const float x = 20 + (static_cast<float>(s) + 0.5f) * kCell;
        const float top = static_cast<float>(height) - 20;
        Object* big = scene.CreateObject(std::string(SpriteKey(sprite)));
        auto* r = big->AddComponent<SpriteRenderer>();
        r->texture = SpriteName(sprite, world);
        r->size = design * (fit * 1.1f);
        // Hangs the sprite from its top edge at y = 260, so sprites of different heights line up
        // under the sky strip.
        r->pivot = {0.5f, 1};
        big->GetTransform().SetPosition({x, top, 0});
        auto* label = scene.CreateObject("label")->AddComponent<TextRenderer>();
        label->text = std::string(SpriteKey(sprite));
        label->fontSize = 16;
        label->color = palette.Ink;
        label->GetTransform().SetPosition({x, top - kCell - 4, 0});
        Object* small = scene.CreateObject("small");
        auto* sr = small->AddComponent<SpriteRenderer>();
        sr->texture = r->texture;
        // Has no cap, unlike the large size: the longest side always becomes 48 pixels. Standing
        // on y = 10, the sprite reaches at most y = 58, below the label at 88.
        const float smallFit = (kSmallCell - 8) / std::max(design.x, design.y);
        sr->size = design * smallFit;
        sr->pivot = {0.5f, 0};
        small->GetTransform().SetPosition({x, 10, 0});
    }
    engine.Step(1.0f / 60);
    return Frame(engine);
}

// The prefabs that hold an interface canvas.
std::vector<std::string> CanvasPrefabs(const std::string& assets) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty loop, and the sheet then
    // holds just the world rows.
    for (const auto& entry : std::filesystem::directory_iterator(assets + "/prefabs", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Searches the raw text for the quoted name instead of parsing the JSON. The stem, without
        // ".json", is what Instantiate receives.
        if (text.find("\"UiCanvas\"") != std::string::npos) names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the rows in the same order between runs.
    std::sort(names.begin(), names.end());
    return names;
}

struct Shape {
    const char* name;
    int width, height;
    UiInsets safe;
    int shrink;  // thumbnails at 1/shrink
};
// As the layout test lays canvases out.
constexpr Shape kShapes[] = {
    {"4:3", 1024, 768, {}, 2},
    {"16:9", 1280, 720, {}, 2},
    {"21:9", 2520, 1080, {132, 132, 0, 63}, 3},
    {"portrait", 480, 760, {}, 1},
    {"portrait 9:20", 1080, 2400, {0, 0, 132, 63}, 3},
};

Image CanvasShot(const std::string& assets, const std::string& prefab, const Shape& shape) {
    Engine engine(Options(assets, shape.width, shape.height));
    // Set before the prefab is created, so the insets are in place from its first frame.
    engine.GetUi().SetSafeArea(shape.safe);
    Camera* camera = engine.GetScene().CreateObject("camera")->AddComponent<Camera>();
    camera->orthographicSize = 0.5f * static_cast<float>(shape.height);
    engine.Instantiate(prefab, {});
    // Thirty steps are half a second of game time.
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);  // particles and animations under way
    return Frame(engine);
}

}  // namespace
}  // namespace sq

int main(int argc, char** argv) {
    using namespace sq;
    std::string out, assets = SQUIDGE_SOURCE_DIR "/assets";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
            assets = argv[++i];
        else
            out = argv[i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: squidge_contact_sheet OUT.png [--assets DIR]\n");
        return 2;
    }
    std::vector<Image> rows;
    for (int w = 0; w < kWorldThemeCount; ++w) rows.push_back(WorldRow(assets, static_cast<WorldTheme>(w)));
    for (const std::string& prefab : CanvasPrefabs(assets)) {
        std::vector<Image> shots;
        int width = 0, height = 0;
        for (const Shape& shape : kShapes) {
            Image shot = CanvasShot(assets, prefab, shape);
            // Must use the same division as Paste, so the thumbnail is filled exactly: 2520 x 1080
            // at 3 gives 840 x 360.
            Image small(shot.width / shape.shrink, shot.height / shape.shrink, Color::Black());
            Paste(small, shot, 0, 0, shape.shrink);
            width += small.width + 20;
            height = std::max(height, small.height);
            shots.push_back(std::move(small));
        }
        // Each shot already added a 20 pixel gap after itself; the extra 20 is the left margin,
        // and 40 covers top and bottom. The five shapes give 2832 + 100 + 20 = 2952 wide, and 800
        // + 40 = 840 high.
        Image row(width + 20, height + 40, Color{0.2f, 0.2f, 0.24f, 1});
        int x = 20;
        for (const Image& s : shots) {
            Paste(row, s, x, 20);
            x += s.width + 20;
        }
        rows.push_back(std::move(row));
    }
    int width = 0, height = 0;
    for (const Image& r : rows) {
        width = std::max(width, r.width);
        height += r.height;
    }
    // As wide as the widest row; narrower rows sit at the left and leave this grey showing.
    Image sheet(width, height, Color{0.2f, 0.2f, 0.24f, 1});
    int y = 0;
    for (const Image& r : rows) {
        Paste(sheet, r, 0, y);
        y += r.height;
    }
    // Exit code 1 means the PNG couldn't be written, 2 a missing output name.
    if (!RenderSystem::WritePng(out, sheet.width, sheet.height, sheet.rgba)) return 1;
    std::printf("%s: %d x %d, %d sprites in %d worlds, %zu canvas rows\n", out.c_str(), sheet.width, sheet.height,
                kGameSpriteCount, kWorldThemeCount, rows.size() - kWorldThemeCount);
    return 0;
}
