#include "presentation/WindowIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace sq {
namespace {

constexpr Color kBody{1.0f, 0.56f, 0.64f, 1};  // the player's main colour
constexpr Color kEye{0.11f, 0.11f, 0.17f, 1};
constexpr Color kGlint{1, 1, 1, 1};

// Signed distance to a rounded box (negative inside), in pixels.
float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 d{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    return (d.Length() - 1) * std::min(radii.x, radii.y);
}

// Coverage of a pixel by a shape from its distance: a one-pixel ramp.
float Coverage(float distance) { return Clamp01(0.5f - distance); }

Color Over(Color top, float coverage, Color below) {
    const float a = top.a * coverage;
    const float outA = a + below.a * (1 - a);
    if (outA <= 0) return Color::Clear();
    auto mix = [&](float t, float b) { return (t * a + b * below.a * (1 - a)) / outA; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), outA};
}

}  // namespace

std::vector<uint8_t> DrawWindowIcon(int size) {
    size = std::max(size, 8);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float s = static_cast<float>(size);
    // The blob at rest: wider than tall, sitting low, corners well rounded.
    const Vec2 bodyCentre{0.5f * s, 0.56f * s};
    const Vec2 bodyHalf{0.44f * s, 0.34f * s};
    const float bodyRadius = 0.3f * s;
    const Vec2 eyeRadii{0.055f * s, 0.1f * s};
    const Vec2 eyes[2] = {{0.38f * s, 0.5f * s}, {0.62f * s, 0.5f * s}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            Color c = Color::Clear();
            c = Over(kBody, Coverage(RoundedBox(p, bodyCentre, bodyHalf, bodyRadius)), c);
            for (const Vec2 eye : eyes) {
                c = Over(kEye, Coverage(Ellipse(p, eye, eyeRadii)), c);
                c = Over(kGlint, Coverage(Ellipse(p, eye + Vec2{0.02f * s, -0.04f * s}, eyeRadii * 0.35f)), c);
            }
            uint8_t* out = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            out[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
            out[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
            out[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
            out[3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255));
        }
    return rgba;
}

}  // namespace sq
