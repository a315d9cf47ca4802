#pragma once
// Drawing: the render system, renderer components, cameras. Renderers draw
// in world space through the scene's main Camera, except objects on the "UI"
// layer, which draw in screen space (UI units: origin bottom-left, y up,
// 1 unit = 1 pixel of the current output size).
//
// Sorting: by sorting layer (SortingLayers order), then sortingOrder, then
// creation order. Pixel output is identical from run to run headless.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

struct SDL_Renderer;

namespace sq {

class RenderPass;
class RenderSystem;

// Named colour, float and texture properties, as shaders read them.
struct Material {
    std::string name;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> textures;
    Color GetColor(std::string_view key, Color fallback = Color::White()) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    // Empty when unset. "_MainTex" is the texture a MeshRenderer samples with the mesh's uvs.
    const std::string& GetTexture(std::string_view key) const;
    void SetTexture(std::string_view key, std::string name) { textures.insert_or_assign(std::string(key), std::move(name)); }
    void SetColor(std::string_view key, Color c) { colors.insert_or_assign(std::string(key), c); }
    void SetFloat(std::string_view key, float f) { floats.insert_or_assign(std::string(key), f); }
};

// Vertices in the renderer's local space. Triangles index vertices, three
// per triangle. colors and uvs are optional (empty, or one per vertex).
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<int> triangles;
    void Clear() { vertices.clear(); uvs.clear(); colors.clear(); triangles.clear(); }
};

class SortingLayers {
public:
    // Back to front as the game's Project lists them.
    // Unknown names sort as "Default".
    static int Order(std::string_view layerName);
};

class Renderer : public Component {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    Color color = Color::White();  // multiplied with vertex colours
    Material material;
    bool visible = true;

    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;
    // Draws through the render system's current pass.
    virtual void Draw(RenderPass& pass) = 0;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;  // set while registered
    uint64_t serial_ = 0;  // first-registration order, the last sorting key
};

// Draws `mesh` (local space of the object) filled; with uvs and a "_MainTex"
// material texture, textured. Its outline (the edges only one triangle
// uses) fades out over an output pixel, so edges are smooth, not stepped.
class MeshRenderer : public Renderer {
public:
    Mesh mesh;
    bool FeatherEdges = true;
    void Draw(RenderPass& pass) override;

private:
    // The outline's edges, found again only when the triangles change.
    struct OutlineEdge {
        int a, b, opposite;
    };
    void FindOutline(int indexCount);
    void AppendFeather(RenderPass& pass, int count, bool textured);
    bool warnedBadMesh_ = false;
    std::vector<int> outlineOf_;  // the triangles the outline was found for
    std::vector<OutlineEdge> outline_;
    std::vector<Vec2> normals_;   // per vertex, scratch
    std::vector<int> outer_;      // per vertex: its faded copy, or -1
};

// A filled rectangle (or a texture, when `texture` names a PNG in assets) of
// `size` world units centred on the object.
class SpriteRenderer : public Renderer {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    std::string texture;
    bool flipX = false;
    bool flipY = false;
    void Draw(RenderPass& pass) override;
};

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    float width = 2;  // world units
    bool loop = false;
    bool useWorldSpace = false;
    Color startColor = Color::White();
    Color endColor = Color::White();
    void Draw(RenderPass& pass) override;

private:
    std::vector<Vec2> worldPoints_;  // kept across frames so drawing allocates nothing
    std::vector<float> along_;
};

enum class TextAlign { Left, Center, Right };
// Body text (DejaVu) or the rounded display face of titles and buttons
// (Quicksand). Texts in Chinese, Japanese or Korean take the CJK face
// (WenQuanYi Micro Hei) whichever is asked, as the others have no glyphs for them.
enum class TextFont { Body, Display };

// Text in the world (speech bubbles, signs): drawn at the output's pixel
// size so it stays crisp at any zoom, anchored at the object by `align`
// across and `pivot` up and down (0: its bottom at the object, 1: its top),
// broken into lines at `wrapWidth` world units when above 0.
class TextRenderer : public Renderer {
public:
    std::string text;   // UTF-8
    float fontSize = 32;  // world (or UI) units of line height
    TextAlign align = TextAlign::Center;
    bool bold = false;
    float wrapWidth = 0;  // world units; 0: one line
    float pivot = 0.5f;
    TextFont font = TextFont::Body;
    void Draw(RenderPass& pass) override;
    // The block's size in world units as last drawn (zero before): what a bubble sizes itself by.
    Vec2 Measured() const { return measured_; }

private:
    Vec2 measured_;
};

class Camera : public Component {
public:
    float orthographicSize = 540;  // half the view height in world units
    Color background{0.12f, 0.13f, 0.18f, 1};
    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
    // World <-> screen pixels (y down, origin top-left) for the current output size.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // Pixels per world unit at the current output size.
    float PixelsPerUnit() const;

private:
    friend class RenderSystem;
    RenderSystem* OutputSystem() const;
    RenderSystem* system_ = nullptr;  // set while registered
};

