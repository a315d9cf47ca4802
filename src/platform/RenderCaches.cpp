#include "platform/RenderCaches.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"

namespace sq {
namespace {

// Rasterising at a size the font was not hinted for costs nothing extra, but
// very large texts would make surfaces of many megabytes.
constexpr int kMaxTextPixelHeight = 512;
// Only used to measure the font's line height per point once.
constexpr int kProbePointSize = 64;
// Wider than any output the renderer makes.
constexpr int kMaxWrapPixels = 16384;

// The game's own copy in assets/fonts wins; otherwise the system's DejaVu
// (fonts-dejavu-core on Debian).
constexpr const char* kSystemFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu",
};

std::string FindFont(const std::string& assetsDir, const char* file) {
    std::error_code ec;
    if (!assetsDir.empty()) {
        std::string own = assetsDir + "/fonts/" + file;
        if (std::filesystem::is_regular_file(own, ec)) return own;
    }
    for (const char* dir : kSystemFontDirs) {
        std::string path = std::string(dir) + "/" + file;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

uint64_t HashText(std::string_view text, int pixelHeight, bool bold, TextAlign align, int wrapPixels) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= static_cast<uint64_t>(wrapPixels) << 24 | static_cast<uint64_t>(pixelHeight) << 8 | (bold ? 1u : 0u) << 4 |
         static_cast<uint64_t>(align);
    h *= 1099511628211ull;
    return h;
}

}  // namespace

// ---- TextureCache ----

const CachedTexture& TextureCache::Get(SDL_Renderer* renderer, std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;

    std::string path = assetsDir_.empty() ? std::string(name) : assetsDir_ + "/" + std::string(name);
    if (std::filesystem::path(path).extension().empty()) path += ".png";
    CachedTexture entry;
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture)
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        else
            Log::Warning("Render: texture \"" + std::string(name) + "\" (" + path + "): " + SDL_GetError());
    } else {
        Log::Warning("Render: cannot load texture \"" + std::string(name) + "\" (" + path + "): " + IMG_GetError() +
                     "; drawing a plain rectangle");
    }
    return textures_.emplace(std::string(name), entry).first->second;
}

void TextureCache::Clear() {
    for (auto& [name, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    textures_.clear();
}

// ---- TextCache ----

TextCache::TextCache(std::string assetsDir, size_t capacity)
    : assetsDir_(std::move(assetsDir)), capacity_(std::max<size_t>(capacity, 1)) {}

TextCache::~TextCache() {
    Clear();
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (ttfStarted_) TTF_Quit();
}

void TextCache::Clear() {
    for (Entry& e : entries_)
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    entries_.clear();
}

bool TextCache::OpenFonts() {
    if (triedFonts_) return regular_ != nullptr;
    triedFonts_ = true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Render: cannot start the font library: ") + TTF_GetError() + "; texts are not drawn");
        return false;
    }
    ttfStarted_ = true;
    std::string regularPath = FindFont(assetsDir_, "DejaVuSans.ttf");
    if (regularPath.empty()) {
        Log::Error("Render: font DejaVuSans.ttf not found in assets/fonts or the system font folders; texts are not drawn");
        return false;
    }
    regular_ = TTF_OpenFont(regularPath.c_str(), kProbePointSize);
    if (!regular_) {
        Log::Error("Render: cannot open font " + regularPath + ": " + TTF_GetError() + "; texts are not drawn");
        return false;
    }
    lineHeightPerPoint_ = std::max(0.1f, static_cast<float>(TTF_FontHeight(regular_)) / kProbePointSize);
    std::string boldPath = FindFont(assetsDir_, "DejaVuSans-Bold.ttf");
    if (!boldPath.empty()) bold_ = TTF_OpenFont(boldPath.c_str(), kProbePointSize);
    return true;
}

TTF_Font* TextCache::FontFor(bool bold, int pixelHeight) {
    TTF_Font* font = bold && bold_ ? bold_ : regular_;
    const int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / lineHeightPerPoint_)));
    TTF_SetFontSize(font, points);
    TTF_SetFontStyle(font, bold && !bold_ ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return font;
}

const CachedTexture* TextCache::Get(SDL_Renderer* renderer, std::string_view text, int pixelHeight, bool bold,
                                    TextAlign align, bool& rasterised, int wrapPixels) {
    rasterised = false;
    if (text.empty() || pixelHeight < 1) return nullptr;
    pixelHeight = std::min(pixelHeight, kMaxTextPixelHeight);
    wrapPixels = std::clamp(wrapPixels, 0, kMaxWrapPixels);
    const uint64_t hash = HashText(text, pixelHeight, bold, align, wrapPixels);
    for (Entry& e : entries_) {
        if (e.hash == hash && e.pixelHeight == pixelHeight && e.bold == bold && e.align == align &&
            e.wrapPixels == wrapPixels && e.text == text) {
            e.lastUsed = frame_;
            return e.image.texture ? &e.image : nullptr;
        }
    }
    if (!OpenFonts()) return nullptr;

    Entry* slot = nullptr;
    if (entries_.size() < capacity_) {
        slot = &entries_.emplace_back();
    } else {
        slot = &*std::min_element(entries_.begin(), entries_.end(),
                                  [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        if (slot->image.texture) SDL_DestroyTexture(slot->image.texture);
        slot->image = {};
    }
    slot->hash = hash;
    slot->text.assign(text);
    slot->pixelHeight = pixelHeight;
    slot->bold = bold;
    slot->align = align;
    slot->wrapPixels = wrapPixels;
    slot->lastUsed = frame_;
    rasterised = true;

    TTF_Font* font = FontFor(bold, pixelHeight);
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    // Rasterised white; the draw tints it with the text's colour.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = slot->text.find('\n') == std::string::npos && wrapPixels == 0
                               ? TTF_RenderUTF8_Blended(font, slot->text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, slot->text.c_str(), white,
                                                                static_cast<Uint32>(wrapPixels));
    if (!surface) return nullptr;  // nothing drawable (only spaces, or bad bytes); remembered as empty
    slot->image.texture = SDL_CreateTextureFromSurface(renderer, surface);
    slot->image.width = surface->w;
    slot->image.height = surface->h;
    SDL_FreeSurface(surface);
    if (!slot->image.texture) return nullptr;
    SDL_SetTextureBlendMode(slot->image.texture, SDL_BLENDMODE_BLEND);
    return &slot->image;
}

}  // namespace sq
