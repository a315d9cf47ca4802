/*
 * Draws scenes into an SDL window or an offscreen surface, and moves RGBA pictures to and from PNG
 * files. Render hands a scene to Impl::Draw, which clears the output, sorts the scene's visible
 * registered renderers and lets them draw one after another through a shared SdlRenderPass, whose
 * view and material are set before each. The pass turns units into output pixels, fetches textures
 * and texts from the two caches and submits triangles to SDL. It refers to Impl's SDL renderer
 * pointer, size and stats rather than copying them, so a new target or size reaches it at once.
 * Textures belong to the SDL renderer that made them, so DestroyTarget empties the pass's images
 * and both caches before that renderer goes.
 */
#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/GeneratedArt.h"
#include "platform/Log.h"
#include "platform/MaterialLook.h"
#include "platform/Project.h"
#include "platform/Render.h"
#include "platform/RenderCaches.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// Texts the HUD and menus show at once stay well under this; beyond it the
// least recently drawn go.
constexpr size_t kTextCacheCapacity = 256;
// Inclusive limit on both sides; the constructor and Resize refuse sizes beyond it.
constexpr int kMaxOutputSide = 16384;  // pixels
// Frame clear when the scene has no camera.
constexpr Color kNoCameraBackground{0.08f, 0.08f, 0.1f, 1};
// Lasting geometry is drawn from an image once it covers this many output
// pixels: below that, filling it is about as cheap as copying an image. (The
// software renderer fills a large shaded polygon pixel by pixel; two backdrop
// hills took most of a 30 ms frame.)
constexpr float kImageMinPixels = 256.0f * 256.0f;
// Includes the margin: Make wants the shape under 4094 pixels a side, so that rounding up and
// adding 2 gives 4096 at most.
constexpr int kImageMaxSide = 4096;                  // pixels; larger ones are filled every frame
// 50,331,648 pixels at 4 bytes each. Three images of 4096 x 4096 fill it exactly; after that Make
// refuses and shapes are filled directly.
constexpr int64_t kImagesMaxPixels = 48 << 20;       // all images together, about 200 MB
// The test is a strict "more than": an image last used in frame 10 is still there in frame 130 and
// goes at the start of frame 131.
constexpr uint64_t kImageUnusedFrames = 120;         // an image not drawn for this long goes

// FNV-1a over raw bytes: tells whether lasting geometry changed.
uint64_t Fnv(uint64_t h, const void* data, size_t bytes) {
    // Unsigned bytes, because a negative char would be sign-extended and flip the upper bits of h.
    // The running hash comes in as h, so calls can be chained over several arrays; their order is
    // part of the result.
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Clamped before narrowing, as a value above 1 would wrap: 1.2 gives 306, which is 50 in a byte.
// Halves round away from zero, so 0.5 gives 127.5 and then 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// World (or UI) units to output pixels: x right, y flipped to go down.
struct View {
    // The defaults are one pixel per unit. With offsetY set to the output height they make the UI
    // view: origin at the bottom left, y going up.
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
    // With scale 1 and offsetY 600, y = 0 lands on pixel row 600 (the bottom edge) and y = 600 on
    // row 0.
    Vec2 ToScreen(Vec2 p) const { return {p.x * scale + offsetX, offsetY - p.y * scale}; }
};

View CameraView(const Camera* camera, int width, int height) {
    View view;
    if (!camera) {
        // World units are pixels, the view centred on (w/2, h/2).
        view.offsetY = static_cast<float>(height);
        return view;
    }
    const Vec3 centre = camera->GetTransform().Position();
    view.scale = camera->PixelsPerUnit();
    // Chosen so that the camera's position falls on the middle of the output. For 800 x 600
    // pixels, scale 100 and a camera at (2, 1), the offsets are 200 and 400; the point (2, 1) then
    // maps to (400, 300).
    view.offsetX = 0.5f * static_cast<float>(width) - centre.x * view.scale;
    view.offsetY = 0.5f * static_cast<float>(height) + centre.y * view.scale;
    return view;
}

}  // namespace

// The pass renderers draw through: turns world/UI geometry into SDL vertices.
class SdlRenderPass final : public RenderPass {
public:
    // The SDL renderer is taken as a reference to the pointer, which is still null when Impl is
    // built and changes when a headless frame is resized. What is passed here must outlive the
    // pass.
    SdlRenderPass(SDL_Renderer*& renderer, TextureCache& textures, TextCache& texts, RenderStats& stats,
                  const int& width, const int& height)
        : renderer_(renderer), textures_(textures), texts_(texts), stats_(stats), width_(width), height_(height) {}

    // Must run before a renderer draws, since the drawing methods convert with view_. The visible
    // rectangle is ToScreen inverted at the output's bottom-left and top-right corners, so the
    // scale must not be 0. With offsets 200 and 400, scale 100 and 800 x 600 pixels it spans (-2,
    // -2) to (6, 4).
    void SetView(const View& view) {
        view_ = view;
        pixelsPerUnit = view.scale;
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        visible = {{-view.offsetX / view.scale, (view.offsetY - h) / view.scale},
                   {(w - view.offsetX) / view.scale, view.offsetY / view.scale}};
    }