// What a renderer draws with: transforms and submits geometry.
class RenderPass {
public:
    virtual ~RenderPass() = default;
    // Triangles in world (or UI) space, already transformed.
    virtual void Geometry(const Vec2* positions, const Color* colors, const Vec2* uvs, int vertexCount,
                          const int* indices, int indexCount, const std::string& texture = {}) = 0;
    // Geometry that may stay the same from frame to frame (a large backdrop
    // fill): a pass may draw it once into an image at the output's scale and
    // then draw that image while `owner`'s geometry stays as it was. Drawn
    // as Geometry otherwise.
    virtual void LastingGeometry(const void* /*owner*/, const Vec2* positions, const Color* colors, const Vec2* uvs,
                                 int vertexCount, const int* indices, int indexCount, const std::string& texture = {}) {
        Geometry(positions, colors, uvs, vertexCount, indices, indexCount, texture);
    }
    virtual void Text(const std::string& text, Vec2 position, float size, Color color, TextAlign align, bool bold) = 0;
    // A block of text inside `box`: broken into lines at the box's width
    // when `wrap`, aligned across by `align` and up and down by `vertical`
    // (0 bottom, 0.5 middle, 1 top). Returns the block's size in units.
    virtual Vec2 TextBox(const std::string& text, const Bounds& box, float size, Color color, TextAlign align,
                         float vertical, bool bold, bool wrap, TextFont font = TextFont::Body) = 0;
    // Limits drawing to `box` until called with null (scroll views).
    virtual void SetClip(const Bounds* box) = 0;
    // Pixel size of a texture in assets; false when it cannot be loaded.
    virtual bool TextureSize(const std::string& texture, int& width, int& height) = 0;
    // The material of the renderer being drawn (set by the render system):
    // the pass applies its "_TintColor" and infection to what it draws.
    const Material* material = nullptr;
    // Scratch buffers that persist across frames, so drawing allocates nothing.
    std::vector<Vec2> scratchPositions;
    std::vector<Color> scratchColors;
    std::vector<Vec2> scratchUvs;
    std::vector<int> scratchIndices;
    // Output pixels per world (or UI) unit for the renderer being drawn.
    float pixelsPerUnit = 1;
    // What the output shows, in the same units: renderers that build a lot
    // of geometry skip it when their bounds miss this.
    Bounds visible{{-1e30f, -1e30f}, {1e30f, 1e30f}};
};

// What the last Render call did; for tests and the debug overlay.
struct RenderStats {
    int renderers = 0;   // drawn (visible, active, enabled)
    int drawCalls = 0;   // geometry submissions, text quads included
    int triangles = 0;
    int culled = 0;      // submissions skipped as wholly off screen
    int fromImages = 0;  // lasting geometry drawn from its image
    int imagesMade = 0;  // lasting geometry drawn into a new image
    int textRenders = 0; // text cache misses (rasterised this frame)
    int64_t imagePixels = 0;  // held by the images of lasting geometry after the frame (a bounded cache)
};

class RenderSystem {
public:
    // Headless renders into an offscreen surface; otherwise opens a window.
    RenderSystem(bool headless, int width, int height, const std::string& assetsDir);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    bool Ok() const;  // false when no window/target could be made (logged)
    int Width() const;
    int Height() const;
    void Resize(int width, int height);
    void ToggleFullscreen();
    void SetVsync(bool on);
    // The window's icon from RGBA8 rows, top to bottom; false headless (no window).
    bool SetWindowIcon(int width, int height, const std::vector<uint8_t>& rgba);

    void Render(Scene& scene);
    bool SavePng(const std::string& path);  // the last rendered frame
    // The last rendered frame as RGBA8 rows, top to bottom.
    bool ReadPixels(std::vector<uint8_t>& rgba);
    // A PNG file as RGBA8 rows, top to bottom (screenshot checks); false, logged, when unreadable.
    static bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
    // RGBA8 rows, top to bottom, as a PNG file (tools' sheets); false, logged, when it cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

    // A picture made at run time (a hint clip's frame) shown under a texture
    // name until removed; RGBA8 rows top to bottom. Setting it again with the
    // same size only updates its pixels.
    void SetImage(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);
    void RemoveImage(const std::string& name);

    // The first active camera tagged "MainCamera", else the first active one; null when none.
    Camera* MainCamera() const;
    const RenderStats& Stats() const;

    // Moves on whenever a camera comes or goes, so a component may keep
    // MainCamera's answer until it does.
    uint64_t CameraVersion() const { return cameraVersion_; }

    // Used by Renderer / Camera.
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t cameraVersion_ = 0;
};

}  // namespace sq
