/*
 * Draws an outline along the border points of a deformable platform and can tint its meshes. The
 * first frame update finds the platform, sets up the line and collects the border points once;
 * later updates copy the points' animated positions into the line while the platform is not
 * asleep. SetIntensity controls the colours and also the updates: at zero the next update puts
 * itself to sleep, and a positive value wakes it.
 */
#include "terrain/PlatformHighlighter.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "terrain/DeformablePlatform.h"

namespace sq {

namespace {
// Free corners are drawn round with this radius, in world units.
constexpr float kCornerRadius = 18;
// The outline sits in front of the platform's meshes.
constexpr float kOutlineDepth = -10;
constexpr int kOutlineOrder = 8;
}  // namespace

void PlatformHighlighter::OnFrame() {
    // Set up on the first frame update, once every platform has built its
    // grid and found its corners.
    if (!_initialized) Initialize();
    if (!_initialized) return;
    // A dark outline follows nothing; lighting it wakes the outline.
    if (_intensity <= 0) {
        SleepCalls(kFrameCall);
        return;
    }
    if (_platform->CurrentState() != DeformationState::SLEEP) UpdatePoints();
}

// A missing platform or material is final: _failed blocks another try, and with _initialized still
// false SetIntensity does nothing.
void PlatformHighlighter::Initialize() {
    if (_failed) return;
    _platform = GetComponent<DeformablePlatform>();
    if (!_platform) {
        Log::Error("[PlatformHighlight] DeformablePlatform not found.");
        _failed = true;
        SetEnabled(false);
        return;
    }
    if (_outlineMaterial.empty()) {
        Log::Error("[PlatformHighlight] OutlineMaterial not set.");
        _failed = true;
        SetEnabled(false);
        return;
    }
    _lineRenderer = GetComponent<LineRenderer>();
    if (!_lineRenderer) _lineRenderer = GetObject().AddComponent<LineRenderer>();
    _lineRenderer->loop = true;
    _lineRenderer->useWorldSpace = true;
    _lineRenderer->width = _outlineWidth;
    _lineRenderer->material.name = _outlineMaterial;
    _lineRenderer->sortingLayer = "Foreground";
    _lineRenderer->sortingOrder = kOutlineOrder;
    _lineRenderer->SetEnabled(false);

    _meshes.clear();
    GetObject().GetComponentsInChildren(_meshes, true);
    // The first mesh's colour stands for all of them: with Highlight on, intensity 0 paints every
    // mesh in it.
    if (!_meshes.empty()) _platformOriginalColor = _meshes.front()->color;
    CreateLinePoints();
    // Must come before SetIntensity, which returns at once while this is false. The intensity
    // starts at 1, so the call is what brings the outline to its dark state.
    _initialized = true;
    SetIntensity(0);
}

void PlatformHighlighter::CreateLinePoints() {
    _points.clear();
    const int nc = _platform->ColumnCount(), nr = _platform->RowCount();
    auto add = [&](int x, int y) {
        if (DeformPoint* p = _platform->GetDeformPoint({x, y})) _points.emplace_back(p, x, y);
    };
    // Walks the border clockwise from the top left, each side skipping the corner the previous one
    // added. With 2 columns and 1 row that is 3 + 1 + 2 + 0 = 6 points. The order matters, since
    // the line joins neighbours and closes the loop itself.
    for (int x = 0; x <= nc; ++x) add(x, nr);
    for (int y = nr - 1; y >= 0; --y) add(nc, y);
    for (int x = nc - 1; x >= 0; --x) add(x, 0);
    for (int y = 1; y <= nr - 1; ++y) add(0, y);

    const int cs = _platform->GridCellSize() > 0 ? _platform->GridCellSize() : 1;
    // How many cells from a corner the rounding reaches: cells of 12 give ceil(1.5) - 1 = 1, cells
    // of 24 give 0, so just the corner point moves.
    const int k = static_cast<int>(std::ceil(kCornerRadius / static_cast<float>(cs))) - 1;
    const Vec3 p = GetTransform().Position();
    const Vec3 s = GetTransform().LossyScale();
    const float r = kCornerRadius;
    struct Corner {
        bool free;
        int x, y;
        Vec3 centre;
    };
    const Corner corners[4] = {
        {_platform->TopLeftCorner(), 0, nr, p + Vec3{r, s.y - r, 0}},
        {_platform->TopRightCorner(), nc, nr, p + Vec3{s.x - r, s.y - r, 0}},
        {_platform->BottomRightCorner(), nc, 0, p + Vec3{s.x - r, r, 0}},
        {_platform->BottomLeftCorner(), 0, 0, p + Vec3{r, r, 0}},
    };
    for (OutlinePoint& o : _points)
        for (const Corner& c : corners) {
            if (!c.free || std::abs(o.X - c.x) > k || std::abs(o.Y - c.y) > k) continue;
            OffsetCorner(o, c.centre, r);
            // One corner per point: on a small grid a second corner in reach would overwrite the
            // first offset.
            break;
        }
    UpdatePoints();
}

// Finds the shift that puts the point on the circle around the corner's centre. At distance 30
// with radius 18 the offset is 12/30 of the way to the centre, which leaves 18. A point exactly on
// the centre has no direction and keeps its offset. The shift is worked out once and then added to
// the moving point.
void PlatformHighlighter::OffsetCorner(OutlinePoint& point, Vec3 corner, float radius) {
    const Vec3 v = corner - point.Point->AnimationPosition();
    const float length = v.Length();
    if (length != 0) point.Offset = v * ((length - radius) / length);
}

void PlatformHighlighter::UpdatePoints() {
    // CreateLinePoints calls this before _initialized is set, so having points is enough to go on.
    if (!_initialized && _points.empty()) return;
    if (!_lineRenderer) return;
    _lineRenderer->points.resize(_points.size());
    for (size_t i = 0; i < _points.size(); ++i) {
        OutlinePoint& o = _points[i];
        Vec3 a = o.Point->AnimationPosition();
        a.z = kOutlineDepth;
        o.Position = a + o.Offset;
        _lineRenderer->points[i] = o.Position;
    }
}

void PlatformHighlighter::SetIntensity(float intensity) {
    if (!_initialized) return;
    _intensity = Clamp01(intensity);
    if (_intensity > 0) WakeCalls(kFrameCall);
    // Done before the return below, so that dropping to zero also gives the meshes their own
    // colour back.
    if (Highlight)
        for (MeshRenderer* m : _meshes) m->color = Color::Lerp(_platformOriginalColor, PlatformColor, _intensity);
    if (_intensity <= 0) {
        _lineRenderer->SetEnabled(false);
        return;
    }
    _lineRenderer->SetEnabled(true);
    const Color c = OutlineColor.WithAlpha(Lerp(0, OutlineColor.a, _intensity));
    _lineRenderer->startColor = c;
    _lineRenderer->endColor = c;
}

static const auto kPlatformHighlighterRegistration =
    ComponentType<PlatformHighlighter>("PlatformHighlighter")
        .Field("OutlineColor", &PlatformHighlighter::OutlineColor)
        .Field("_outlineWidth", &PlatformHighlighter::_outlineWidth)
        .Field("PlatformColor", &PlatformHighlighter::PlatformColor)
        .Field("_outlineMaterial", &PlatformHighlighter::_outlineMaterial)
        .Field("Highlight", &PlatformHighlighter::Highlight)
        .Field("PullColorsFromWorld", &PlatformHighlighter::PullColorsFromWorld);

}  // namespace sq
