/*
 * Draws a soft four-sided body whose key points and Bezier handles give a ring of samples, which
 * is then spaced evenly, rounded and written to a mesh and an outline. Create must come before any
 * drawing, since it makes the key points and sizes the buffers the rest index into. After that
 * DrawShape fills the ring from the animation alone, or DrawContourShape fits it to the physics
 * contour; both end in UpdateMesh. Colours take their own path, from SetupColors through
 * ApplyEffectColors to the effects and the body.
 */
#include "character/DrawCharacter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/NoDashGlowControl.h"
#include "core/UtilityFunctions.h"
#include "core/WorldPalette.h"
#include "terrain/ReformPulseBehaviour.h"
#include "mechanisms/SquashStateProperties.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

namespace {

// The material the body is drawn with; its "_Color" is the body colour.
constexpr const char* kBodyMaterial = "DeformablePlatformRounded";
constexpr const char* kMovingParticlesPath = "Anchor/ImpactParticles/MovingParticles";
// Scene names read "World-<digit>-<level>": the world digit sits at index 6.
constexpr size_t kWorldDigitIndex = 6;
// The body is lit from its centre: the rim is drawn this much darker, which
// reads as a soft, rounded volume instead of a flat cut-out.
constexpr float kRimShade = 0.86f;

// Same corner order as the key points in Create: bottom-left, top-left, top-right, bottom-right.
const Vec2 kCornerUvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Colours the renderers on the object itself, not those on its children. A null effect is skipped,
// so callers can pass an unset reference straight in.
void SetStartColor(Object* effect, Color color) {
    if (!effect) return;
    for (const auto& c : effect->Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->material.SetColor("_StartColor", color);
}

void SetTintColor(Object* effect, Color color) {
    if (!effect) return;
    for (const auto& c : effect->Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->material.SetColor("_TintColor", color);
}

// Playing is a number on the material, 1 or 0; no component is started or stopped here.
void SetPlaying(Object* effect, bool playing) {
    if (!effect) return;
    for (const auto& c : effect->Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->material.SetFloat("_Playing", playing ? 1.0f : 0.0f);
}

Vec3 Flat(Vec2 v) { return {v.x, v.y, 0.0f}; }

}  // namespace

void DrawCharacter::OnCreate() {
    renderer_ = GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = GetObject().AddComponent<MeshRenderer>();
    outline_ = GetComponent<LineRenderer>();
    if (!outline_) outline_ = GetObject().AddComponent<LineRenderer>();
    // Body, outline and eyes share one sorting layer and differ by order: the body at +0, the
    // outline at +1, the eyes' children at +1 and the eyes at +2.
    SetRendererSortingLayerProperties(*renderer_, SpriteProps, 0);
    SetRendererSortingLayerProperties(*outline_, SpriteProps, 1);
    renderer_->material.name = kBodyMaterial;
    outline_->loop = true;
    outline_->useWorldSpace = false;

    // Must precede SetEyeSortingLayer, which walks the slots filled here.
    FindEyeSystems();
    SetEyeSortingLayer(SpriteProps);

    // Checked before Create, because the sample count sizes every buffer and N + 1 is a divisor: a
    // count of -1 would give an empty ring and a division by zero.
    if (NumVerticesPerLine < 1) {
        Log::Warning("DrawCharacter on " + GetObject().Name() + ": NumVerticesPerLine " +
                     std::to_string(NumVerticesPerLine) + " is below 1; using 1");
        NumVerticesPerLine = 1;
    }
    Create();
    CanAnimateEyes = true;
    SetupColors();
}

// ---- shape ----

void DrawCharacter::CreateCharacter(const SquashStateProperties& props) { CreateCharacter(props.Size); }

void DrawCharacter::CreateCharacter(Vec2 size) {
    // A new size rebuilds everything, key points included, so animation offsets held in the old
    // key points are dropped.
    Size = size;
    Create();
}

// The steps build on each other: key points first, then the vertices sampled from them, then
// texture coordinates measured on those vertices, and last the display buffers that DrawShape
// fills.
void DrawCharacter::Create() {
    const ContourRing ring = Ring();
    const int a = ring.A();
    const Vec3 keys[4] = {{0, 0, 0}, {0, Size.y, 0}, {Size.x, Size.y, 0}, {Size.x, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        AnimationKeyPoints[static_cast<size_t>(k)] = AnimationBezeirPoint(keys[k]);
        _contourBezeirPoints[static_cast<size_t>(k)] = BezeirPoint(keys[k]);
    }

    vertices_.assign(static_cast<size_t>(ring.VertexCount()), Vec3{});
    UpdateVertices(0, 0, true);

    // Texture coordinates follow the rest shape and never change afterwards.
    uvs_.assign(vertices_.size(), Vec2{});
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        const Vec3 from = AnimationKeyPoints[static_cast<size_t>(k)].Point->StaticPosition;
        const Vec3 to = AnimationKeyPoints[static_cast<size_t>(next)].Point->StaticPosition;
        const float sideLength = Vec3::Distance(from, to);
        uvs_[static_cast<size_t>(k * a)] = kCornerUvs[k];
        for (int j = 1; j <= ring.N; ++j) {
            // The coordinate follows the distance from the side's first corner: on a left side 100
            // long, a sample 25 up gets t = 0.25 and so (0, 0.25). A side of no length gives t = 0
            // instead of dividing by zero.
            const float d = Vec3::Distance(from, vertices_[static_cast<size_t>(k * a + j)]);
            const float t = sideLength > 0 ? Clamp01(d / sideLength) : 0.0f;
            uvs_[static_cast<size_t>(k * a + j)] = Vec2::Lerp(kCornerUvs[k], kCornerUvs[next], t);
        }
    }
    uvs_[static_cast<size_t>(ring.Centre())] = {0.5f, 0.5f};

    const int v = ring.VertexCount();
    mesh_.Clear();
    mesh_.triangles.reserve(static_cast<size_t>(3 * (v - 1)));
    // A fan with one triangle per ring edge, all meeting at the centre, which is the last vertex.
    // With N = 1 there are 8 ring points and the centre is 8: the first triangle is (0, 1, 8) and
    // the last, (7, 0, 8), closes the ring.
    for (int r = 0; r <= v - 2; ++r) {
        const bool last = r == v - 2;
        mesh_.triangles.insert(mesh_.triangles.end(), {r, last ? 0 : r + 1, v - 1});
    }
    mesh_.vertices = vertices_;
    mesh_.uvs = uvs_;

    RebuildDisplay();
    DrawShape();
}

// Sample `j` of a side, using the leaving handle of its first corner and the arriving handle of
// the next. With N = 3, j = 1 to 3 gives t = 0.25, 0.5 and 0.75; t = 0 and t = 1 are the corners,
// which UpdateVertices writes from the key points.
Vec3 DrawCharacter::Sample(int side, int j) const {
    const AnimationBezeirPoint& from = AnimationKeyPoints[static_cast<size_t>(side)];
    const AnimationBezeirPoint& to = AnimationKeyPoints[static_cast<size_t>((side + 1) % 4)];
    const float t = static_cast<float>(j) / static_cast<float>(NumVerticesPerLine + 1);
    return BezeirPoint::Cubic(from.Point->AnimationPosition, from.ControlPoint1->AnimationPosition,
                              to.ControlPoint2->AnimationPosition, to.Point->AnimationPosition, t);
}

// Writes the sides from `k` to the last into vertices_ starting at index `i`. The two must agree,
// i = k * (N + 1), or the samples land on another side's places. Without `doMid` the centre is
// left as it was.
void DrawCharacter::UpdateVertices(int i, int k, bool doMid) {
    for (int key = k; key < 4; ++key) {
        vertices_[static_cast<size_t>(i++)] = AnimationKeyPoints[static_cast<size_t>(key)].Point->AnimationPosition;
        for (int j = 1; j <= NumVerticesPerLine; ++j) vertices_[static_cast<size_t>(i++)] = Sample(key, j);
    }
    if (doMid) {
        const Vec3 k0 = AnimationKeyPoints[0].Point->AnimationPosition;
        const Vec3 k2 = AnimationKeyPoints[2].Point->AnimationPosition;
        // The centre is the middle of the diagonal from bottom-left to top-right, so it moves with
        // those two corners only.
        vertices_.back() = k0 + (k2 - k0) * 0.5f;
    }
}

void DrawCharacter::DrawShape() {
    UpdateVertices(0, 0, true);
    UpdateMesh();
}

// The ring without animation: the same sampling as Sample but on the static positions, so a
// running squash does not change the result. The centre is not included, and `out` is resized to
// the ring's count.
void DrawCharacter::RestRing(std::vector<Vec2>& out) const {
    const ContourRing ring = Ring();
    out.resize(static_cast<size_t>(ring.Count()));
    size_t i = 0;
    for (int k = 0; k < 4; ++k) {
        const AnimationBezeirPoint& from = AnimationKeyPoints[static_cast<size_t>(k)];
        const AnimationBezeirPoint& to = AnimationKeyPoints[static_cast<size_t>((k + 1) % 4)];
        out[i++] = from.Point->StaticPosition;
        for (int j = 1; j <= ring.N; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(ring.N + 1);
            out[i++] = BezeirPoint::Cubic(from.Point->StaticPosition, from.ControlPoint1->StaticPosition,
                                          to.ControlPoint2->StaticPosition, to.Point->StaticPosition, t);
        }
    }
}

// Fits the body to the physics contour. Three sides are curves between the contour's corners,
// while the bottom follows the contour point by point. `colliderPoints` must use the ring order of
// ContourRing; on a size mismatch nothing is drawn and the last shape stays.
void DrawCharacter::DrawContourShape(std::span<const CharacterColliderPoint> colliderPoints, Vec3 /*center*/,
                                     bool /*grounded*/) {
    const ContourRing ring = Ring();
    // A contour built for another ring size (the shape changed and the
    // physics has not re-read it yet) cannot be drawn point for point.
    if (static_cast<int>(colliderPoints.size()) != ring.Count() ||
        static_cast<int>(vertices_.size()) != ring.VertexCount())
        return;
    const int a = ring.A();

    // The animation's offsets are carried onto the contour, turned with the
    // ground under the bottom-left corner.
    const Vec3 n0 = colliderPoints[0].Normal;
    // On level ground the normal's x is 0, which makes the turn 0 whatever the angle, and the
    // offsets keep their direction.
    const float angle = Vec2::Angle({0, 1}, -Vec2{n0.x, n0.y}) * n0.x;
    for (int k = 0; k < 4; ++k) {
        const Vec2 c = colliderPoints[static_cast<size_t>(k * a)].ContourPoint;
        const AnimationBezeirPoint& key = AnimationKeyPoints[static_cast<size_t>(k)];
        BezeirPoint& bez = _contourBezeirPoints[static_cast<size_t>(k)];
        // Only the departure from rest is carried over. A handle at rest therefore lands on the
        // corner itself, and a side whose two handles are both at rest becomes a straight line
        // between contour corners.
        auto turned = [&](const AnimationPoint& p) {
            const Vec3 offset = p.AnimationPosition - p.StaticPosition;
            return Flat(c + UtilityFunctions::RotateVector(angle, {offset.x, offset.y}));
        };
        bez.Point = turned(*key.Point);
        bez.ControlPoint1 = turned(*key.ControlPoint1);
        bez.ControlPoint2 = turned(*key.ControlPoint2);
    }

    // Left, top and right sides from the fitted key points.
    size_t i = 0;
    // Stops before the fourth side, so k + 1 needs no wrap. The bottom-left corner is written here
    // as index 0 and is not touched by the bottom's loop.
    for (int k = 0; k < 3; ++k) {
        const BezeirPoint& from = _contourBezeirPoints[static_cast<size_t>(k)];
        const BezeirPoint& to = _contourBezeirPoints[static_cast<size_t>(k + 1)];
        vertices_[i++] = from.Point + AdditionalOffset;
        for (int j = 1; j <= ring.N; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(ring.N + 1);
            vertices_[i++] = BezeirPoint::Cubic(from.Point, from.ControlPoint1, to.ControlPoint2, to.Point, t) +
                             AdditionalOffset;
        }
    }
    vertices_.back() = (_contourBezeirPoints[0].Point + _contourBezeirPoints[2].Point) * 0.5f + AdditionalOffset;

    // The bottom: the animated rest bottom moved point by point onto the
    // contour the physics draped over the ground.
    UpdateVertices(ring.BottomRight(), 3, false);
    // With N = 3 this covers indices 12 to 15, the bottom-right corner and the bottom's interior.
    // UpdateVertices has just rewritten these places, so the additions start afresh; without that
    // the ground offsets would pile up from call to call.
    for (int p = ring.BottomRight(); p < ring.Count(); ++p) {
        const CharacterColliderPoint& cp = colliderPoints[static_cast<size_t>(p)];
        // Where the ground lets a point drop from y = 0 in BasePoint to y = -4 in ContourPoint,
        // the vertex goes down by 4 and keeps its animated shape.
        vertices_[static_cast<size_t>(p)] += Flat(cp.ContourPoint - cp.BasePoint) + AdditionalOffset;
    }
    UpdateMesh();
}

// ---- drawing ----

void DrawCharacter::RebuildDisplay() {
    if (!renderer_ || !outline_) return;
    // The displayed ring is finer than the sampled one: 8 ring points with SmoothSamples = 4 give
    // 32 points plus a centre. Values below 1 count as 1. UpdateMesh works out the same number and
    // must stay in step with this line.
    const int m = Ring().Count() * std::max(SmoothSamples, 1);
    Mesh& display = renderer_->mesh;
    display.Clear();
    display.vertices.assign(static_cast<size_t>(m + 1), Vec3{});
    display.colors.assign(static_cast<size_t>(m + 1), Color(kRimShade, kRimShade, kRimShade, 1));
    display.colors.back() = Color::White();
    display.triangles.reserve(static_cast<size_t>(3 * m));
    for (int r = 0; r < m; ++r) display.triangles.insert(display.triangles.end(), {r, (r + 1) % m, m});
    outline_->points.assign(static_cast<size_t>(m), Vec3{});
    outline_->width = OutlineWidth;
    // Both buffers need their full size here, since BoxSmooth and UpdateMesh write by index and
    // never grow them.
    displayRing_.assign(static_cast<size_t>(m), Vec2{});
    displayScratch_.assign(static_cast<size_t>(m), Vec2{});
    ApplyColors();
}

namespace {

// One pass of a cyclic moving average over 2h + 1 points.
void BoxSmooth(const std::vector<Vec2>& in, std::vector<Vec2>& out, int h) {
    const int m = static_cast<int>(in.size());
    Vec2 sum;
    // Fills the window around point 0. The double remainder wraps negative indices: with m = 8, k
    // = -2 becomes 6.
    for (int k = -h; k <= h; ++k) sum += in[static_cast<size_t>(((k % m) + m) % m)];
    const float inv = 1.0f / static_cast<float>(2 * h + 1);
    for (int i = 0; i < m; ++i) {
        out[static_cast<size_t>(i)] = sum * inv;
        // Slides the window one place instead of adding it up again, so the cost does not grow
        // with `h`. With m = 8 and h = 2, moving on from point 0 adds point 3 and drops point 6.
        sum += in[static_cast<size_t>((i + h + 1) % m)];
        sum -= in[static_cast<size_t>(((i - h) % m + m) % m)];
    }
}

}  // namespace

void DrawCharacter::UpdateMesh() {
    // Same sizes every frame: these copies reuse their storage.
    mesh_.vertices.assign(vertices_.begin(), vertices_.end());
    mesh_.uvs.assign(uvs_.begin(), uvs_.end());
    // mesh_ is already up to date at this point; only the displayed mesh and outline need the two
    // components.
    if (!renderer_ || !outline_) return;

    const int n = Ring().Count();
    const int m = n * std::max(SmoothSamples, 1);
    Mesh& display = renderer_->mesh;
    // Catches a changed SmoothSamples or sample count. RebuildDisplay leaves all positions at
    // zero, so the remembered vertices are cleared to keep the next test from returning early with
    // an empty picture.
    if (static_cast<int>(displayRing_.size()) != m || static_cast<int>(display.vertices.size()) != m + 1) {
        RebuildDisplay();
        displayedVertices_.clear();
    }
    // An unchanged shape skips the resampling and smoothing. Anything new that affects the
    // displayed ring has to join this comparison, or its change will not show until the vertices
    // move.
    if (vertices_ == displayedVertices_ && CornerRadius == displayedCornerRadius_) return;
    displayedVertices_.assign(vertices_.begin(), vertices_.end());
    displayedCornerRadius_ = CornerRadius;

    // Resample the ring evenly by length: the ring's own samples bunch up
    // near the corners, and an even spacing lets one radius mean the same
    // everywhere.
    float perimeter = 0;
    for (int i = 0; i < n; ++i)
        perimeter += Vec2::Distance(vertices_[static_cast<size_t>(i)], vertices_[static_cast<size_t>((i + 1) % n)]);
    // A body shrunk to a point has no length to share out, and a spacing of 0 would be a divisor
    // below; all ring points then sit on vertex 0.
    if (perimeter > 1e-4f) {
        const float spacing = perimeter / static_cast<float>(m);
        int seg = 0;
        float segStart = 0;
        float segLength = Vec2::Distance(vertices_[0], vertices_[1 % n]);
        for (int k = 0; k < m; ++k) {
            const float at = spacing * static_cast<float>(k);
            // `at` only grows, so the segment index moves forward and the whole ring takes one
            // walk. With segments of 10 and 30, at = 25 passes the first and lies halfway along
            // the second, t = 0.5. The bound on `seg` keeps rounding at the end from running past
            // the last segment.
            while (segStart + segLength < at && seg < n - 1) {
                segStart += segLength;
                ++seg;
                segLength = Vec2::Distance(vertices_[static_cast<size_t>(seg)], vertices_[static_cast<size_t>((seg + 1) % n)]);
            }
            const float t = segLength > 0 ? Clamp01((at - segStart) / segLength) : 0.0f;
            displayRing_[static_cast<size_t>(k)] =
                Vec2::Lerp(vertices_[static_cast<size_t>(seg)], vertices_[static_cast<size_t>((seg + 1) % n)], t);
        }
        // Two box passes make a triangle-weighted average over CornerRadius:
        // a corner becomes an arc about that long on each leg.
        const int h = std::clamp(static_cast<int>(std::lround(CornerRadius / spacing / 2)), 0, m / 4);
        // With CornerRadius 12 and a spacing of 1.5, h is 4 and each window holds 9 points
        // spanning 12 units. The cap of m / 4 keeps a window to about half the ring, and h = 0
        // leaves the corners sharp.
        if (h > 0) {
            BoxSmooth(displayRing_, displayScratch_, h);
            // The second pass also brings the result back into displayRing_, which is what the
            // loop below reads.
            BoxSmooth(displayScratch_, displayRing_, h);
        }
    } else {
        for (int k = 0; k < m; ++k) displayRing_[static_cast<size_t>(k)] = vertices_[0];
    }
    for (int k = 0; k < m; ++k) {
        const Vec3 p{displayRing_[static_cast<size_t>(k)].x, displayRing_[static_cast<size_t>(k)].y, 0.0f};
        display.vertices[static_cast<size_t>(k)] = p;
        outline_->points[static_cast<size_t>(k)] = p;
    }
    // The centre takes no part in the smoothing and is copied from the sampled ring.
    display.vertices.back() = vertices_.back();
}

// The material's colour counts as the current one; MainColor is the fallback when there is no
// renderer or the material has no such value.
Color DrawCharacter::PlayerColor() const { return renderer_ ? renderer_->material.GetColor("_Color", MainColor) : MainColor; }

void DrawCharacter::SetPlayerColor(Color color) {
    if (!renderer_) return;
    renderer_->material.SetColor("_Color", color);
    ApplyColors();
}

// The outline is derived from the body colour, so this must run again after a change to that
// colour or to OutlineDarkening.
void DrawCharacter::ApplyColors() {
    if (!renderer_ || !outline_) return;
    const Color body = PlayerColor();
    renderer_->color = body;
    outline_->color = body.Scaled(OutlineDarkening);
    outline_->startColor = Color::White();
    outline_->endColor = Color::White();
}

// ---- eyes ----

void DrawCharacter::FindEyeSystems() {
    Transform* left = GetTransform().Find("LeftEye");
    Transform* right = GetTransform().Find("RightEye");
    // Slots 0 and 1 are the left and right eye, 2 and 3 the first child of each. SetEyeScale and
    // SetEyeSortingLayer rely on this order. A missing eye leaves its slots null, and the users of
    // the array skip those.
    eyeSystems_[0] = left ? &left->GetObject() : nullptr;
    eyeSystems_[1] = right ? &right->GetObject() : nullptr;
    eyeSystems_[2] = left && left->ChildCount() > 0 ? &left->GetChild(0)->GetObject() : nullptr;
    eyeSystems_[3] = right && right->ChildCount() > 0 ? &right->GetChild(0)->GetObject() : nullptr;
}

// The left eye answers for both, since SetEyeScale gives them the same scale.
Vec3 DrawCharacter::EyeScale() const {
    const Object* eye = eyeSystems_[0].get();
    return eye ? eye->GetTransform().LocalScale() : Vec3{1, 1, 1};
}

void DrawCharacter::SetEyeScale(Vec3 scale) {
    // Only the two eyes are scaled; their children follow through the parent transform.
    for (size_t i = 0; i < 2; ++i)
        if (Object* eye = eyeSystems_[i].get()) eye->GetTransform().SetLocalScale(scale);
}

void DrawCharacter::SetEyeSortingLayer(const SpriteProperties& props) {
    for (size_t i = 0; i < eyeSystems_.size(); ++i) {
        Object* eye = eyeSystems_[i].get();
        if (!eye) continue;
        for (const auto& c : eye->Components())
            if (auto* r = dynamic_cast<Renderer*>(c.get())) SetRendererSortingLayerProperties(*r, props, i < 2 ? 2 : 1);
    }
}

void DrawCharacter::SetEyeLayer(std::string_view layerName) {
    const int layer = Layers::NameToLayer(layerName);
    // An unknown name changes nothing: the eyes stay on their present layer.
    if (layer < 0) {
        Log::Warning("DrawCharacter: no object layer named \"" + std::string(layerName) + "\"");
        return;
    }
    for (auto& eye : eyeSystems_)
        if (Object* o = eye.get()) o->SetLayer(layer);
}

void DrawCharacter::SetRendererSortingLayerProperties(Renderer& renderer, const SpriteProperties& props,
                                                      int orderOffset) {
    renderer.sortingOrder = props.SortingLayerOrder + orderOffset;
    renderer.sortingLayer = props.SortingLayerName;
}

void DrawCharacter::PlayEyeParticles() {
    for (auto& eye : eyeSystems_) SetPlaying(eye.get(), true);
}

void DrawCharacter::StopEyeParticles() {
    for (auto& eye : eyeSystems_) SetPlaying(eye.get(), false);
}

// ---- colours ----

void DrawCharacter::SetupColors() {
    const std::string& scene = GetScene().Name();
    // Only world scenes ("World-3-2") choose a colour; any other scene keeps
    // the designer's MainColor.
    if (scene.size() > kWorldDigitIndex) {
        int world = -1;
        // The character at index 6 alone decides: "World-3-2" has '3' there and takes entry 2 of
        // mainColors. Any character without a case leaves `world` at -1, which keeps MainColor and
        // logs nothing.
        switch (scene[kWorldDigitIndex]) {
            case '1':
            case 'a': world = 0; break;
            case '2': world = 1; break;
            case '3': world = 2; break;
            case '4': world = 3; break;
            case '5': world = 4; break;
            default: break;
        }
        if (world >= 0 && world < static_cast<int>(mainColors.size()))
            MainColor = mainColors[static_cast<size_t>(world)];
        else if (world >= 0)
            Log::Warning("DrawCharacter on " + GetObject().Name() + ": no entry " + std::to_string(world) +
                         " in mainColors for scene " + scene);
    }

    // Runs for every scene, so the designer's colours reach the effects even where no world colour
    // was chosen.
    ApplyEffectColors();
}

// Takes all five colours from the palette and overwrites the designer's values. The glow is
// recoloured only when ApplyEffectColors found a reform pulse in the scene.
void DrawCharacter::SetupColors(const WorldPalette& world) {
    MainColor = world.MainColor;
    MainEyeParticleColor = world.MainEyeParticleColor;
    AccentEyeParticleColor = world.AccentEyeParticleColor;
    MainDashParticleColor = world.MainDashParticleColor;
    AccentDashParticleColor = world.AccentDashParticleColor;
    if (!ApplyEffectColors()) return;
    if (auto* glow = GetObject().GetComponentInChildren<NoDashGlowControl>(true)) glow->SetColor(world.CrystalizePlayer);
}

// Pushes the colour fields out to the effects and the body; changing a field alone shows nothing
// until this runs. The result says only whether a reform pulse was found, as the other colours are
// set before that test.
bool DrawCharacter::ApplyEffectColors() {
    SetStartColor(MainDashParticleSystem.get(), MainDashParticleColor);
    SetStartColor(AccentDashParticleSystem.get(), AccentDashParticleColor);
    SetStartColor(LeftEyeEssenceParticleSystem.get(), AccentEyeParticleColor);
    SetStartColor(RightEyeEssenceParticleSystem.get(), AccentEyeParticleColor);
    if (Transform* moving = GetTransform().Find(kMovingParticlesPath)) SetStartColor(&moving->GetObject(), MainColor);
    SetTintColor(LeftEyeParticleSystem.get(), MainEyeParticleColor);
    SetTintColor(RightEyeParticleSystem.get(), MainEyeParticleColor);
    SetPlayerColor(MainColor);
    // The reform pulse's particles (its first three children) wear the blob's colours.
    const auto* pulse = GetScene().FindFirst<ReformPulseBehaviour>();
    if (!pulse) return false;
    const Color colors[3] = {MainColor, AccentDashParticleColor, MainColor};
    const Transform& t = pulse->GetTransform();
    // A pulse with fewer than three children has just those coloured.
    for (int i = 0; i < 3 && i < t.ChildCount(); ++i) SetStartColor(&t.GetChild(i)->GetObject(), colors[i]);
    return true;
}

// ---- registration ----

namespace {

// Adds the fields that need a setter of their own: two members inside SpriteProps and a list of
// colours that arrives as texts.
void AddCustomFields() {
    TypeInfo* info = ComponentRegistry::Get().FindMutable("DrawCharacter");
    if (!info) return;
    FieldInfo layerName;
    layerName.name = "SpriteProps.SortingLayerName";
    layerName.kind = FieldKind::String;
    layerName.set = [](Component& c, const FieldValue& v, std::string& error) {
        // The cast relies on this setter being stored only in DrawCharacter's own type entry.
        return detail::AssignField(static_cast<DrawCharacter&>(c).SpriteProps.SortingLayerName, v, error);
    };
    info->fields.push_back(std::move(layerName));
    FieldInfo layerOrder;
    layerOrder.name = "SpriteProps.SortingLayerOrder";
    layerOrder.kind = FieldKind::Int;
    layerOrder.set = [](Component& c, const FieldValue& v, std::string& error) {
        return detail::AssignField(static_cast<DrawCharacter&>(c).SpriteProps.SortingLayerOrder, v, error);
    };
    info->fields.push_back(std::move(layerOrder));
    // World colours are written like every other colour, as "#rrggbb" or "#aarrggbb" texts.
    FieldInfo colors;
    colors.name = "mainColors";
    colors.kind = FieldKind::StringList;
    colors.set = [](Component& c, const FieldValue& v, std::string& error) {
        std::vector<std::string> texts;
        if (!detail::AssignField(texts, v, error)) return false;
        // Parsed into a local list first, so one bad text rejects the whole value and the
        // component keeps the colours it had.
        std::vector<Color> parsed;
        for (size_t i = 0; i < texts.size(); ++i) {
            Color color;
            if (!Color::FromHex(texts[i], color)) {
                error = "entry " + std::to_string(i) + " \"" + texts[i] + "\" is not a #rrggbb or #aarrggbb colour";
                return false;
            }
            parsed.push_back(color);
        }
        static_cast<DrawCharacter&>(c).mainColors = std::move(parsed);
        return true;
    };
    info->fields.push_back(std::move(colors));
}

const bool kDrawCharacterRegistration = [] {
    ComponentType<DrawCharacter>("DrawCharacter")
        .Field("MainColor", &DrawCharacter::MainColor)
        .Field("MainEyeParticleColor", &DrawCharacter::MainEyeParticleColor)
        .Field("AccentEyeParticleColor", &DrawCharacter::AccentEyeParticleColor)
        .Field("MainDashParticleColor", &DrawCharacter::MainDashParticleColor)
        .Field("AccentDashParticleColor", &DrawCharacter::AccentDashParticleColor)
        .Field("MainDashParticleSystem", &DrawCharacter::MainDashParticleSystem)
        .Field("AccentDashParticleSystem", &DrawCharacter::AccentDashParticleSystem)
        .Field("LeftEyeParticleSystem", &DrawCharacter::LeftEyeParticleSystem)
        .Field("RightEyeParticleSystem", &DrawCharacter::RightEyeParticleSystem)
        .Field("LeftEyeEssenceParticleSystem", &DrawCharacter::LeftEyeEssenceParticleSystem)
        .Field("RightEyeEssenceParticleSystem", &DrawCharacter::RightEyeEssenceParticleSystem)
        .Field("Size", &DrawCharacter::Size)
        .Field("NumVerticesPerLine", &DrawCharacter::NumVerticesPerLine)
        .Field("SmoothSamples", &DrawCharacter::SmoothSamples)
        .Field("CornerRadius", &DrawCharacter::CornerRadius)
        .Field("OutlineWidth", &DrawCharacter::OutlineWidth)
        .Field("OutlineDarkening", &DrawCharacter::OutlineDarkening);
    // Must follow the registration above: it looks the type up by name and returns without adding
    // anything when there is no entry yet.
    AddCustomFields();
    return true;
}();

}  // namespace

}  // namespace sq