    // Converts the vertices into vertices_ while collecting their bounding box on screen, drops
    // the shape if that box misses the output, and otherwise submits it with the texture that
    // suits its size and material.
    void Geometry(const Vec2* positions, const Color* colors, const Vec2* uvs, int vertexCount, const int* indices,
                  int indexCount, const std::string& texture) override {
        if (!positions || vertexCount <= 0 || !indices || indexCount < 3) return;
        // SDL wants whole triangles: of 8 indices the last 2 are ignored.
        indexCount -= indexCount % 3;
        // A scratch buffer shared by the drawing methods: it keeps its memory between draws, and
        // its contents hold only until the next one.
        vertices_.resize(static_cast<size_t>(vertexCount));
        const material_look::Look look = material_look::Of(material);
        const bool textured = !texture.empty();
        // The box starts inside out, so the first real vertex sets all four sides. std::min and
        // std::max keep their first argument against NaN, so a single NaN vertex leaves the box of
        // the others intact.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < vertexCount; ++i) {
            const Vec2 s = view_.ToScreen(positions[i]);
            SDL_Vertex& v = vertices_[i];
            v.position = {s.x, s.y};
            // Without colours the vertices are white, which leaves the texture as it is apart from
            // the material's tint.
            v.color = ToSdl(Shade(colors ? colors[i] : Color::White(), look, textured));
            v.tex_coord = uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
        // NaN positions fail every comparison above and land here too.
        if (!(maxX >= 0 && maxY >= 0 && minX <= static_cast<float>(width_) && minY <= static_cast<float>(height_))) {
            ++stats_.culled;
            return;
        }
        // Looked up only after culling, so a shape off screen asks for no texture. ShownScale
        // reads vertices_, which therefore has to be filled by now.
        SDL_Texture* tex = textured ? Texture(texture, ShownScale(texture, indices, indexCount), look) : nullptr;
        Submit(tex, indices, indexCount);
    }

