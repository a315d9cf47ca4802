// The HUD and menu icons: collectibles, the round buttons' glyphs, panels.
// Every icon is drawn on a 128-unit square, its piece centred a little above
// the middle so its shadow fits below.
#include <cmath>
#include <vector>

#include "presentation/SpriteArt.h"
#include "presentation/SpriteArtStyle.h"

namespace sq::art {
namespace {

constexpr Vec2 kCentre{64, 66};
constexpr float kRim = kRimPerUnit * 128;
constexpr Color kGold{1.0f, 0.80f, 0.30f, 1};
constexpr Color kHeart{1.0f, 0.38f, 0.47f, 1};
constexpr Color kGlyph{1, 1, 1, 1};

// A round button: the world's button colour, the glyph drawn on it afterwards.
void Badge(VectorCanvas& c, const WorldPalette& p) {
    c.Circle(kCentre + Vec2{0, -kShadowDrop}, 56, ShadowStyle());
    c.Circle(kCentre, 56, Face(p.MenuSecondaryColor, kCentre.y - 56, kCentre.y + 56, kRim));
    c.Ellipse(kCentre + Vec2{-14, 30}, {26, 12}, Color(kGloss).WithAlpha(0.3f));
}

// Glyphs cast a small dark shadow on their badge so they stand off it.
template <class DrawGlyph>
void Glyph(const WorldPalette& p, DrawGlyph&& draw) {
    draw(ShapeStyle(RimOf(p.MenuSecondaryColor).WithAlpha(0.55f)).Feather(3), Vec2{0, -3});
    draw(ShapeStyle(kGlyph), Vec2{0, 0});
}

std::vector<Vec2> Offset(std::vector<Vec2> pts, Vec2 by) {
    for (Vec2& q : pts) q += by;
    return pts;
}

VectorPath Heart(Vec2 centre, float size) {
    const auto at = [&](float x, float y) { return centre + Vec2{x, y} * size; };
    VectorPath path;
    path.MoveTo(at(0, -0.95f))
        .CubicTo(at(-0.35f, -0.62f), at(-1.0f, -0.25f), at(-1.0f, 0.25f))
        .CubicTo(at(-1.0f, 0.75f), at(-0.35f, 0.95f), at(0, 0.55f))
        .CubicTo(at(0.35f, 0.95f), at(1.0f, 0.75f), at(1.0f, 0.25f))
        .CubicTo(at(1.0f, -0.25f), at(0.35f, -0.62f), at(0, -0.95f));
    return path;
}

VectorPath Drop(Vec2 centre, float radius) {
    // A round drop with a soft point on top: the essence's shape.
    const auto at = [&](float x, float y) { return centre + Vec2{x, y} * radius; };
    VectorPath path;
    path.MoveTo(at(0, 1.55f))
        .CubicTo(at(0.35f, 1.05f), at(1.0f, 0.55f), at(1.0f, 0))
        .CubicTo(at(1.0f, -0.6f), at(0.55f, -1.0f), at(0, -1.0f))
        .CubicTo(at(-0.55f, -1.0f), at(-1.0f, -0.6f), at(-1.0f, 0))
        .CubicTo(at(-1.0f, 0.55f), at(-0.35f, 1.05f), at(0, 1.55f));
    return path;
}

void Sparkle(VectorCanvas& c, Vec2 at, float size, Color colour) {
    c.Star(at, 4, size, 0.3f * size, 0.08f * size, 0, colour);
}

void DrawEssence(VectorCanvas& c, const WorldPalette& p) {
    const Vec2 centre{64, 56};
    c.Circle(centre + Vec2{0, 8}, 62, Paint::Radial(centre + Vec2{0, 8}, 62, p.CollectibleGlowColor.WithAlpha(0.7f),
                                                   p.CollectibleGlowColor.WithAlpha(0)));
    const VectorPath drop = Drop(centre, 34);
    c.Fill(Drop(centre + Vec2{0, -kShadowDrop}, 34), ShadowStyle());
    c.Fill(drop, Face(p.CollectibleColor, centre.y - 34, centre.y + 52, kRim));
    c.Ellipse(centre + Vec2{-12, 14}, {9, 14}, kGloss);
    c.Circle(centre + Vec2{13, -14}, 5, Color(kGloss).WithAlpha(0.3f));
    Sparkle(c, {100, 100}, 14, Color::White());
    Sparkle(c, {24, 96}, 8, Color::White().WithAlpha(0.85f));
}

void DrawCoin(VectorCanvas& c, const WorldPalette& p) {
    const Color gold = Color::Lerp(kGold, p.MenuSelectedColor, 0.2f);
    c.Circle(kCentre + Vec2{0, -kShadowDrop}, 52, ShadowStyle());
    // The coin's edge, then its face a little raised.
    c.Circle(kCentre + Vec2{0, -3}, 52, ShapeStyle(Darker(gold, 0.25f)).Rim(kRim, Darker(gold, 0.45f)));
    c.Circle(kCentre + Vec2{0, 2}, 46, Face(gold, kCentre.y - 46, kCentre.y + 46, 4));
    c.Star(kCentre + Vec2{0, 0}, 5, 24, 11, 3, 0, Darker(gold, 0.22f));
    c.Star(kCentre + Vec2{0, 2}, 5, 24, 11, 3, 0, Lighter(gold, 0.35f));
    c.Ellipse(kCentre + Vec2{-20, 24}, {12, 7}, kGloss);
}

void DrawStar(VectorCanvas& c, const WorldPalette& p, bool earned) {
    const Vec2 centre{64, 62};
    c.Star(centre + Vec2{0, -kShadowDrop}, 5, 58, 27, 9, 0, ShadowStyle());
    if (earned) {
        const Color gold = Color::Lerp(kGold, p.MenuSelectedColor, 0.2f);
        c.Star(centre, 5, 58, 27, 9, 0, Face(gold, centre.y - 50, centre.y + 58, kRim));
        c.Ellipse(centre + Vec2{-10, 22}, {8, 12}, kGloss);
    } else {
        // The slot a star will fill: the panel's colour pressed in.
        const Color slot = Darker(p.MenuBaseColor, 0.22f);
        c.Star(centre, 5, 58, 27, 9, 0, ShapeStyle(Paint::Vertical(centre.y - 50, Lighter(slot, 0.1f), centre.y + 58,
                                                                    Darker(slot, 0.12f)))
                                             .Rim(kRim, Darker(slot, 0.25f)));
    }
}

void DrawLife(VectorCanvas& c, const WorldPalette& p) {
    const Color heart = Color::Lerp(kHeart, p.MainColor, 0.25f);
    c.Fill(Heart(kCentre + Vec2{0, -kShadowDrop}, 52), ShadowStyle());
    c.Fill(Heart(kCentre, 52), Face(heart, kCentre.y - 50, kCentre.y + 50, kRim));
    c.Ellipse(kCentre + Vec2{-24, 22}, {11, 8}, kGloss);
}

void DrawPause(VectorCanvas& c, const WorldPalette& p) {
    Badge(c, p);
    Glyph(p, [&](const ShapeStyle& s, Vec2 o) {
        c.Capsule(kCentre + o + Vec2{-13, -20}, kCentre + o + Vec2{-13, 20}, 8, s);
        c.Capsule(kCentre + o + Vec2{13, -20}, kCentre + o + Vec2{13, 20}, 8, s);
    });
}

void DrawReset(VectorCanvas& c, const WorldPalette& p) {
    Badge(c, p);
    Glyph(p, [&](const ShapeStyle& s, Vec2 o) {
        c.Arc(kCentre + o, 25, 70, 340, 13, s);
        // The arrow's head where the arc starts, pointing on round (clockwise).
        const float a = 70 * kDeg2Rad;
        const Vec2 onArc = kCentre + o + Vec2{std::cos(a), std::sin(a)} * 25.0f;
        const Vec2 along{std::sin(a), -std::cos(a)};  // the clockwise tangent
        const Vec2 out{std::cos(a), std::sin(a)};
        ShapeStyle head = s;
        head.Grow(3);
        c.Polygon({onArc + along * 16.0f, onArc - along * 4.0f + out * 14.0f, onArc - along * 4.0f - out * 14.0f}, head);
    });
}

void DrawHint(VectorCanvas& c, const WorldPalette& p) {
    Badge(c, p);
    Glyph(p, [&](const ShapeStyle& s, Vec2 o) {
        // A light bulb: the glass, its neck and the screw's two bands.
        const Vec2 b = kCentre + o;
        c.Circle(b + Vec2{0, 10}, 22, s);
        c.Polygon({b + Vec2{-13, -8}, b + Vec2{13, -8}, b + Vec2{9, -18}, b + Vec2{-9, -18}}, s);
        c.Capsule(b + Vec2{-9, -23}, b + Vec2{9, -23}, 4, s);
        c.Capsule(b + Vec2{-6, -31}, b + Vec2{6, -31}, 4, s);
    });
    // The glint inside the glass.
    c.Arc(kCentre + Vec2{0, 10}, 13, 100, 160, 5, p.MenuSecondaryColor.WithAlpha(0.5f));
}

void DrawArrow(VectorCanvas& c, const WorldPalette& p, float direction) {
    Badge(c, p);
    Glyph(p, [&](const ShapeStyle& s, Vec2 o) {
        ShapeStyle rounded = s;
        rounded.Grow(6);
        const float d = direction;
        c.Polygon(Offset({{64 + 18 * d, 66}, {64 - 12 * d, 88}, {64 - 12 * d, 44}}, o), rounded);
    });
}

void DrawSettings(VectorCanvas& c, const WorldPalette& p) {
    Badge(c, p);
    constexpr int kTeeth = 8;
    std::vector<Vec2> gear;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Each tooth: two points out, two in, so the teeth have flat tops.
        const float a = 2 * kPi * (static_cast<float>(i) - 0.5f) / (kTeeth * 4);
        const float r = (i % 4 == 0 || i % 4 == 1) ? 34.0f : 24.0f;
        gear.push_back(Vec2{std::cos(a), std::sin(a)} * r);
    }
    Glyph(p, [&](const ShapeStyle& s, Vec2 o) {
        ShapeStyle rounded = s;
        rounded.Grow(3);
        c.Polygon(Offset(gear, kCentre + o), rounded);
    });
    c.Circle(kCentre, 11, p.MenuSecondaryColor);
}

void DrawPanel(VectorCanvas& c, const WorldPalette& p) {
    // The panel keeps its drop inside the texture, so its slices stay even.
    const Bounds face{{6, 10}, {122, 122}};
    c.RoundedRect({{6, 4}, {122, 116}}, 34, ShadowStyle());
    c.RoundedRect(face, 34, ShapeStyle(Paint::Vertical(10, Darker(p.MenuBaseColor, 0.04f), 122,
                                                       Lighter(p.MenuBaseColor, 0.3f)))
                                .Rim(5, Darker(p.MenuSecondaryColor, 0.08f)));
    // A light band just inside the rim's top: the panel's lit edge.
    c.RoundedRect({{14, 60}, {114, 114}}, 26, Color::White().WithAlpha(0.18f));
}

void DrawButtonFace(VectorCanvas& c, const WorldPalette& p) {
    // A raised pill: its darker side below, the face on top of it.
    const Color face = p.MenuSecondaryColor;
    c.RoundedRect({{4, 2}, {92, 84}}, 30, ShadowStyle());
    c.RoundedRect({{4, 6}, {92, 86}}, 30, ShapeStyle(Darker(face, 0.28f)).Rim(3, Darker(face, 0.4f)));
    c.RoundedRect({{4, 14}, {92, 92}}, 30, Face(face, 14, 92, 3).Rim(3, Darker(face, 0.3f)));
    c.RoundedRect({{16, 60}, {80, 84}}, 12, Color::White().WithAlpha(0.22f));
}

}  // namespace

void DrawIcon(GameSprite sprite, const WorldPalette& p, VectorCanvas& c) {
    switch (sprite) {
        case GameSprite::Essence: DrawEssence(c, p); break;
        case GameSprite::Coin: DrawCoin(c, p); break;
        case GameSprite::Star: DrawStar(c, p, true); break;
        case GameSprite::StarEmpty: DrawStar(c, p, false); break;
        case GameSprite::Life: DrawLife(c, p); break;
        case GameSprite::Pause: DrawPause(c, p); break;
        case GameSprite::Reset: DrawReset(c, p); break;
        case GameSprite::Hint: DrawHint(c, p); break;
        case GameSprite::Back: DrawArrow(c, p, -1); break;
        case GameSprite::Next: DrawArrow(c, p, 1); break;
        case GameSprite::Settings: DrawSettings(c, p); break;
        case GameSprite::Panel: DrawPanel(c, p); break;
        case GameSprite::ButtonFace: DrawButtonFace(c, p); break;
        default: break;
    }
}

}  // namespace sq::art
