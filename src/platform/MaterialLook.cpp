/*
 * Reads a material into a small Look and applies the infected look to single colours or to whole
 * images. Of gathers tint, threshold, falloff and texture names, with safe ranges for the numbers.
 * Infected drains one colour, while Dissolve turns an image texel by texel, comparing a mask or
 * noise value with an edge that moves with the threshold. The noise depends on position alone, so
 * the same place turns at the same threshold each time.
 */
#include "platform/MaterialLook.h"

#include <algorithm>
#include <cmath>

namespace sq::material_look {
namespace {

// Design pixels per cell of the dissolve's noise: blotches the size of a
// thumbnail's detail, not of single pixels.
constexpr float kNoiseCell = 14;

// Works in unsigned arithmetic, where overflow wraps by definition, so negative cells are fine.
// The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1], two octaves.
float Noise(Vec2 p) {
    float sum = 0, weight = 0, scale = 1, amplitude = 1;
    for (int octave = 0; octave < 2; ++octave) {
        const Vec2 q = p * scale;
        // Floor, not a plain cast, which would round towards zero: -0.5 must fall in cell -1 with
        // fraction 0.5.
        const int x = static_cast<int>(std::floor(q.x)), y = static_cast<int>(std::floor(q.y));
        const float fx = Smooth(q.x - static_cast<float>(x)), fy = Smooth(q.y - static_cast<float>(y));
        const float a = Lerp(Hash(x, y), Hash(x + 1, y), fx), b = Lerp(Hash(x, y + 1), Hash(x + 1, y + 1), fx);
        sum += Lerp(a, b, fy) * amplitude;
        weight += amplitude;
        scale *= 2.3f;
        amplitude *= 0.45f;
    }
    // The octaves weigh 1 and 0.45, so dividing by 1.45 brings the sum back to 0..1.
    return sum / weight;
}

// Nearest texel, or null for an empty image, which Dissolve takes as the sign to use its fallback.
// The clamp keeps u or v of exactly 1 on the last texel.
const uint8_t* Sample(const Image& image, float u, float v) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(image.width)), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(image.height)), 0, image.height - 1);
    return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
}

}  // namespace

Look Of(const Material* material) {
    Look look;
    if (!material) return look;
    if (!material->colors.empty()) look.tint = material->GetColor("_TintColor", Color::White());
    if (!material->floats.empty()) {
        const float t = material->GetFloat("_Threshold", 0);
        // Clamp01 lets NaN through, since both its comparisons fail, so finiteness is tested
        // first.
        look.threshold = std::isfinite(t) ? Clamp01(t) : 0;
        const float f = material->GetFloat("_Falloff", kDefaultFalloff);
        look.falloff = std::isfinite(f) ? std::clamp(f, 0.01f, 1.0f) : kDefaultFalloff;
    }
    // Texture names matter only once something has turned. The Look keeps addresses, not copies,
    // so it must not outlive the strings they point to.
    if (look.Infected() && !material->textures.empty()) {
        if (const std::string& s = material->GetTexture("_SecondaryTex"); !s.empty()) look.secondary = &s;
        if (const std::string& m = material->GetTexture("_TransitionMask"); !m.empty()) look.mask = &m;
    }
    return look;
}

Color Infected(Color c, float amount) {
    // Drained to a dusky violet grey, a shade darker: life gone from it.
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Pure red has luma 0.3 and becomes about (0.23, 0.19, 0.27); alpha is kept.
    const Color sick{luma * 0.52f + 0.07f, luma * 0.46f + 0.05f, luma * 0.58f + 0.1f, c.a};
    return Color::Lerp(c, sick, Clamp01(amount));
}

int ThresholdStep(float threshold) {
    // Rounds to the nearest step: 0.5 gives 16, while 0.01 gives 0.32 and so step 0.
    return std::clamp(static_cast<int>(std::lround(Clamp01(threshold) * kThresholdSteps)), 0, kThresholdSteps);
}

void Dissolve(Image& image, Vec2 designSize, float threshold, float falloff, const Image& secondary,
              const Image& mask) {
    if (image.width <= 0 || image.height <= 0) return;
    // The falloff is a divisor below, so it must stay above zero.
    falloff = std::max(falloff, 0.01f);
    // The edge runs from just below the clearest texel (nothing turned at 0)
    // to just above the darkest (everything turned at 1).
    const float edge = Lerp(-0.5f * falloff, 1 + 0.5f * falloff, Clamp01(threshold));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4];
            if (px[3] == 0) continue;
            // Measured at the texel's centre, so images of different sizes line up: the first of
            // four columns sits at 0.125.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
            float m;
            if (const uint8_t* k = Sample(mask, u, v))
                m = (0.3f * k[0] + 0.59f * k[1] + 0.11f * k[2]) / 255.0f;
            else  // value noise gathers round a half: spread it over the whole range
                m = Clamp01((Noise({u * designSize.x / kNoiseCell, v * designSize.y / kNoiseCell}) - 0.22f) / 0.56f);
            // Fully turned below the threshold, untouched above it, blended across the falloff.
            const float turned = Clamp01((edge - m) / falloff + 0.5f);
            // With threshold 0.5 and falloff 0.08 the edge is 0.5: a mask value of 0.46 is fully
            // turned, 0.5 half turned and 0.54 left alone.
            if (turned <= 0) continue;
            const Color c{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
            Color target;
            if (const uint8_t* s = Sample(secondary, u, v))
                target = {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, 1};
            else
                target = Infected(c, 1);
            const Color out = Color::Lerp(c, target, turned);
            px[0] = static_cast<uint8_t>(std::lround(Clamp01(out.r) * 255));
            px[1] = static_cast<uint8_t>(std::lround(Clamp01(out.g) * 255));
            px[2] = static_cast<uint8_t>(std::lround(Clamp01(out.b) * 255));
        }
}

}  // namespace sq::material_look