    // Draws a shape from a stored image once it has proved steady. With hash A, the first frame
    // fills it directly, the second makes the image and copies it, later ones only copy. A change
    // to B fills directly once, then replaces the image. When Make refuses, the shape is filled by
    // Geometry and Make is asked again next time.
    void LastingGeometry(const void* owner, const Vec2* positions, const Color* colors, const Vec2* uvs,
                         int vertexCount, const int* indices, int indexCount, const std::string& texture) override {
        if (!positions || vertexCount <= 0 || !indices || indexCount < 3) return;
        // Everything the pixels depend on, the output scale included (not the
        // camera's place: the image moves with the view).
        uint64_t h = 14695981039346656037ull;
        h = Fnv(h, positions, sizeof(Vec2) * static_cast<size_t>(vertexCount));
        if (colors) h = Fnv(h, colors, sizeof(Color) * static_cast<size_t>(vertexCount));
        if (uvs) h = Fnv(h, uvs, sizeof(Vec2) * static_cast<size_t>(vertexCount));
        h = Fnv(h, indices, sizeof(int) * static_cast<size_t>(indexCount));
        h = Fnv(h, texture.data(), texture.size());
        // While the camera zooms, the hash changes each frame, so the shape is filled directly and
        // no image is made for a scale that is about to pass.
        h = Fnv(h, &view_.scale, sizeof view_.scale);
        const material_look::Look look = material_look::Of(material);
        h = Fnv(h, &look.tint, sizeof look.tint);
        h = Fnv(h, &look.threshold, sizeof look.threshold);
        // One image per owner: an owner that passes two different shapes in turn never counts as
        // steady, and both are filled directly.
        Image& image = images_[owner];
        // Set before it is known how the shape will be drawn, so filled and off-screen shapes
        // count as used too; an entry ages only when its owner stops calling.
        image.lastUsed = frame_;
        // Only geometry that stayed the same since the last frame is worth an image.
        const bool steady = h == image.seen;
        image.seen = h;
        // Handles a changed shape, and a stale image whose replacement could not be made. An image
        // that still matches, or a steady shape with none yet, goes on to the next test.
        if (!steady || (image.texture && image.made != h && !Make(image, h, positions, colors, uvs, vertexCount,
                                                                  indices, indexCount, texture))) {
            Geometry(positions, colors, uvs, vertexCount, indices, indexCount, texture);
            return;
        }
        if (!image.texture && !Make(image, h, positions, colors, uvs, vertexCount, indices, indexCount, texture)) {
            Geometry(positions, colors, uvs, vertexCount, indices, indexCount, texture);
            return;
        }
        // The image is copied at its own size onto whole pixels, so SDL does not resample it. Only
        // its corner is converted with the current view, which is why moving the camera needs no
        // new image.
        const Vec2 corner = view_.ToScreen(image.corner);
        const SDL_Rect to{static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y)), image.width,
                          image.height};
        if (to.x > width_ || to.y > height_ || to.x + to.w < 0 || to.y + to.h < 0) {
            ++stats_.culled;
            return;
        }
        if (SDL_RenderCopy(renderer_, image.texture, nullptr, &to) != 0) return;
        ++stats_.drawCalls;
        ++stats_.fromImages;
        // The copied rectangle counts as two triangles, however many the shape has.
        stats_.triangles += 2;
    }

    // Once a frame, before drawing: images not drawn for a while go.
    void BeginFrame(uint64_t frame) {
        frame_ = frame;
        // erase returns the next entry, so the iterator advances by hand only when nothing was
        // removed. frame_ only grows, so the unsigned subtraction cannot wrap.
        for (auto it = images_.begin(); it != images_.end();) {
            if (frame_ - it->second.lastUsed > kImageUnusedFrames) {
                Drop(it->second);
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
    }

    int64_t ImagePixels() const { return imagePixels_; }

    // A renderer that is no longer drawn: its image goes now, not after it
    // has gone unused for a while (and a renderer made later at the same
    // address starts afresh).
    void Forget(const void* owner) {
        // The owner is just a key and is never dereferenced, so an unknown or null pointer simply
        // finds nothing.
        auto it = images_.find(owner);
        if (it == images_.end()) return;
        Drop(it->second);
        images_.erase(it);
    }

    // The renderer is going (its textures with it).
    void ClearImages() {
        // Has to run while the SDL renderer exists: destroying that renderer frees its textures
        // and would leave these pointers dangling. Drop also brings imagePixels_ back to 0.
        for (auto& [owner, image] : images_) Drop(image);
        images_.clear();
    }

    void Text(const std::string& text, Vec2 position, float size, Color color, TextAlign align, bool bold) override {
        // The cache is asked for whole pixels, so sizes that round alike share an image: size 0.5
        // at scale 100 asks for 50 pixels.
        const int pixelHeight = static_cast<int>(std::lround(size * view_.scale));
        bool rasterised = false;
        const CachedTexture* image = texts_.Get(renderer_, text, pixelHeight, bold, align, rasterised);
        if (rasterised) ++stats_.textRenders;
        if (!image) return;
        color = Shade(color, material_look::Of(material), false);
        // Drawn at its rasterised size, so glyphs stay crisp; anchored on the
        // middle of its height and on the aligned edge.
        const Vec2 anchor = view_.ToScreen(position);
        const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
        // For an anchor at x = 100 and an image 41 pixels wide, left alignment starts at 100,
        // right at 59 and centre at 79.5, which is rounded to 80 so that glyphs are not smeared
        // over two pixel columns.
        float left = align == TextAlign::Left ? anchor.x : align == TextAlign::Right ? anchor.x - w : anchor.x - 0.5f * w;
        left = std::round(left);
        const float top = std::round(anchor.y - 0.5f * h);
        Blit(*image, left, top, color);
    }

    // Places a text inside a box and returns the size it took in the view's units, or a zero size
    // when there was nothing to draw. The text is not clipped to the box; that takes SetClip.
    Vec2 TextBox(const std::string& text, const Bounds& box, float size, Color color, TextAlign align, float vertical,
                 bool bold, bool wrap, TextFont font) override {
        const int pixelHeight = static_cast<int>(std::lround(size * view_.scale));
        const Vec2 boxSize = box.Size() * view_.scale;
        // At least 1, because 0 tells the text cache not to wrap: a box narrower than one pixel
        // would otherwise turn wrapping off.
        const int wrapPixels = wrap ? std::max(1, static_cast<int>(std::floor(boxSize.x))) : 0;
        bool rasterised = false;
        const CachedTexture* image = texts_.Get(renderer_, text, pixelHeight, bold, align, rasterised, wrapPixels, font);
        if (rasterised) ++stats_.textRenders;
        if (!image) return {};
        color = Shade(color, material_look::Of(material), false);
        const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
        const Vec2 topLeft = view_.ToScreen({box.min.x, box.max.y});
        // Negative when the text is larger than the box; the overhang is then shared out by the
        // same rule. A 240 pixel text centred in a 200 pixel box has -40 to spare and sticks out
        // 20 on either side.
        const float spareX = boxSize.x - w, spareY = boxSize.y - h;
        const float across = align == TextAlign::Left ? 0 : align == TextAlign::Right ? 1 : 0.5f;
        const float left = std::round(topLeft.x + spareX * across);
        // Screen y goes down, so the share is turned round: vertical 1 puts the text at the top of
        // the box, 0 at the bottom.
        const float top = std::round(topLeft.y + spareY * (1 - Clamp01(vertical)));
        Blit(*image, left, top, color);
        return Vec2{w, h} / view_.scale;
    }

    // The box is in the units of the current view. The clip stays on the SDL renderer and Draw
    // does not lift it between renderers, so whoever sets one has to end with null or what follows
    // is cut as well.
    void SetClip(const Bounds* box) override {
        if (!box) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        // The box's top-left and bottom-right corners, picked from opposite y ends because the y
        // axis flips. The edges are rounded outwards so that partly covered pixels stay: 10.3 to
        // 20.2 becomes x = 10 with width 11.
        const Vec2 a = view_.ToScreen({box->min.x, box->max.y});
        const Vec2 b = view_.ToScreen({box->max.x, box->min.y});
        const int x = static_cast<int>(std::floor(a.x)), y = static_cast<int>(std::floor(a.y));
        // An empty clip would mean "no clip" to SDL: keep at least nothing visible.
        const SDL_Rect rect{x, y, std::max(1, static_cast<int>(std::ceil(b.x)) - x),
                            std::max(1, static_cast<int>(std::ceil(b.y)) - y)};
        SDL_RenderSetClipRect(renderer_, &rect);
    }

    bool TextureSize(const std::string& texture, int& width, int& height) override {
        if (GeneratedArt::Knows(texture)) {
            // The design size, without drawing the art at a scale nobody asked for.
            const Vec2 size = GeneratedArt::Size(texture);
            width = static_cast<int>(std::lround(size.x));
            height = static_cast<int>(std::lround(size.y));
            return width > 0 && height > 0;
        }
        // A file's size is known only from its texture, so asking may load it. When there is no
        // texture the result is false, though width and height have been written.
        const CachedTexture& t = textures_.Get(renderer_, texture);
        width = t.width;
        height = t.height;
        return t.texture != nullptr;
    }

private:
    // The stored picture of one owner's shape. While texture is null, width and height are 0 and
    // the entry only remembers the last hash.
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
        Vec2 corner;                // world place of the image's top-left pixel corner
        // Has a meaning only while texture is set; Drop leaves the old value in place.
        uint64_t made = 0;          // the geometry it shows
        uint64_t seen = 0;          // the geometry drawn last
        uint64_t lastUsed = 0;      // frame
    };

    // The size is set to 0 along with the texture, so dropping an entry again, or one that never
    // had an image, takes nothing more from imagePixels_.
    void Drop(Image& image) {
        if (image.texture) SDL_DestroyTexture(image.texture);
        imagePixels_ -= int64_t{image.width} * image.height;
        image.texture = nullptr;
        image.width = image.height = 0;
    }

    // Draws the geometry into `image` (replacing what it showed); false when
    // it is too large or the renderer cannot.
    bool Make(Image& image, uint64_t hash, const Vec2* positions, const Color* colors, const Vec2* uvs,
              int vertexCount, const int* indices, int indexCount, const std::string& texture) {
        // The old image goes first, so its pixels do not count against the budget of its
        // replacement. A failure further down thus leaves the owner without an image, and the
        // caller falls back to Geometry.
        Drop(image);
        // Needs at least one vertex, which LastingGeometry has checked. Vertices that no index
        // uses still widen the box.
        Vec2 lo = positions[0], hi = lo;
        for (int i = 1; i < vertexCount; ++i) {
            lo = {std::min(lo.x, positions[i].x), std::min(lo.y, positions[i].y)};
            hi = {std::max(hi.x, positions[i].x), std::max(hi.y, positions[i].y)};
        }
        const float scale = view_.scale;
        const float w = (hi.x - lo.x) * scale, h = (hi.y - lo.y) * scale;
        // Written as negated comparisons so that NaN sizes are refused too. A shape of 300 x 200
        // pixels has 60,000 and is filled directly; 256 x 256 is just enough.
        if (!(w * h >= kImageMinPixels) || !(w < kImageMaxSide - 2) || !(h < kImageMaxSide - 2)) return false;
        const int width = static_cast<int>(std::ceil(w)) + 2, height = static_cast<int>(std::ceil(h)) + 2;
        // When the budget is used up the new image is refused; no other owner's image is pushed
        // out for it.
        if (imagePixels_ + int64_t{width} * height > kImagesMaxPixels) return false;
        SDL_Texture* target =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target) return false;
        // One pixel of margin; the geometry's own pixels are written as they
        // are (no blending inside the image), and blended when the image is.
        image.corner = {lo.x - 1 / scale, hi.y + 1 / scale};
        vertices_.resize(static_cast<size_t>(vertexCount));
        const material_look::Look look = material_look::Of(material);
        for (int i = 0; i < vertexCount; ++i) {
            SDL_Vertex& v = vertices_[static_cast<size_t>(i)];
            // Positions count from the image's own top-left corner, not through view_. With lo.x =
            // 2 and scale 100 the corner lies at 1.99, so the leftmost vertex falls on pixel 1,
            // inside the margin.
            v.position = {(positions[i].x - image.corner.x) * scale, (image.corner.y - positions[i].y) * scale};
            v.color = ToSdl(Shade(colors ? colors[i] : Color::White(), look, !texture.empty()));
            v.tex_coord = uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
        }
        // After the loop, since ShownScale measures the triangles in vertices_. The image has the
        // view's scale, so the result is the same as for direct drawing.
        SDL_Texture* tex =
            texture.empty() ? nullptr : Texture(texture, ShownScale(texture, indices, indexCount), look);
        // Kept so that drawing goes on where it was: left on the image, the rest of the frame
        // would never reach the output. If switching fails the target has not changed and needs no
        // restoring.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
        if (ok) {
            // Blending here and again when the image is copied would apply alpha twice:
            // half-transparent white would be stored as 0.5 with alpha 0.5 and add only 0.25 to
            // the screen. Without blending, a later triangle replaces an earlier one where they
            // overlap.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            ok = SDL_RenderGeometry(renderer_, tex, vertices_.data(), vertexCount, indices, indexCount) == 0;
            // The texture is shared through the cache; left without blending, its transparent
            // parts would be drawn solid by the next user.
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderTarget(renderer_, previous);
        }
        if (!ok) {
            SDL_DestroyTexture(target);
            return false;
        }
        // The image itself has to blend, or its clear margin and gaps would cover what lies behind
        // the shape.
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        image.texture = target;
        image.width = width;
        image.height = height;
        image.made = hash;
        // Added only on success and with the same width and height that Drop later subtracts, so
        // the total stays exact.
        imagePixels_ += int64_t{width} * height;
        ++stats_.imagesMade;
        return true;
    }

    // A rasterised text at its own pixel size, its top-left corner at (left, top).
    void Blit(const CachedTexture& image, float left, float top, Color color) {
        const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
        if (left > static_cast<float>(width_) || top > static_cast<float>(height_) || left + w < 0 || top + h < 0) {
            ++stats_.culled;
            return;
        }
        // SDL multiplies the vertex colour into the texture, so one rasterised text serves every
        // colour and the cache needs no colour in its key.
        const SDL_Color tint = ToSdl(color);
        vertices_.resize(4);
        vertices_[0] = {{left, top}, tint, {0, 0}};
        vertices_[1] = {{left + w, top}, tint, {1, 0}};
        vertices_[2] = {{left + w, top + h}, tint, {1, 1}};
        vertices_[3] = {{left, top + h}, tint, {0, 1}};
        // Two triangles that share the diagonal from the top-left to the bottom-right corner.
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        Submit(image.texture, kQuad, 6);
    }

    // A colour as the material has it drawn: tinted, and on untextured
    // shapes turned evenly towards the infected look (textures dissolve).
    static Color Shade(Color c, const material_look::Look& look, bool textured) {
        // The tint multiplies channel by channel, alpha included: 0.5 tinted by 0.5 gives 0.25. It
        // comes before the infected look, which therefore starts from the tinted colour.
        c = {c.r * look.tint.r, c.g * look.tint.g, c.b * look.tint.b, c.a * look.tint.a};
        return look.Infected() && !textured ? material_look::Infected(c, look.threshold) : c;
    }

    // Null when the texture could not be loaded; SDL then fills the triangles with their vertex
    // colours alone.
    SDL_Texture* Texture(const std::string& name, float scale, const material_look::Look& look) {
        return (look.Infected() ? textures_.Infected(renderer_, name, scale, look) : textures_.Get(renderer_, name, scale))
            .texture;
    }

    // Output pixels per texture pixel at which the geometry in vertices_
    // shows generated art: the largest over its triangles, so that no part
    // is drawn from an image smaller than it is shown. 1 for a file's texture.
    float ShownScale(const std::string& texture, const int* indices, int indexCount) const {
        // Compares the area of a triangle on screen with its area in texels and takes the root to
        // get a length ratio. A 64 x 64 texture stretched over 128 x 128 pixels gives 16384 / 4096
        // = 4, so the scale is 2. Both cross products are twice the real area, which cancels out.
        if (!GeneratedArt::Knows(texture)) return 1;
        const Vec2 size = GeneratedArt::Size(texture);
        const float texels = size.x * size.y;
        const int n = static_cast<int>(vertices_.size());
        float best = 0;
        for (int i = 0; i + 2 < indexCount; i += 3) {
            // A triangle with an index outside vertices_ is left out of the measure, since reading
            // it would run past the buffer.
            if (indices[i] < 0 || indices[i] >= n || indices[i + 1] < 0 || indices[i + 1] >= n || indices[i + 2] < 0 ||
                indices[i + 2] >= n)
                continue;
            const SDL_Vertex& a = vertices_[static_cast<size_t>(indices[i])];
            const SDL_Vertex& b = vertices_[static_cast<size_t>(indices[i + 1])];
            const SDL_Vertex& c = vertices_[static_cast<size_t>(indices[i + 2])];
            const float screen = std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                           (b.position.y - a.position.y) * (c.position.x - a.position.x));
            const float uv = std::fabs((b.tex_coord.x - a.tex_coord.x) * (c.tex_coord.y - a.tex_coord.y) -
                                       (b.tex_coord.y - a.tex_coord.y) * (c.tex_coord.x - a.tex_coord.x)) *
                             texels;
            // Triangles with no area in the texture, as when no uvs were given, would divide by
            // zero. If that leaves none, best stays 0 and the scale is 1.
            if (uv > 1e-6f) best = std::max(best, screen / uv);
        }
        return best > 0 ? std::sqrt(best) : 1;
    }

    // Draws from what vertices_ holds now, so the caller fills it first and sizes it exactly. A
    // call that SDL refuses is not counted in the stats.
    void Submit(SDL_Texture* texture, const int* indices, int indexCount) {
        if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices,
                               indexCount) != 0)
            return;
        ++stats_.drawCalls;
        stats_.triangles += indexCount / 3;
    }

    SDL_Renderer*& renderer_;
    TextureCache& textures_;
    TextCache& texts_;
    RenderStats& stats_;
    const int& width_;
    const int& height_;
    View view_;
    std::vector<SDL_Vertex> vertices_;
    std::unordered_map<const void*, Image> images_;
    // Sum of width times height over images_, kept up by Make and Drop and checked against
    // kImagesMaxPixels.
    int64_t imagePixels_ = 0;
    uint64_t frame_ = 0;
};

