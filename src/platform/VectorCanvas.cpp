/*
 * Rasterises shapes from signed distances. Each shape method passes Shade a bounding box and a
 * function giving the distance from a point to its edge, negative inside, in design units; Shade
 * turns that into coverage, picks the paint and blends over what is there, so later shapes lie on
 * top. Stars become polygons, and curves are flattened to points beforehand. Pixels are held
 * premultiplied with the bottom row first, and Pixel undoes both when the image is read.
 */
#include "platform/VectorCanvas.h"

#include <algorithm>
#include <cmath>

namespace sq {
namespace {

// Images beyond this side are refused (drawn empty): a texture this large
// is a mistake in a size, not a sprite.
constexpr int kMaxSide = 4096;
// Straight pieces per curve, whatever its size or the canvas scale.
constexpr int kCurveSegments = 16;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Distance from p to the segment ab.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = Dot(ab, ab);
    // Clamping t makes points past an end measure to that end, which gives capsules their round
    // caps. A segment of zero length counts as the point a.
    const float t = len2 > 0 ? Clamp01(Dot(ap, ab) / len2) : 0;
    return (ap - ab * t).Length();
}

// Signed distance to a closed polygon: negative inside (even-odd).
float PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
    float best = 1e30f;
    bool inside = false;
    const size_t n = pts.size();
    // j trails i by one and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = pts[j], b = pts[i];
        best = std::min(best, SegmentDistance(p, a, b));
        // Counts edges crossed by a ray from p towards +x. The first test passes only when the
        // edge's ends lie on different sides of p.y, so a.y - b.y is never zero in the division.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
}

// Needs at least one point; Polygon turns away lists of fewer than three before calling it.
Bounds PointsBounds(const std::vector<Vec2>& pts) {
    Bounds b{pts[0], pts[0]};
    for (const Vec2 p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Color Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Color Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid: return from;
        case Kind::Linear: {
            // Projects p onto the line from start to end: with start (0, 0) and end (0, 10), the
            // point (3, 4) gives 40 / 100 = 0.4. Points beyond either end keep that end's colour,
            // and coinciding ends give `from`.
            const Vec2 d = end - start;
            const float len2 = Dot(d, d);
            return Color::Lerp(from, to, len2 > 0 ? Clamp01(Dot(p - start, d) / len2) : 0);
        }
        case Kind::Radial: {
            const float r = (end - start).Length();
            return Color::Lerp(from, to, r > 0 ? Clamp01((p - start).Length() / r) : 0);
        }
    }
    return from;
}

// ---- VectorPath ----

VectorPath& VectorPath::MoveTo(Vec2 p) {
    // Drops what was built before, so a path holds a single outline.
    points_.clear();
    points_.push_back(p);
    return *this;
}

VectorPath& VectorPath::LineTo(Vec2 p) {
    points_.push_back(p);
    return *this;
}

VectorPath& VectorPath::QuadTo(Vec2 control, Vec2 p) {
    // With no current point the curve starts at its control point.
    const Vec2 a = points_.empty() ? control : points_.back();
    // Starts at 1 because the curve's start is already the last point in the list. At the last
    // step u is 0, which lands on p.
    for (int i = 1; i <= kCurveSegments; ++i) {
        const float t = static_cast<float>(i) / kCurveSegments, u = 1 - t;
        points_.push_back(a * (u * u) + control * (2 * u * t) + p * (t * t));
    }
    return *this;
}

VectorPath& VectorPath::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    const Vec2 a = points_.empty() ? c1 : points_.back();
    for (int i = 1; i <= kCurveSegments; ++i) {
        const float t = static_cast<float>(i) / kCurveSegments, u = 1 - t;
        points_.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
    }
    return *this;
}

// ---- VectorCanvas ----

VectorCanvas::VectorCanvas(Vec2 designSize, float pixelsPerUnit)
    : size_(designSize), scale_(pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1) {
    const float w = std::ceil(std::max(designSize.x, 0.0f) * scale_);
    const float h = std::ceil(std::max(designSize.y, 0.0f) * scale_);
    // A size that is empty or too large falls back to one clear pixel, so pixels_ is never empty.
    // size_ still reports the size asked for.
    const bool fits = w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide;
    width_ = fits ? static_cast<int>(w) : 1;
    height_ = fits ? static_cast<int>(h) : 1;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
}

template <class Distance>
void VectorCanvas::Shade(Bounds box, const ShapeStyle& style, Distance&& distance) {
    // The lower limit keeps the divisions by feather finite and leaves a nearly hard edge.
    const float feather = std::max(style.feather, 0.1f);
    // Reach of the fade beyond the edge, in design units.
    box.Expand(std::max(style.grow, 0.0f) + (feather + 1) / scale_);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.min.x * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.min.y * scale_)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(box.max.x * scale_)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(box.max.y * scale_)));
    const float rimPixels = style.rim * scale_;
    const Color rim = style.rimColor;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) / scale_, (static_cast<float>(y) + 0.5f) / scale_};
            const float d = (distance(p) - style.grow) * scale_;  // pixels, negative inside
            // Half covered on the edge itself: with feather 1, d of -0.5 is fully covered, 0 is
            // half and 0.5 is nothing.
            const float cover = Clamp01(0.5f - d / feather);
            if (cover <= 0) continue;
            Color c = style.fill.At(p);
            // The same ramp moved inward by the rim's width: with a rim of 3 pixels and feather 1,
            // the colour is all rim down to d = -2.5, an even mix at -3 and all fill from -3.5.
            if (rimPixels > 0) c = Color::Lerp(rim, c, Clamp01(0.5f - (d + rimPixels) / feather));
            const Color top = Premultiplied(c.WithAlpha(c.a * cover));
            Color& dst = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            // Source-over blending; with both colours premultiplied, one formula serves the colour
            // channels and alpha.
            const float keep = 1 - top.a;
            dst = {top.r + dst.r * keep, top.g + dst.g * keep, top.b + dst.b * keep, top.a + dst.a * keep};
        }
    }
}

