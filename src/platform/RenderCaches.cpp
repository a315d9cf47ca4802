/*
 * Makes SDL textures the first time they are asked for and hands back the kept copy afterwards,
 * for pictures by name and for blocks of text. A picture name is looked up among live pictures,
 * then loaded files, then generated art, and only then read from disk; dissolved variants have a
 * store of their own, built from plain pixels. A text passes through font opening, face choice and
 * a hashed key before it is rasterised, and the least recently used text gives up its slot when
 * the cache is full. Failed loads and undrawable texts are stored with a null texture, so they are
 * not tried again every frame. The caches own the textures they return, and clearing them makes
 * earlier results invalid.
 */
#include "platform/RenderCaches.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/GeneratedArt.h"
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

// The game's own copy in assets/fonts wins; otherwise the system's, from
// Debian's fonts-dejavu-core, fonts-quicksand and fonts-wqy-microhei.
constexpr const char* kSystemFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/quicksand", "/usr/share/fonts/truetype/wqy",
    "/usr/share/fonts/TTF",             "/usr/share/fonts/dejavu",
};
// Regular and bold files of each face, in the order of TextCache's faces.
struct FaceFiles {
    const char* regular;
    // Null when the face has no bold file; FontFor then asks the font library to thicken the
    // regular one.
    const char* bold;
};
constexpr FaceFiles kFaceFiles[] = {
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Quicksand-Medium.ttf", "Quicksand-Bold.ttf"},
    {"wqy-microhei.ttc", nullptr},
};

// Han, kana, Hangul and their punctuation: the text needs the CJK face.
bool NeedsCjk(std::string_view text) {
    // Steps byte by byte rather than by character: continuation bytes are below 0xE0, so they drop
    // out at the test below.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The length test also keeps the two reads after it inside the text when a character is
        // cut off at the end.
        if (c < 0xE0 || c >= 0xF0 || i + 2 >= text.size()) continue;  // CJK lives in three-byte UTF-8
        // Joins 4 + 6 + 6 payload bits. The bytes E4 B8 AD give 0x4000 | 0xE00 | 0x2D = 0x4E2D,
        // which falls in the first range below.
        const uint32_t cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
            (cp >= 0xFF00 && cp <= 0xFFEF))
            return true;
    }
    return false;
}

// Returns the first existing file in search order, or an empty string, which OpenFace checks
// before opening anything. The error_code overload keeps an unreadable folder from throwing; it
// just counts as not found.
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

// 64-bit FNV-1a over the text, then one more round for the layout settings. Equal hashes alone do
// not make a match, since Get compares the fields as well.
uint64_t HashText(std::string_view text, int pixelHeight, bool bold, TextAlign align, int wrapPixels, int face) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Each setting has its own bits: align from 0, bold at 4, height from 8, wrap width from 24,
    // face from 56. They stay apart because Get has already limited height to 512 (10 bits) and
    // wrap to 16384 (15 bits). Height 40, bold, right-aligned gives 10240 + 16 + 2 = 10258 in the
    // low bits.
    h ^= static_cast<uint64_t>(face) << 56 | static_cast<uint64_t>(wrapPixels) << 24 |
         static_cast<uint64_t>(pixelHeight) << 8 | (bold ? 1u : 0u) << 4 | static_cast<uint64_t>(align);
    h *= 1099511628211ull;
    return h;
}

}  // namespace

// ---- TextureCache ----

const CachedTexture& TextureCache::Get(SDL_Renderer* renderer, std::string_view name, float scale) {
    // Live pictures come first, so one set under the name of a file or generated texture hides it
    // until RemoveLive.
    if (auto it = live_.find(name); it != live_.end()) return it->second;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (GeneratedArt::Knows(name)) return Generated(renderer, name, scale);

    std::string path = assetsDir_.empty() ? std::string(name) : assetsDir_ + "/" + std::string(name);
    // A name without an extension means a PNG: "ui/star" becomes "ui/star.png", while
    // "ui/star.jpg" is kept as it is.
    if (std::filesystem::path(path).extension().empty()) path += ".png";
    // Stored at the end even if loading fails. The null texture then answers later calls, so the
    // disk is tried and the warning logged once per name until Clear.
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

// Keeps one texture per name and scale step, so nearby scales that share a step share a picture
// instead of each being drawn anew.
const CachedTexture& TextureCache::Generated(SDL_Renderer* renderer, std::string_view name, float scale) {
    auto byName = generated_.find(name);
    if (byName == generated_.end()) byName = generated_.emplace(std::string(name), std::map<int, CachedTexture>{}).first;
    const int step = GeneratedArt::StepIndex(scale);
    if (auto it = byName->second.find(step); it != byName->second.end()) return it->second;

    const Vec2 size = GeneratedArt::Size(name);
    CachedTexture entry;
    // The recorded size is the design size, not the pixel size of the drawn image. It is the same
    // at every step, so layout does not shift when the zoom picks a sharper picture.
    entry.width = static_cast<int>(std::lround(size.x));
    entry.height = static_cast<int>(std::lround(size.y));
    const ArtImage image = GeneratedArt::Draw(name, GeneratedArt::StepScale(step));
    if (image.width > 0 && image.height > 0) {
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                          image.height);
        // Rows are tightly packed at four bytes per pixel, so a 256-pixel row has a pitch of 1024.
        if (entry.texture && SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4) == 0) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        } else {
            // Logged before the texture is destroyed, while SDL's error text still belongs to the
            // failed call.
            Log::Warning("Render: generated texture \"" + std::string(name) + "\": " + SDL_GetError());
            if (entry.texture) SDL_DestroyTexture(entry.texture);
            // Must be null before the entry is stored, or Clear would destroy the same texture
            // twice.
            entry.texture = nullptr;
        }
    }
    return byName->second.emplace(step, entry).first->second;
}