// The state behind RenderSystem. The pass is declared after the renderer pointer, size, caches and
// stats it refers to, so it is built after them and destroyed before them.
struct RenderSystem::Impl {
    Impl(bool headless_, int w, int h, const std::string& assets)
        : headless(headless_), width(w), height(h), textures(assets), texts(assets, kTextCacheCapacity),
          pass(renderer, textures, texts, stats, width, height) {}

    // A renderer with its sort keys copied out, so that the layer's order is looked up once per
    // frame and not in each comparison.
    struct DrawItem {
        int layer;
        int order;
        uint64_t serial;
        Renderer* renderer;
    };

    bool CreateHeadlessTarget();
    void DestroyTarget();
    void UpdateOutputSize();
    void Draw(Scene& scene);
    Camera* FindCamera(const Scene* scene) const;

    bool headless;
    int width;
    int height;
    // True only once there is something to draw into; until then Render, ReadPixels and SavePng
    // give up at once.
    bool ok = false;
    // Set only if this system started SDL video, so the destructor does not stop it for someone
    // who had it running before.
    bool startedVideo = false;
    bool fullscreen = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // headless frame
    TextureCache textures;
    TextCache texts;
    RenderStats stats;
    SdlRenderPass pass;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<DrawItem> sorted;
    uint64_t nextSerial = 0;
    uint64_t frames = 0;  // drawn so far
    // Not owned. ReadPixels on a window draws this scene again, so it must still exist then.
    Scene* lastScene = nullptr;
};

