// The level pieces: portal, tree, door, button bubble, critter, flower and
// stone. Each stands on the bottom edge of its texture (its pivot there),
// with its shadow pooled at its foot.
#include <cmath>
#include <vector>

#include "presentation/SpriteArt.h"
#include "presentation/SpriteArtStyle.h"

namespace sq::art {
namespace {

constexpr float kRim = kRimPerUnit * 128;

// An arch: straight sides from `box`'s bottom, a half circle on top.
std::vector<Vec2> Arch(const Bounds& box) {
    const float r = 0.5f * box.Size().x;
    const Vec2 centre{box.Center().x, box.max.y - r};
    std::vector<Vec2> pts{{box.max.x, box.min.y}};
    constexpr int kSteps = 32;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = kPi * static_cast<float>(i) / kSteps;
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    pts.push_back({box.min.x, box.min.y});
    return pts;
}

// Shapes that overlap to make one piece (foliage, a petal ring): their rims
// first, grown out, then their faces, so only the piece's outside is rimmed.
struct Blob {
    Vec2 centre;
    float radius;
};
void Cluster(VectorCanvas& c, const std::vector<Blob>& blobs, Color face, float rim, float bottom, float top) {
    for (const Blob& b : blobs) c.Circle(b.centre, b.radius, ShapeStyle(RimOf(face)).Grow(rim));
    const ShapeStyle lit(Paint::Vertical(bottom, face, top, Lighter(face, 0.3f)));
    for (const Blob& b : blobs) c.Circle(b.centre, b.radius, lit);
}

void FootShadow(VectorCanvas& c, Vec2 at, float width) {
    c.Ellipse(at, {0.5f * width, 0.09f * width}, ShadowStyle(1.4f));
}

void DrawPortal(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {96, 10}, 180);
    const Bounds frame{{14, 8}, {178, 248}};
    c.Polygon(Arch(frame), Face(p.Stone, 8, 248, 8));
    // The opening: the world's glow swirling into the dark at its heart.
    const Bounds opening{{34, 14}, {158, 228}};
    const Vec2 heart{96, 100};
    c.Polygon(Arch(opening), Paint::Radial(heart, 120, Lighter(p.PortalGlow, 0.35f), Darker(p.PortalGlow, 0.55f)));
    for (int i = 0; i < 3; ++i) {
        const float r = 22 + 20 * static_cast<float>(i);
        c.Arc(heart, r, 30 + 70 * static_cast<float>(i), 170 + 70 * static_cast<float>(i), 7,
              Lighter(p.PortalGlow, 0.6f).WithAlpha(0.55f - 0.12f * static_cast<float>(i)));
    }
    c.Circle(heart, 14, Paint::Radial(heart, 14, Color::White(), Lighter(p.PortalGlow, 0.5f).WithAlpha(0)));
    // Stones set in the frame and a keystone on top.
    c.RoundedRect({{80, 226}, {112, 252}}, 8, Face(Lighter(p.Stone, 0.15f), 226, 252, 4));
    for (const Vec2 at : {Vec2{24, 60}, Vec2{168, 60}, Vec2{24, 140}, Vec2{168, 140}})
        c.Circle(at, 5, Darker(p.Stone, 0.2f).WithAlpha(0.6f));
    c.Star({60, 190}, 4, 9, 3, 1, 0, Color::White().WithAlpha(0.9f));
    c.Star({138, 150}, 4, 6, 2, 1, 0, Color::White().WithAlpha(0.8f));
}

void DrawTree(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {128, 12}, 170);
    // A trunk that widens to its roots, with a branch to each side.
    c.Polygon({{104, 10}, {152, 10}, {142, 40}, {138, 170}, {118, 170}, {114, 40}},
              ShapeStyle(Paint::Vertical(10, Darker(p.Bark, 0.1f), 170, Lighter(p.Bark, 0.15f)))
                  .Rim(kRim, RimOf(p.Bark))
                  .Grow(5));
    c.Capsule({128, 120}, {84, 168}, 9, Face(p.Bark, 110, 170, kRim));
    c.Capsule({130, 136}, {172, 178}, 8, Face(p.Bark, 120, 180, kRim));
    const std::vector<Blob> crown{{{128, 224}, 70}, {{72, 198}, 50}, {{186, 198}, 50},
                                  {{96, 260}, 46},  {{164, 258}, 48}, {{128, 172}, 44}};
    Cluster(c, crown, p.Foliage, kRim, 140, 300);
    // Light on the crown's top and a few fruits or blossoms.
    c.Ellipse({100, 262}, {24, 14}, Color::White().WithAlpha(0.22f));
    c.Ellipse({170, 236}, {16, 10}, Color::White().WithAlpha(0.16f));
    for (const Vec2 at : {Vec2{80, 206}, Vec2{150, 252}, Vec2{180, 188}, Vec2{118, 218}})
        c.Circle(at, 7, Face(p.Petal, at.y - 7, at.y + 7, 2));
}

void DrawDoor(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {64, 8}, 124);
    c.Polygon(Arch({{4, 4}, {124, 220}}), Face(p.Stone, 4, 220, 6));
    // Planks of the world's unsquashable colour, warmed towards wood.
    const Color wood = Color::Lerp(p.Bark, p.NonSquash, 0.35f);
    c.Polygon(Arch({{18, 8}, {110, 206}}), Face(wood, 8, 206, 5));
    for (const float x : {41.0f, 64.0f, 87.0f}) c.Capsule({x, 18}, {x, 180}, 2, Darker(wood, 0.25f).WithAlpha(0.7f));
    for (const float y : {50.0f, 140.0f}) {
        c.RoundedRect({{18, y - 6}, {110, y + 6}}, 4, Face(Darker(p.Stone, 0.1f), y - 6, y + 6, 2));
        c.Circle({30, y}, 3, Lighter(p.Stone, 0.4f));
        c.Circle({98, y}, 3, Lighter(p.Stone, 0.4f));
    }
    const Color knob{1.0f, 0.8f, 0.35f, 1};
    c.Circle({92, 96}, 8, Face(knob, 88, 104, 2.5f));
}