// Gives the picture as packed RGBA8 in memory, where Infected can edit it, and returns false when
// there is none. It uses the same name rules as Get but neither reads nor fills the texture
// stores, so each call draws or decodes again.
bool TextureCache::Pixels(std::string_view name, float scale, material_look::Image& out, Vec2& designSize) {
    if (GeneratedArt::Knows(name)) {
        designSize = GeneratedArt::Size(name);
        ArtImage art = GeneratedArt::Draw(name, GeneratedArt::StepScale(GeneratedArt::StepIndex(scale)));
        out = {art.width, art.height, std::move(art.rgba)};
        return out.width > 0;
    }
    std::string path = assetsDir_.empty() ? std::string(name) : assetsDir_ + "/" + std::string(name);
    if (std::filesystem::path(path).extension().empty()) path += ".png";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // Files come in many pixel formats; converting gives four bytes per pixel in R, G, B, A order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // Copied row by row because a surface's pitch may include padding past width * 4, while `out`
    // has none.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(out.width) * 4);
    SDL_FreeSurface(rgba);
    designSize = {static_cast<float>(out.width), static_cast<float>(out.height)};
    return true;
}

// Returns the named picture dissolved by `look`, with one stored texture for each combination of
// scale step, threshold step, falloff step and the two helper picture names.
const CachedTexture& TextureCache::Infected(SDL_Renderer* renderer, std::string_view name, float scale,
                                            const material_look::Look& look) {
    // A file has the same pixels at any scale, so its step is fixed at 0; otherwise every zoom
    // level would store an identical copy.
    const int step = GeneratedArt::Knows(name) ? GeneratedArt::StepIndex(scale) : 0;
    // Rounding to steps bounds how many variants an animated threshold can create. Dissolve is
    // given the stepped threshold too, so the picture matches its key whichever exact value came
    // first.
    const int threshold = material_look::ThresholdStep(look.threshold);
    const int falloff = material_look::ThresholdStep(look.falloff);
    uint64_t key = 1469598103934665603ull;
    const auto mix = [&](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    mix(static_cast<uint64_t>(step + 64));
    mix(static_cast<uint64_t>(threshold));
    mix(static_cast<uint64_t>(falloff));
    for (const std::string* s : {look.secondary, look.mask}) {
        // Marks where each name starts. 0xFF does not occur in UTF-8, so "ab" with "c" and "a"
        // with "bc" feed different bytes. A null name adds only the mark.
        mix(0xFF);
        if (s)
            for (unsigned char c : *s) mix(c);
    }
    auto byName = infected_.find(name);
    if (byName == infected_.end())
        byName = infected_.emplace(std::string(name), std::map<uint64_t, CachedTexture>{}).first;
    if (auto it = byName->second.find(key); it != byName->second.end()) return it->second;

    CachedTexture entry;
    material_look::Image image, secondary, mask;
    Vec2 size, unused;
    // If the base picture cannot be read, the entry keeps a null texture and is still stored, so
    // the attempt is not repeated.
    if (Pixels(name, scale, image, size)) {
        // The helper pictures are optional and are read at scale 1 whatever the output scale;
        // Dissolve runs without them too.
        if (look.secondary) Pixels(*look.secondary, 1, secondary, unused);
        if (look.mask) Pixels(*look.mask, 1, mask, unused);
        material_look::Dissolve(image, size,
                                static_cast<float>(threshold) / static_cast<float>(material_look::kThresholdSteps),
                                look.falloff, secondary, mask);
        entry.width = static_cast<int>(std::lround(size.x));
        entry.height = static_cast<int>(std::lround(size.y));
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                          image.height);
        if (entry.texture && SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4) == 0) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        } else if (entry.texture) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
    }
    return byName->second.emplace(key, entry).first->second;
}