// Makes the surface and a software renderer on it at the current width and height. Both are set on
// success and both are null after a failure, so it can be called again.
bool RenderSystem::Impl::CreateHeadlessTarget() {
    // No alpha channel: a frame is opaque, and blending into a target with
    // alpha would leave screenshots a little see-through (253 instead of 255).
    target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!target) {
        Log::Error("Render: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                   " offscreen frame: " + SDL_GetError());
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        Log::Error(std::string("Render: cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(target);
        target = nullptr;
        return false;
    }
    // A new SDL renderer does not blend by default. Untextured shapes depend on this mode, so Draw
    // and Make put it back after changing it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void RenderSystem::Impl::DestroyTarget() {
    // Textures belong to the SDL renderer: they go first.
    pass.ClearImages();
    // The destructors of the caches come too late for this, since they run after the SDL renderer
    // is gone.
    texts.Clear();
    textures.Clear();
    // Before the surface, because the software renderer draws into it. In window mode there is no
    // surface, and this is the window's renderer, which goes before its window.
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (target) SDL_FreeSurface(target);
    target = nullptr;
}

// Asks for the size in pixels, which can differ from the window's size on dense screens. Draw
// calls it each frame, so a window resized by the user is followed without an event. A failure or
// a zero size keeps the last good one.
void RenderSystem::Impl::UpdateOutputSize() {
    if (headless || !renderer) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

// An active camera tagged MainCamera wins; otherwise the one registered first among the active
// ones. A null scene accepts cameras of all scenes, and null comes back when none fits.
Camera* RenderSystem::Impl::FindCamera(const Scene* scene) const {
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled() || (scene && &c->GetScene() != scene)) continue;
        if (c->GetObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// The output size has to be settled before the camera view is worked out from it, and the stats
// cleared before the pass starts counting.
void RenderSystem::Impl::Draw(Scene& scene) {
    lastScene = &scene;
    UpdateOutputSize();
    stats = {};
    texts.BeginFrame();
    pass.BeginFrame(++frames);

    Camera* camera = FindCamera(&scene);
    const SDL_Color clear = ToSdl(camera ? camera->background : kNoCameraBackground);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    sorted.clear();
    for (Renderer* r : renderers) {
        // Renderers of other scenes stay registered and are only passed over here.
        if (!r->visible || !r->IsActiveAndEnabled() || &r->GetScene() != &scene) continue;
        // Plain pointers, used within this frame: a renderer must not be destroyed while the loop
        // below is drawing.
        sorted.push_back({SortingLayers::Order(r->sortingLayer), r->sortingOrder, r->serial_, r});
    }
    // The serial makes the key unique, so an unstable sort gives a stable order.
    std::sort(sorted.begin(), sorted.end(), [](const DrawItem& a, const DrawItem& b) {
        // Lower values are drawn first and so lie underneath; on a full tie the renderer
        // registered earlier does.
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });

    const View world = CameraView(camera, width, height);
    // UI units are output pixels, whatever the camera shows.
    View ui;
    ui.offsetY = static_cast<float>(height);
    const int uiLayer = Layers::NameToLayer("UI");
    for (const DrawItem& item : sorted) {
        // The object's layer picks only the coordinates. Whether UI lies above the world is
        // decided by the sorting alone.
        pass.SetView(item.renderer->GetObject().Layer() == uiLayer ? ui : world);
        // The pass reads its tint and infected look from here, so it has to be set before the
        // renderer draws.
        pass.material = &item.renderer->material;
        item.renderer->Draw(pass);
        ++stats.renderers;
    }
    stats.imagePixels = pass.ImagePixels();
    pass.material = nullptr;
    // SDL may hold drawing commands back. In headless mode ReadPixels and SavePng read the surface
    // directly, so the commands must have been carried out by then.
    SDL_RenderFlush(renderer);
}

// ---- RenderSystem ----

RenderSystem::RenderSystem(bool headless, int width, int height, const std::string& assetsDir)
    : impl_(std::make_unique<Impl>(headless, width, height, assetsDir)) {
    Impl& s = *impl_;
    // A failure here or below throws nothing: it is logged and ok stays false, so callers have to
    // ask Ok().
    if (width <= 0 || height <= 0 || width > kMaxOutputSide || height > kMaxOutputSide) {
        Log::Error("Render: output size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is out of range (1.." + std::to_string(kMaxOutputSide) + ")");
        return;
    }
    // The software renderer needs neither a window nor SDL video, so this works without a display.
    if (headless) {
        s.ok = s.CreateHeadlessTarget();
        return;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Render: cannot start video: ") + SDL_GetError());
            return;
        }
        s.startedVideo = true;
    }
#ifdef __EMSCRIPTEN__
    // The canvas follows the page and draws at the screen's own density.
    constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#else
    constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE;
#endif
    s.window = SDL_CreateWindow(Project::Get().title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                kWindowFlags);
    if (!s.window) {
        Log::Error(std::string("Render: cannot open the window: ") + SDL_GetError());
        return;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s.renderer) {
        Log::Warning(std::string("Render: no accelerated renderer (") + SDL_GetError() + "), using the software one");
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        Log::Error(std::string("Render: cannot make a renderer for the window: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    // The window may not have come out at the requested size, so the real one is read before the
    // first frame.
    s.UpdateOutputSize();
    s.ok = true;
}

RenderSystem::~RenderSystem() {
    Impl& s = *impl_;
    // Components may outlive the system (the scene is torn down later); they
    // must not call back into it.
    for (Renderer* r : s.renderers) r->system_ = nullptr;
    for (Camera* c : s.cameras) c->system_ = nullptr;
    // Undone in the reverse order of creation: textures and renderer, then the window, then video.
    s.DestroyTarget();
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderSystem::Ok() const { return impl_->ok; }
int RenderSystem::Width() const { return impl_->width; }
int RenderSystem::Height() const { return impl_->height; }
const RenderStats& RenderSystem::Stats() const { return impl_->stats; }

void RenderSystem::Resize(int width, int height) {
    Impl& s = *impl_;
    if (width <= 0 || height <= 0 || width > kMaxOutputSide || height > kMaxOutputSide) {
        Log::Warning("Render: ignoring resize to " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // A window gets the request, and the size SDL reports is what counts; if the change comes
    // later, the next Draw picks it up.
    if (!s.headless) {
        if (s.window) SDL_SetWindowSize(s.window, width, height);
        s.UpdateOutputSize();
        return;
    }
    // The same size is skipped only if there is a working frame, so after a failure this call
    // tries again.
    if (width == s.width && height == s.height && s.ok) return;
    // The cached textures go with the old SDL renderer and have to be made again for the new one.
    s.DestroyTarget();
    s.width = width;
    s.height = height;
    s.ok = s.CreateHeadlessTarget();
}

void RenderSystem::ToggleFullscreen() {
    Impl& s = *impl_;
    if (!s.window) return;
    const bool on = !s.fullscreen;
    // The desktop variant keeps the display's mode and stretches the window over it, so the output
    // size changes and is read again. The flag flips only on success, so a failed attempt can be
    // repeated.
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Render: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    s.fullscreen = on;
    s.UpdateOutputSize();
}

bool RenderSystem::SetWindowIcon(int width, int height, const std::vector<uint8_t>& rgba) {
    if (!impl_->window || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // The surface borrows the caller's pixels and SDL only reads them, hence the const_cast. SDL
    // makes its own copy for the window, so the surface can be freed right after.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    SDL_SetWindowIcon(impl_->window, icon);
    SDL_FreeSurface(icon);
#ifdef __EMSCRIPTEN__
    // A page's icon is its favicon: the same pixels, as a PNG data address.
    EM_ASM(
        {
            const canvas = document.createElement('canvas');
            canvas.width = $1;
            canvas.height = $2;
            const image = new ImageData(new Uint8ClampedArray(HEAPU8.subarray($0, $0 + $1 * $2 * 4)), $1, $2);
            canvas.getContext('2d').putImageData(image, 0, 0);
            let link = document.querySelector('link[rel=icon]');
            if (!link) {
                link = document.createElement('link');
                link.rel = 'icon';
                document.head.appendChild(link);
            }
            link.href = canvas.toDataURL('image/png');
        },
        rgba.data(), width, height);
#endif
    return true;
}

void RenderSystem::SetVsync(bool on) {
    Impl& s = *impl_;
    if (s.headless || !s.renderer) return;
    if (SDL_RenderSetVSync(s.renderer, on ? 1 : 0) != 0)
        Log::Warning(std::string("Render: cannot change vsync: ") + SDL_GetError());
}

void RenderSystem::Render(Scene& scene) {
    Impl& s = *impl_;
    if (!s.ok) return;
    s.Draw(scene);
    // A headless frame has nothing to present; it stays in the surface for ReadPixels and SavePng.
    if (!s.headless) SDL_RenderPresent(s.renderer);
}

// Fills rgba with rows of width * 4 bytes, top row first and without gaps. On a window the scene
// is drawn once more for it, which counts as a frame and starts the stats afresh.
bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba) {
    Impl& s = *impl_;
    if (!s.ok) return false;
    rgba.resize(static_cast<size_t>(s.width) * s.height * 4);
    if (s.headless) {
        // The surface's own pitch is passed because its rows may be padded. It has no alpha
        // channel, so alpha comes out as 255.
        return SDL_ConvertPixels(s.width, s.height, s.target->format->format, s.target->pixels, s.target->pitch,
                                 SDL_PIXELFORMAT_RGBA32, rgba.data(), s.width * 4) == 0;
    }
    // A presented back buffer is undefined, so the last scene is drawn again
    // (not presented) and read.
    if (s.lastScene) s.Draw(*s.lastScene);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), s.width * 4) != 0) {
        Log::Warning(std::string("Render: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool RenderSystem::SavePng(const std::string& path) {
    Impl& s = *impl_;
    if (!s.ok) {
        Log::Error("Render: no frame to save to " + path);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // An error is not reported here; if the folder is missing after all, writing the file fails
    // and is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    // In headless mode this is the live frame, which must not be freed here; owned marks the
    // wrapper made for a window. That wrapper points into pixels, which therefore has to live
    // until the file is written.
    SDL_Surface* surface = s.target;
    std::vector<uint8_t> pixels;
    bool owned = false;
    if (!s.headless) {
        if (!ReadPixels(pixels)) return false;
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), s.width, s.height, 32, s.width * 4,
                                                     SDL_PIXELFORMAT_RGBA32);
        owned = true;
    }
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::Error("Render: cannot write " + path + ": " + IMG_GetError());
    if (owned && surface) SDL_FreeSurface(surface);
    return saved;
}

bool RenderSystem::ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Render: cannot read " + path + ": " + IMG_GetError());
        return false;
    }
    // Paletted and grey PNGs come back in their own formats.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a copy, so the loaded surface can go whether or not it succeeded. width,
    // height and rgba are written only once nothing can fail any more in SDL.
    SDL_FreeSurface(loaded);
    if (!surface) {
        Log::Error("Render: cannot convert " + path + ": " + SDL_GetError());
        return false;
    }
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // Row by row, because the surface's rows may be padded while rgba has none.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(surface);
    return true;
}

bool RenderSystem::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Multiplied as size_t, since the byte count of a large image can exceed an int. Extra bytes
    // at the end of rgba are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Render: no image to write to " + path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    // Unlike SavePng this makes no folders, so the parent must exist. A null surface is treated as
    // a failed write, and SDL_image reports SDL's own error text for both.
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::Error("Render: cannot write " + path + ": " + IMG_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

void RenderSystem::SetImage(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    Impl& s = *impl_;
    // Without an SDL renderer, or with too few bytes for the size, the call does nothing and logs
    // nothing.
    if (!s.renderer || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    s.textures.SetLive(s.renderer, name, width, height, rgba.data());
}

void RenderSystem::RemoveImage(const std::string& name) { impl_->textures.RemoveLive(name); }

// Looks through the cameras of all scenes, whereas Draw accepts only those of the scene it draws.
Camera* RenderSystem::MainCamera() const { return impl_->FindCamera(nullptr); }

void RenderSystem::Register(Renderer* renderer) {
    if (!renderer) return;
    Impl& s = *impl_;
    // Registering twice would list the renderer twice and draw it twice a frame.
    if (renderer->system_ == this) return;
    // 0 means no serial yet, so the count starts at 1. A renderer that comes back keeps its number
    // and with it its place among equals.
    if (renderer->serial_ == 0) renderer->serial_ = ++s.nextSerial;
    renderer->system_ = this;
    s.renderers.push_back(renderer);
}

void RenderSystem::Unregister(Renderer* renderer) {
    Impl& s = *impl_;
    auto it = std::find(s.renderers.begin(), s.renderers.end(), renderer);
    if (it != s.renderers.end()) s.renderers.erase(it);
    // Done even if the renderer was not listed. The address may be used again for a new renderer,
    // which must not find the old image.
    s.pass.Forget(renderer);
    if (renderer && renderer->system_ == this) renderer->system_ = nullptr;
}

void RenderSystem::Register(Camera* camera) {
    if (!camera) return;
    Impl& s = *impl_;
    if (camera->system_ == this) return;
    camera->system_ = this;
    s.cameras.push_back(camera);
    // Raised when the set of cameras changes, so that a result remembered for an earlier version
    // can be told to be out of date.
    ++cameraVersion_;
}

void RenderSystem::Unregister(Camera* camera) {
    Impl& s = *impl_;
    auto it = std::find(s.cameras.begin(), s.cameras.end(), camera);
    if (it != s.cameras.end()) s.cameras.erase(it);
    if (camera && camera->system_ == this) camera->system_ = nullptr;
    // Raised even if the camera was not listed; that costs at most a needless lookup.
    ++cameraVersion_;
}

}  // namespace sq
