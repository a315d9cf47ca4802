#pragma once
// The house style of the generated sprites, shared by their drawing files:
// soft drop shadows under every piece, a rim a shade darker than the face,
// light from above (a face lighter at the top) and a glossy highlight.
#include "core/WorldPalette.h"
#include "platform/VectorCanvas.h"

namespace sq::art {

// How far below a piece its shadow falls and how soft it is, in design
// units of a 128-unit icon (scaled with the piece).
inline constexpr float kShadowDrop = 4;
inline constexpr float kShadowBlurPixels = 7;
inline constexpr Color kShadow{0.10f, 0.06f, 0.16f, 0.28f};
// The rim is this much darker than the face and this wide per unit of the icon's size.
inline constexpr float kRimDarken = 0.32f;
inline constexpr float kRimPerUnit = 0.045f;
inline constexpr Color kGloss{1, 1, 1, 0.45f};

inline Color RimOf(Color face) { return Darker(face, kRimDarken); }

// A face lit from above: lighter at `top`, the colour itself at `bottom`.
inline ShapeStyle Face(Color c, float bottom, float top, float rim) {
    ShapeStyle s(Paint::Vertical(bottom, c, top, Lighter(c, 0.28f)));
    s.Rim(rim, RimOf(c));
    return s;
}

// A shadow of the same shape: the style for drawing it again lower and blurred.
inline ShapeStyle ShadowStyle(float scaleOfPiece = 1) {
    return ShapeStyle(kShadow).Feather(kShadowBlurPixels * scaleOfPiece);
}

// The cute face critters and stones share: two dark ovals with a glint, and
// a small smile when `smile`.
void Eyes(VectorCanvas& c, Vec2 centre, float spacing, float size, Color ink, bool smile);

}  // namespace sq::art
