#pragma once
// An RGBA image drawn from vector shapes: rounded rectangles, circles,
// ellipses, capsules, arcs, stars and closed paths, each filled with a flat
// colour or a linear or radial gradient, with an optional rim (a band inside
// the edge in its own colour, the darker outline of the game's art). Every
// edge is anti-aliased from the shape's exact distance to the pixel, over
// `feather` pixels, so the same drawing is crisp at any scale.
//
// Drawing happens in design units, y up, (0, 0) the bottom-left corner of
// the image; the canvas maps a unit to `pixelsPerUnit` pixels.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sq {

struct Paint {
    enum class Kind : uint8_t { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from = Color::White();  // Solid: the colour
    Color to = Color::White();
    Vec2 start;  // Linear: `from` at start, `to` at end. Radial: `from` at the centre start,
    Vec2 end;    // `to` at the distance of end from it.

    static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}}; }
    static Paint Linear(Vec2 start, Color from, Vec2 end, Color to) { return {Kind::Linear, from, to, start, end}; }
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
        return {Kind::Radial, inner, outer, centre, centre + Vec2{radius, 0}};
    }
    // Top to bottom over [bottom, top] in y: the usual light-from-above fill.
    static Paint Vertical(float bottom, Color low, float top, Color high) {
        return Linear({0, bottom}, low, {0, top}, high);
    }
    Color At(Vec2 p) const;
};

struct ShapeStyle {
    Paint fill;
    float rim = 0;  // design units of the band inside the edge; 0: none
    Color rimColor = Color::Black();
    float grow = 0;     // design units the shape is pushed out (rounding a polygon's corners) or, negative, in
    float feather = 1;  // pixels an edge fades over; larger values blur (soft shadows, glows)

    ShapeStyle() = default;
    ShapeStyle(Paint p) : fill(p) {}  // NOLINT: a paint is the usual style
    ShapeStyle(Color c) : fill(Paint::Solid(c)) {}  // NOLINT
    ShapeStyle& Rim(float width, Color c) { rim = width; rimColor = c; return *this; }
    ShapeStyle& Grow(float by) { grow = by; return *this; }
    ShapeStyle& Feather(float pixels) { feather = pixels; return *this; }
};

// A closed outline of lines and curves, flattened as it is built.
class VectorPath {
public:
    VectorPath& MoveTo(Vec2 p);
    VectorPath& LineTo(Vec2 p);
    VectorPath& QuadTo(Vec2 control, Vec2 p);
    VectorPath& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    const std::vector<Vec2>& Points() const { return points_; }

private:
    std::vector<Vec2> points_;
};

class VectorCanvas {
public:
    // An image of ceil(size × pixelsPerUnit) pixels, clear.
    VectorCanvas(Vec2 designSize, float pixelsPerUnit);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 DesignSize() const { return size_; }
    float PixelsPerUnit() const { return scale_; }

    void RoundedRect(const Bounds& box, float radius, const ShapeStyle& style);
    void Circle(Vec2 centre, float radius, const ShapeStyle& style);
    void Ellipse(Vec2 centre, Vec2 radii, const ShapeStyle& style);
    // A segment with round ends of `radius`.
    void Capsule(Vec2 a, Vec2 b, float radius, const ShapeStyle& style);
    // A stroke of `thickness` along the circle of `radius` from angle `from`
    // to `to` (degrees, counter-clockwise from +x), with round ends.
    void Arc(Vec2 centre, float radius, float from, float to, float thickness, const ShapeStyle& style);
    // `points` tips between `outer` and `inner` radii, the first tip straight
    // up turned by `rotation` degrees; corners rounded by `roundness` units.
    void Star(Vec2 centre, int points, float outer, float inner, float roundness, float rotation,
              const ShapeStyle& style);
    // Any simple closed outline (even-odd inside); round its corners with style.Grow.
    void Polygon(const std::vector<Vec2>& points, const ShapeStyle& style);
    void Fill(const VectorPath& path, const ShapeStyle& style) { Polygon(path.Points(), style); }

    // The image, rows top to bottom, 8-bit RGBA with straight (not premultiplied) alpha.
    std::vector<uint8_t> Rgba() const;
    // One pixel as drawn so far (x right, y down from the top row), straight alpha.
    Color Pixel(int x, int y) const;

private:
    template <class Distance>
    void Shade(Bounds box, const ShapeStyle& style, Distance&& distance);

    Vec2 size_;
    float scale_;
    int width_;
    int height_;
    std::vector<Color> pixels_;  // premultiplied, rows bottom to top
};

}  // namespace sq
