/*
 * Gathers the palette colours, the collider's outline and the pebbles once, then turns them into
 * one batch of coloured triangles at each Draw. OnCreate has to pick the colours first, because
 * OnFirstFrame also paints the plain fill with them. Draw relies on the winding that OnFirstFrame
 * settles to tell the outside of an edge from the inside. The collider is not read again, so later
 * changes to its shape do not show.
 */
#include "dressing/TerrainSkin.h"

#include <algorithm>
#include <cmath>

#include "core/WorldPalette.h"
#include "dressing/WorldOfScene.h"
#include "dressing/PolygonFill.h"
#include "platform/Collider.h"
#include "platform/Geometry.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/RendererDetail.h"
#include "platform/Scene.h"

namespace sq {

namespace {
// The normal's y is the cosine of the slope, so edges up to about 63 degrees from level count as
// tops.
constexpr float kUpward = 0.45f;     // an edge whose normal's y is above this is a top
// Pixel sizes are divided by the pixels per unit in Draw, so rim and feather keep their width on
// screen at any zoom.
constexpr float kFeatherPixels = 1.5f;
constexpr float kRimPixels = 2.5f;
constexpr int kPebbleSides = 7;
// Both scatter loops test this cap, so a huge terrain or a tiny spacing cannot grow the list
// without end.
constexpr size_t kMaxPebbles = 4000;
}  // namespace

void TerrainSkin::OnCreate() {
    // Drawn on the terrain's own object, which play does read: not cosmetic.
    const WorldPalette& p = PaletteOfWorld(WorldOfScene(World, GetScene()));
    // Soil under a band of the world's grass (moss, snow, crystal).
    soil_ = Color::Lerp(p.Bark, p.Ground, 0.2f);
    grass_ = p.Ground;
    grassDark_ = p.Foliage;
    rimLight_ = Lighter(p.Ground, 0.45f);
    rimDark_ = Darker(soil_, 0.3f);
    pebble_ = Darker(soil_, 0.18f);
    // Only the default layer name is replaced, a chosen one stays. An order of 0 becomes 1, while
    // 3 is kept.
    if (sortingLayer == "Default") sortingLayer = "Platform";
    sortingOrder = std::max(sortingOrder, 1);
}

void TerrainSkin::OnFirstFrame() {
    // The plain fill beneath takes the world's soil.
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = soil_;
    // Rebuild comes after both colours are set. The mesh's own colour is changed only when there
    // is no PolygonFill.
    if (auto* fill = GetComponent<PolygonFill>()) {
        fill->TopColor = Lighter(soil_, 0.08f);
        fill->BottomColor = Darker(soil_, 0.3f);
        fill->Rebuild();
    } else if (auto* mesh = GetComponent<MeshRenderer>()) {
        mesh->color = soil_;
    }
    // A polygon collider wins over a box. With neither, the outline stays empty and both this
    // method and Draw stop at their size test.
    outline_.clear();
    if (const auto* poly = GetComponent<PolygonCollider>()) {
        for (Vec2 p : poly->points) outline_.push_back(p + poly->offset);
    } else if (const auto* box = GetComponent<BoxCollider>()) {
        const Vec2 h = box->size * 0.5f, c = box->offset;
        outline_ = {c + Vec2{-h.x, -h.y}, c + Vec2{h.x, -h.y}, c + Vec2{h.x, h.y}, c + Vec2{-h.x, h.y}};
    }
    if (outline_.size() < 3) return;
    // Counter-clockwise, so an edge's outward normal is its direction turned right.
    float area = 0;
    // The sum is twice the signed area, negative for a clockwise outline: a unit square listed
    // counter-clockwise gives 2.
    for (size_t i = 0; i < outline_.size(); ++i) area += Vec2::Cross(outline_[i], outline_[(i + 1) % outline_.size()]);
    if (area < 0) std::reverse(outline_.begin(), outline_.end());

    pebbles_.clear();
    if (PebbleSpacing <= 0) return;
    // Scattered on a jittered grid in world units, so a stretched box gets round pebbles.
    const Transform& t = GetTransform();
    // Starts from a real point, not from zero, so an outline far from the origin does not stretch
    // the box to reach it.
    Bounds b{outline_[0], outline_[0]};
    for (Vec2 p : outline_) b = {{std::min(b.min.x, p.x), std::min(b.min.y, p.y)}, {std::max(b.max.x, p.x), std::max(b.max.y, p.y)}};
    const Vec3 scale = t.LossyScale();
    // The floor keeps the divisions by sx and sy below finite when an axis is scaled to zero.
    const float sx = std::max(std::fabs(scale.x), 1e-4f), sy = std::max(std::fabs(scale.y), 1e-4f);
    // Seeded from the position, so the same terrain in the same place gets the same pebbles on
    // every run. Position (10, 2) gives 44 before the xor.
    Random random(static_cast<uint64_t>(std::llround(t.Position().x * 3 + t.Position().y * 7)) ^ 0x7e55ULL);
    // The loops walk scaled units and divide back to local ones. A box from -50 to 50 with scale 2
    // spans -100 to 100, so a spacing of 70 gives columns at -100, -30 and 40.
    for (float y = b.min.y * sy; y < b.max.y * sy && pebbles_.size() < kMaxPebbles; y += PebbleSpacing)
        for (float x = b.min.x * sx; x < b.max.x * sx && pebbles_.size() < kMaxPebbles; x += PebbleSpacing) {
            const Vec2 at{(x + random.Range(0.0f, PebbleSpacing)) / sx, (y + random.Range(0.0f, PebbleSpacing)) / sy};
            const float r = random.Range(3.0f, 8.0f);
            // The radius stays unscaled because Draw adds it after the transform. All three
            // numbers are drawn before this test, so a rejected point still advances the
            // generator.
            if (geom::PointInPolygon(outline_, at)) pebbles_.push_back({at.x, at.y, r});
        }
}

// Appends one quad with the outer colour along a-b and the inner one a width further in; the
// vertex colours blend between them. Indices count from base, so many bands share the buffers:
// base 4 gives 4, 5, 6 and 4, 6, 7.
void TerrainSkin::Band(RenderPass& pass, Vec2 a, Vec2 b, Vec2 inward, float width, Color outer, Color inner) {
    const int base = static_cast<int>(pass.scratchPositions.size());
    pass.scratchPositions.insert(pass.scratchPositions.end(), {a, b, b + inward * width, a + inward * width});
    pass.scratchColors.insert(pass.scratchColors.end(), {outer, outer, inner, inner});
    pass.scratchIndices.insert(pass.scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void TerrainSkin::Flush(RenderPass& pass) {
    if (pass.scratchIndices.empty()) return;
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), nullptr,
                  static_cast<int>(pass.scratchPositions.size()), pass.scratchIndices.data(),
                  static_cast<int>(pass.scratchIndices.size()));
}

void TerrainSkin::Draw(RenderPass& pass) {
    if (outline_.size() < 3) return;
    const auto toWorld = render_detail::LocalToWorld(GetTransform());
    // The scratch arrays belong to the pass and Flush leaves them filled, so they are emptied
    // before use.
    pass.scratchPositions.clear();
    pass.scratchColors.clear();
    pass.scratchIndices.clear();
    const float ppu = std::max(pass.pixelsPerUnit, 1e-4f);
    const auto tint = [&](Color c) { return render_detail::Tint(c, color); };
    // Only the alpha drops to zero; keeping the colour stops a fade from shifting towards black.
    const auto clear = [](Color c) { return Color(c.r, c.g, c.b, 0); };

    // Pebbles first, under the bands.
    for (const Vec3& p : pebbles_) {
        const Vec2 c = toWorld.Apply({p.x, p.y});
        if (!pass.visible.Contains(c)) continue;
        const int base = static_cast<int>(pass.scratchPositions.size());
        pass.scratchPositions.push_back(c);
        pass.scratchColors.push_back(tint(pebble_));
        for (int k = 0; k < kPebbleSides; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / kPebbleSides;
            // An oval wider than it is tall: radius 5 reaches 6.5 sideways and 4 up. The rim's
            // lower alpha softens it against the solid centre.
            pass.scratchPositions.push_back(c + Vec2{std::cos(a) * p.z * 1.3f, std::sin(a) * p.z * 0.8f});
            pass.scratchColors.push_back(tint(Color(pebble_.r, pebble_.g, pebble_.b, 0.55f)));
            // The modulo closes the fan: the last side joins corner 7 back to corner 1.
            pass.scratchIndices.insert(pass.scratchIndices.end(), {base, base + 1 + k, base + 1 + (k + 1) % kPebbleSides});
        }
    }

    const size_t n = outline_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = toWorld.Apply(outline_[i]), b = toWorld.Apply(outline_[(i + 1) % n]);
        const Vec2 along = (b - a).Normalized();
        // Taken in world space, so a rotated box grows its grass on whichever side now faces up. A
        // top edge runs along (-1, 0), which turns right into (0, 1).
        const Vec2 outward{along.y, -along.x};
        const Vec2 inward = -outward;
        // Grown by the band's width, since the grass can be in view while the edge itself is just
        // outside.
        const Bounds edge{{std::min(a.x, b.x) - TopBand, std::min(a.y, b.y) - TopBand},
                          {std::max(a.x, b.x) + TopBand, std::max(a.y, b.y) + TopBand}};
        if (!edge.Overlaps(pass.visible)) continue;
        if (outward.y > kUpward) {
            // The lit top: grass fading into the body, a bright rim, a feathered edge.
            Band(pass, a, b, inward, TopBand, tint(grass_), tint(clear(grassDark_)));
            // Follows the grass in the batch so that it lies over it. At 0.5 pixels per unit the
            // rim is 5 units wide.
            Band(pass, a, b, inward, kRimPixels / ppu, tint(rimLight_), tint(grass_));
            // Starts transparent outside the outline and reaches the rim's colour exactly on the
            // edge, which hides the hard step.
            Band(pass, a + outward * (kFeatherPixels / ppu), b + outward * (kFeatherPixels / ppu), inward,
                 kFeatherPixels / ppu, tint(clear(rimLight_)), tint(rimLight_));
        } else {
            Band(pass, a, b, inward, RimWidth, tint(rimDark_), tint(clear(rimDark_)));
        }
    }
    Flush(pass);
}

namespace {
// Runs during static initialisation. The type needs a name here because SortingFields adds the
// shared fields to it before its own follow.
const bool kTerrainSkinRegistration = [] {
    ComponentType<TerrainSkin> type("TerrainSkin");
    render_detail::SortingFields(type)
        .Field("World", &TerrainSkin::World)
        .Field("TopBand", &TerrainSkin::TopBand)
        .Field("RimWidth", &TerrainSkin::RimWidth)
        .Field("PebbleSpacing", &TerrainSkin::PebbleSpacing);
    return true;
}();
}  // namespace

}  // namespace sq