// Creates or updates a live picture. Bad sizes or null pixels are ignored and leave any earlier
// picture showing.
void TextureCache::SetLive(SDL_Renderer* renderer, const std::string& name, int width, int height,
                           const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return;
    // Inserts the entry before a texture exists. If creation fails below, Get finds this entry
    // with its null texture and does not go on to a file of the same name.
    CachedTexture& entry = live_[name];
    // A texture's size is fixed at creation, so a change of size needs a new one; the same size
    // goes straight to the upload.
    if (entry.texture && (entry.width != width || entry.height != height)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        // Streaming access suits pixels that are replaced often; the other stores use static
        // textures.
        entry.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!entry.texture) {
            Log::Warning("Render: picture \"" + name + "\": " + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        // Recorded only once the texture exists. After a failure the texture stays null, so the
        // next call tries to create it again.
        entry.width = width;
        entry.height = height;
    }
    SDL_UpdateTexture(entry.texture, nullptr, rgba, width * 4);
}

// Afterwards Get resolves the name to a file or generated art again. An unknown name is ignored.
void TextureCache::RemoveLive(std::string_view name) {
    auto it = live_.find(name);
    if (it == live_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    live_.erase(it);
}

// Empties every store, including remembered failures, so missing files are tried again. Run it
// while the renderer still exists, because SDL destroys a renderer's textures along with it.
void TextureCache::Clear() {
    for (auto& [name, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    textures_.clear();
    for (auto& [name, steps] : generated_)
        for (auto& [step, entry] : steps)
            if (entry.texture) SDL_DestroyTexture(entry.texture);
    generated_.clear();
    for (auto& [name, variants] : infected_)
        for (auto& [key, entry] : variants)
            if (entry.texture) SDL_DestroyTexture(entry.texture);
    infected_.clear();
    // Live pictures are set again by their makers every frame.
    for (auto& [name, entry] : live_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    live_.clear();
}

// ---- TextCache ----

TextCache::TextCache(std::string assetsDir, size_t capacity)
    : assetsDir_(std::move(assetsDir)), capacity_(std::max<size_t>(capacity, 1)) {}

// Fonts must be closed before TTF_Quit shuts the library down, and TTF_Quit is called only if
// TTF_Init succeeded.
TextCache::~TextCache() {
    Clear();
    for (Face& f : faces_) {
        if (f.regular) TTF_CloseFont(f.regular);
        if (f.bold) TTF_CloseFont(f.bold);
    }
    if (ttfStarted_) TTF_Quit();
}

// Drops the rasterised texts but leaves the fonts open, so the next Get only has to draw again.
void TextCache::Clear() {
    for (Entry& e : entries_)
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    entries_.clear();
}

// Starts the font library and the body face once. Later calls repeat the outcome from the body
// font, so a failure is logged one time and Get stays quiet after it.
bool TextCache::OpenFonts() {
    if (triedFonts_) return faces_[kBody].regular != nullptr;
    triedFonts_ = true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Render: cannot start the font library: ") + TTF_GetError() + "; texts are not drawn");
        return false;
    }
    // Set before the face is opened, so the destructor shuts the library down even when no font
    // was found.
    ttfStarted_ = true;
    if (!OpenFace(kBody)) {
        Log::Error(std::string("Render: font ") + kFaceFiles[kBody].regular +
                   " not found or unreadable in assets/fonts or the system font folders; texts are not drawn");
        return false;
    }
    return true;
}

// Opens a face on first use and remembers a failure, so a missing font costs one search and one
// warning. The body face is not reported here because OpenFonts logs it as an error.
bool TextCache::OpenFace(int index) {
    Face& face = faces_[index];
    if (face.tried) return face.regular != nullptr;
    face.tried = true;
    const FaceFiles& files = kFaceFiles[index];
    const std::string regularPath = FindFont(assetsDir_, files.regular);
    if (!regularPath.empty()) face.regular = TTF_OpenFont(regularPath.c_str(), kProbePointSize);
    if (!face.regular) {
        if (index != kBody)
            Log::Warning(std::string("Render: font ") + files.regular + " not found; its texts use the body face");
        return false;
    }
    // Measured once and used by FontFor to turn pixels into points: a height of 75 at 64 points
    // gives about 1.17. The floor of 0.1 keeps that division away from zero.
    face.lineHeightPerPoint = std::max(0.1f, static_cast<float>(TTF_FontHeight(face.regular)) / kProbePointSize);
    if (files.bold) {
        const std::string boldPath = FindFont(assetsDir_, files.bold);
        // A missing bold file does not fail the face; FontFor falls back to the regular one.
        if (!boldPath.empty()) face.bold = TTF_OpenFont(boldPath.c_str(), kProbePointSize);
    }
    return true;
}

// Picks one face for the whole text, so a single CJK character moves all of it to that face. A
// face that cannot be opened falls through to the next choice, ending at the body face, which
// OpenFonts must already have opened.
int TextCache::FaceFor(std::string_view text, TextFont font) {
    if (NeedsCjk(text) && OpenFace(kCjk)) return kCjk;
    if (font == TextFont::Display && OpenFace(kDisplay)) return kDisplay;
    return kBody;
}

TTF_Font* TextCache::FontFor(int index, bool bold, int pixelHeight) {
    const Face& face = faces_[index];
    TTF_Font* font = bold && face.bold ? face.bold : face.regular;
    // With 1.17 pixels per point, a 40-pixel line needs 34.19, so 34 points. At least 1 keeps tiny
    // texts valid.
    const int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / face.lineHeightPerPoint)));
    // The font object is shared by all texts of its face, so size and style are set on every call;
    // otherwise the previous text's settings would carry over.
    TTF_SetFontSize(font, points);
    TTF_SetFontStyle(font, bold && !face.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return font;
}

// Returns the text's texture, or null when there is nothing to draw. Use the pointer before the
// next call, which may recycle its slot. `rasterised` turns true only on a cache miss, even if
// that miss yields no image.
const CachedTexture* TextCache::Get(SDL_Renderer* renderer, std::string_view text, int pixelHeight, bool bold,
                                    TextAlign align, bool& rasterised, int wrapPixels, TextFont font) {
    rasterised = false;
    if (text.empty() || pixelHeight < 1) return nullptr;
    // Limited before hashing, so requests for 600 and 900 pixels share one 512-pixel entry. The
    // returned size is that of the image made, not the height asked for.
    pixelHeight = std::min(pixelHeight, kMaxTextPixelHeight);
    wrapPixels = std::clamp(wrapPixels, 0, kMaxWrapPixels);
    if (!OpenFonts()) return nullptr;
    const int face = FaceFor(text, font);
    const uint64_t hash = HashText(text, pixelHeight, bold, align, wrapPixels, face);
    for (Entry& e : entries_) {
        // The hash comes first as a cheap rejection; the other fields rule out a collision showing
        // the wrong text.
        if (e.hash == hash && e.pixelHeight == pixelHeight && e.bold == bold && e.align == align &&
            e.wrapPixels == wrapPixels && e.face == face && e.text == text) {
            // Marks the entry as used this frame, which is what eviction goes by.
            e.lastUsed = frame_;
            return e.image.texture ? &e.image : nullptr;
        }
    }

    Entry* slot = nullptr;
    if (entries_.size() < capacity_) {
        slot = &entries_.emplace_back();
    } else {
        // Evicts the entry with the oldest stamp, the first one on a tie: stamps 7, 5, 5 give up
        // the second. The constructor forces a capacity of at least 1, so a full cache is never
        // empty here.
        slot = &*std::min_element(entries_.begin(), entries_.end(),
                                  [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        if (slot->image.texture) SDL_DestroyTexture(slot->image.texture);
        // Forgets the destroyed texture at once, since rendering below may fail and leave the slot
        // without a new one.
        slot->image = {};
    }
    // The key is filled in before rendering, so a text that yields no image is still found next
    // time and answered with null.
    slot->hash = hash;
    slot->text.assign(text);
    slot->pixelHeight = pixelHeight;
    slot->bold = bold;
    slot->align = align;
    slot->wrapPixels = wrapPixels;
    slot->face = face;
    slot->lastUsed = frame_;
    rasterised = true;

    TTF_Font* ttf = FontFor(face, bold, pixelHeight);
    TTF_SetFontWrappedAlign(ttf, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    // Rasterised white; the draw tints it with the text's colour.
    const SDL_Color white{255, 255, 255, 255};
    // The plain call draws a single line and does not break at '\n'. The wrapped one does, and
    // with a width of 0 it breaks only there, so "a\nb" without wrapping still gives two lines.
    SDL_Surface* surface = slot->text.find('\n') == std::string::npos && wrapPixels == 0
                               ? TTF_RenderUTF8_Blended(ttf, slot->text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(ttf, slot->text.c_str(), white,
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