void VectorCanvas::RoundedRect(const Bounds& box, float radius, const ShapeStyle& style) {
    const Vec2 centre = box.Center(), half = box.Extents();
    // A radius above half the shorter side would leave no straight edge to round, so it stops
    // there and the ends become half circles.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Shade(box, style, [&](Vec2 p) {
        // q is measured from the corner circle's centre, using symmetry to treat all four corners
        // as one. With half (10, 5) and radius 2, a point 12 right of the centre has q (4, -3),
        // and the distance is 4 + 0 - 2 = 2.
        const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void VectorCanvas::Circle(Vec2 centre, float radius, const ShapeStyle& style) {
    Shade(Bounds::FromCenterSize(centre, {2 * radius, 2 * radius}), style,
          [&](Vec2 p) { return (p - centre).Length() - radius; });
}

void VectorCanvas::Ellipse(Vec2 centre, Vec2 radii, const ShapeStyle& style) {
    // Keeps the divisions below finite for a flat ellipse.
    const float rx = std::max(radii.x, 1e-4f), ry = std::max(radii.y, 1e-4f);
    Shade(Bounds::FromCenterSize(centre, {2 * rx, 2 * ry}), style, [&](Vec2 p) {
        // The scaled circle's distance, corrected by the gradient's length:
        // close to exact near the edge, which is all the fade needs.
        const Vec2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
        const float k0 = q.Length();
        const Vec2 g{q.x / rx, q.y / ry};
        const float k1 = g.Length();
        // At the centre the gradient is zero, so the shorter radius stands in for the depth.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
    });
}

void VectorCanvas::Capsule(Vec2 a, Vec2 b, float radius, const ShapeStyle& style) {
    Bounds box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    box.Expand(radius);
    Shade(box, style, [&](Vec2 p) { return SegmentDistance(p, a, b) - radius; });
}

void VectorCanvas::Arc(Vec2 centre, float radius, float from, float to, float thickness, const ShapeStyle& style) {
    if (to < from) std::swap(from, to);
    const float a0 = from * kDeg2Rad, a1 = to * kDeg2Rad;
    const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
    const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
    const float half = 0.5f * thickness;
    Shade(Bounds::FromCenterSize(centre, {2 * (radius + half), 2 * (radius + half)}), style, [&](Vec2 p) {
        const Vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x);
        // The angle brought into [a0, a0 + 2 pi) to test whether p is beside the arc.
        while (angle < a0) angle += 2 * kPi;
        while (angle >= a0 + 2 * kPi) angle -= 2 * kPi;
        // Within the sweep the distance is to the ring. For an arc from 350 to 370 degrees, a
        // point at 5 degrees has become 365 and counts as beside it.
        if (angle <= a1) return std::fabs(d.Length() - radius) - half;
        // Outside the sweep the nearer end point counts, which rounds the ends.
        return std::min((p - e0).Length(), (p - e1).Length()) - half;
    });
}

void VectorCanvas::Star(Vec2 centre, int points, float outer, float inner, float roundness, float rotation,
                        const ShapeStyle& style) {
    points = std::clamp(points, 2, 64);
    // Leaves the inner radius at least a tenth of its length after the shrink below: an inner of
    // 10 allows a roundness of at most 9.
    roundness = std::clamp(roundness, 0.0f, 0.9f * inner);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(points) * 2);
    // The outline shrunk by the rounding and grown back by it: round tips and notches.
    for (int i = 0; i < points * 2; ++i) {
        // Even steps are tips and odd ones notches, spaced pi / points apart: 36 degrees for five
        // points.
        const float r = (i % 2 == 0 ? outer : inner) - roundness;
        const float a = (90 + rotation) * kDeg2Rad + kPi * static_cast<float>(i) / static_cast<float>(points);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    ShapeStyle rounded = style;
    // Added to the caller's own grow, so a star can be rounded and pushed out at once.
    rounded.grow += roundness;
    Polygon(pts, rounded);
}

void VectorCanvas::Polygon(const std::vector<Vec2>& points, const ShapeStyle& style) {
    if (points.size() < 3) return;
    Shade(PointsBounds(points), style, [&](Vec2 p) { return PolygonDistance(p, points); });
}

std::vector<uint8_t> VectorCanvas::Rgba() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Read through Pixel, which flips the rows and removes the premultiplication.
            const Color c = Pixel(x, y);
            uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            o[0] = ToByte(c.r);
            o[1] = ToByte(c.g);
            o[2] = ToByte(c.b);
            o[3] = ToByte(c.a);
        }
    return out;
}

Color VectorCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Row 0 asked for is the top one, stored last, hence the flip.
    const Color p = pixels_[static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    if (p.a <= 0) return Color::Clear();
    // Divides the alpha back out: a stored (0.5, 0, 0, 0.5) comes back as (1, 0, 0, 0.5). Zero
    // alpha has returned above, as it can't be divided by.
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

}  // namespace sq