void DrawButtonBubble(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {64, 8}, 120);
    // A glassy dome in the button's colour, sitting in a stone ring.
    const Vec2 centre{64, 46};
    c.Circle(centre, 40, ShapeStyle(Paint::Radial(centre + Vec2{-14, 18}, 60, Lighter(p.ButtonColor, 0.5f),
                                                  p.ButtonColor.WithAlpha(0.95f)))
                             .Rim(kRim, RimOf(p.ButtonColor)));
    c.Ellipse(centre + Vec2{-16, 24}, {13, 8}, kGloss);
    c.Circle(centre + Vec2{20, 10}, 4, Color(kGloss).WithAlpha(0.35f));
    c.RoundedRect({{8, 6}, {120, 30}}, 12, Face(p.Stone, 6, 30, 5));
    c.Capsule({24, 22}, {104, 22}, 3, Color::White().WithAlpha(0.25f));
}

void DrawCritter(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {64, 10}, 96);
    const Color fur = p.Critter;
    // Ears first, behind the body; feet peeking below it.
    c.Ellipse({38, 86}, {14, 20}, Face(fur, 66, 106, kRim));
    c.Ellipse({90, 86}, {14, 20}, Face(fur, 66, 106, kRim));
    c.Ellipse({38, 88}, {6, 11}, Lighter(p.Petal, 0.3f));
    c.Ellipse({90, 88}, {6, 11}, Lighter(p.Petal, 0.3f));
    c.Ellipse({44, 14}, {14, 8}, Face(Darker(fur, 0.15f), 6, 22, 4));
    c.Ellipse({84, 14}, {14, 8}, Face(Darker(fur, 0.15f), 6, 22, 4));
    c.Ellipse({64, 50}, {48, 40}, Face(fur, 10, 90, kRim));
    c.Ellipse({64, 36}, {26, 18}, Lighter(fur, 0.45f).WithAlpha(0.8f));
    Eyes(c, {64, 56}, 32, 12, p.Ink, true);
    for (const float side : {-1.0f, 1.0f}) c.Ellipse({64 + side * 30, 44}, {7, 4}, p.Petal.WithAlpha(0.55f));
}

void DrawFlower(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {48, 8}, 56);
    const Color stem = Darker(p.Foliage, 0.1f);
    c.Capsule({48, 10}, {48, 90}, 4, ShapeStyle(stem).Rim(2, RimOf(stem)));
    // Two leaves: pointed ovals leaning out from the stem.
    VectorPath left, right;
    left.MoveTo({47, 40}).QuadTo({24, 64}, {12, 50}).QuadTo({28, 36}, {47, 40});
    right.MoveTo({49, 54}).QuadTo({70, 80}, {84, 66}).QuadTo({70, 50}, {49, 54});
    c.Fill(left, Face(p.Foliage, 36, 64, 2.5f));
    c.Fill(right, Face(p.Foliage, 50, 80, 2.5f));
    const Vec2 head{48, 100};
    std::vector<Blob> petals;
    for (int i = 0; i < 5; ++i) {
        const float a = kPi * 0.5f + 2 * kPi * static_cast<float>(i) / 5;
        petals.push_back({head + Vec2{std::cos(a), std::sin(a)} * 20.0f, 15});
    }
    Cluster(c, petals, p.Petal, 3, head.y - 35, head.y + 35);
    c.Circle(head, 13, Face(p.PetalCentre, head.y - 13, head.y + 13, 3));
    c.Circle(head + Vec2{-4, 4}, 4, Color::White().WithAlpha(0.5f));
}

void DrawStone(VectorCanvas& c, const WorldPalette& p) {
    FootShadow(c, {64, 10}, 116);
    // A pebble, wider at its foot, its outline all curves.
    VectorPath pebble;
    pebble.MoveTo({20, 14})
        .CubicTo({46, 8}, {88, 8}, {110, 16})
        .CubicTo({122, 26}, {118, 54}, {100, 70})
        .CubicTo({84, 84}, {46, 86}, {30, 74})
        .CubicTo({12, 62}, {4, 26}, {20, 14});
    c.Fill(pebble, Face(p.Stone, 10, 84, kRim));
    c.Ellipse({50, 70}, {20, 8}, Color::White().WithAlpha(0.25f));
    for (const Vec2 at : {Vec2{86, 34}, Vec2{40, 30}, Vec2{96, 54}})
        c.Circle(at, 4, Darker(p.Stone, 0.18f).WithAlpha(0.7f));
    // A moss cap in the world's green.
    c.Ellipse({72, 82}, {22, 7}, Face(p.Foliage, 75, 89, 2));
}

}  // namespace

void DrawScenery(GameSprite sprite, const WorldPalette& p, VectorCanvas& c) {
    switch (sprite) {
        case GameSprite::Portal: DrawPortal(c, p); break;
        case GameSprite::Tree: DrawTree(c, p); break;
        case GameSprite::Door: DrawDoor(c, p); break;
        case GameSprite::ButtonBubble: DrawButtonBubble(c, p); break;
        case GameSprite::Critter: DrawCritter(c, p); break;
        case GameSprite::Flower: DrawFlower(c, p); break;
        case GameSprite::Stone: DrawStone(c, p); break;
        default: break;
    }
}

}  // namespace sq::art
