#pragma once
// Textures the render system keeps between frames: PNGs from the assets
// folder and generated art by name, and rasterised texts. Internal to the render system (SDL
// types); both are tied to one SDL_Renderer and must be cleared before it goes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MaterialLook.h"
#include "platform/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sq {

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null: could not be loaded (logged once)
    int width = 0;
    int height = 0;
};

class TextureCache {
public:
    explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // "ui/star" or "ui/star.png", relative to the assets folder, or a
    // generated texture's name (GeneratedArt), drawn at the step of `scale`
    // (output pixels per texture pixel of its design size). A name that
    // fails to load is remembered, so it is logged once and not retried.
    // width and height are the design size for generated art, so that
    // callers see one size whatever the scale.
    const CachedTexture& Get(SDL_Renderer* renderer, std::string_view name, float scale = 1);
    // The texture turned towards its infected look (see MaterialLook.h), at
    // the threshold's step; made once per step and scale.
    const CachedTexture& Infected(SDL_Renderer* renderer, std::string_view name, float scale,
                                  const material_look::Look& look);
    // Pictures made at run time, shown under a name until removed.
    void SetLive(SDL_Renderer* renderer, const std::string& name, int width, int height, const uint8_t* rgba);
    void RemoveLive(std::string_view name);
    void Clear();

private:
    const CachedTexture& Generated(SDL_Renderer* renderer, std::string_view name, float scale);
    // A texture's pixels as the art or the file has them (RGBA8), for making variants.
    bool Pixels(std::string_view name, float scale, material_look::Image& out, Vec2& designSize);
    std::string assetsDir_;
    std::map<std::string, CachedTexture, std::less<>> textures_;
    // Generated art by name, then by scale step.
    std::map<std::string, std::map<int, CachedTexture>, std::less<>> generated_;
    // Infected variants by name, then by a key of scale step, threshold step and the look's textures.
    std::map<std::string, std::map<uint64_t, CachedTexture>, std::less<>> infected_;
    std::map<std::string, CachedTexture, std::less<>> live_;
};

// Rasterised texts keyed by (text, pixel height, bold, alignment), the least
// recently used dropped beyond the capacity, so per-frame labels are drawn
// from the cache and only changed texts are rasterised again.
class TextCache {
public:
    TextCache(std::string assetsDir, size_t capacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null when no font could be opened (logged once) or the text is empty.
    // `rasterised` is set when this call had to render the text.
    // `wrapPixels` above 0 breaks lines at that width.
    const CachedTexture* Get(SDL_Renderer* renderer, std::string_view text, int pixelHeight, bool bold,
                             TextAlign align, bool& rasterised, int wrapPixels = 0, TextFont font = TextFont::Body);
    void BeginFrame() { ++frame_; }
    void Clear();  // drops every texture (the SDL_Renderer is being replaced)
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        uint64_t hash = 0;
        std::string text;
        int pixelHeight = 0;
        bool bold = false;
        TextAlign align = TextAlign::Center;
        int wrapPixels = 0;
        int face = 0;
        uint64_t lastUsed = 0;
        CachedTexture image;
    };
    // A typeface: its regular and bold cuts, opened on first use.
    struct Face {
        TTF_Font* regular = nullptr;
        TTF_Font* bold = nullptr;  // null: regular with the bold style
        float lineHeightPerPoint = 1;
        bool tried = false;
    };
    enum FaceIndex { kBody, kDisplay, kCjk, kFaceCount };
    bool OpenFonts();
    bool OpenFace(int face);
    int FaceFor(std::string_view text, TextFont font);
    TTF_Font* FontFor(int face, bool bold, int pixelHeight);

    std::string assetsDir_;
    size_t capacity_;
    std::vector<Entry> entries_;
    uint64_t frame_ = 0;
    bool triedFonts_ = false;
    bool ttfStarted_ = false;
    Face faces_[kFaceCount];
};

}  // namespace sq
