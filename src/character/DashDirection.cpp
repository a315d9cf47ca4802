/*
 * Turns a finger's swipe into a dash event and redraws the swipe area from its current state after
 * each frame. A pointer-down opens the swipe, drags choose the arrow, and only the lift can raise
 * the events. The handlers change plain fields and never touch the mesh; Redraw reads those fields
 * and rebuilds it from empty. The gate is asked again at each pointer step, so one that closes in
 * mid-swipe still stops the dash.
 */
#include "character/DashDirection.h"

#include <cmath>

#include "character/CharacterBehaviour.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/MeshShapes.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

constexpr float kIconRadius = 34.0f;   // reference pixels
constexpr float kArrowLength = 70.0f;  // reference pixels
constexpr float kArrowWidth = 56.0f;   // reference pixels
constexpr float kTrailWidth = 6.0f;    // reference pixels

Vec2 ArrowDirection(DashDirection::Arrow arrow) {
    switch (arrow) {
        case DashDirection::Arrow::Left: return {-1, 0};
        case DashDirection::Arrow::Right: return {1, 0};
        case DashDirection::Arrow::Top: return {0, 1};
        case DashDirection::Arrow::Bottom: return {0, -1};
        default: return {};
    }
}

// A solid arrow head pointing along `d`, its base centred on `at`.
void FillArrow(Mesh& mesh, Vec2 at, Vec2 d, float length, float width, Color color) {
    // With length 70 and width 56 the shaft is about 20 wide, the neck sits 31.5 along `d`, and
    // the head narrows from 56 wide there to the tip at 70.
    const Vec2 side = Vec2::Perpendicular(d);
    const Vec2 shaftHalf = side * (width * 0.18f);
    const Vec2 neck = at + d * (length * 0.45f);
    const Vec2 shaft[4] = {at - shaftHalf, neck - shaftHalf, neck + shaftHalf, at + shaftHalf};
    MeshShapes::FillPolygon(mesh, shaft, 4, color);
    const Vec2 head[3] = {neck + side * (width * 0.5f), neck - side * (width * 0.5f), at + d * length};
    MeshShapes::FillPolygon(mesh, head, 3, color);
}

}  // namespace

bool DashDirection::GateOpen() const { return GetScene().GetEngine().GetInput().GateOpen(); }

void DashDirection::OnCreate() { _renderer = GetComponent<MeshRenderer>(); }

void DashDirection::OnAfterFrame() { Redraw(); }

void DashDirection::OnPointerDown(Vec2 localPoint) {
    if (!GateOpen()) return;
    startPos = localPoint;
    dashIconShown = false;
    _dragging = true;
    // Sets endPos, dir and the arrow to a swipe of no length; otherwise Redraw would show the last
    // swipe's end until the finger moved.
    OnDrag(localPoint);
}

void DashDirection::OnDrag(Vec2 localPoint) {
    if (!GateOpen() || !_dragging) return;
    endPos = localPoint;
    dir = endPos - startPos;
    // The longer axis wins and a tie goes to the vertical: (30, -40) gives Bottom, (20, 20) gives
    // Top.
    if (std::fabs(dir.x) > std::fabs(dir.y)) current = dir.x > 0 ? Arrow::Right : Arrow::Left;
    else if (dir.y != 0) current = dir.y > 0 ? Arrow::Top : Arrow::Bottom;
    else current = Arrow::None;
}

void DashDirection::OnPointerUp(Vec2 localPoint) {
    // The arrow goes and the icon comes back on every lift, but a closed
    // gate (or a swipe that never started) dashes not.
    const bool counts = _dragging && GateOpen();
    _dragging = false;
    current = Arrow::None;
    dashIconShown = true;
    if (!counts) return;
    endPos = localPoint;
    const Vec2 swipe = endPos - startPos;
    const CharacterBehaviour* player = CharacterBehaviour::Instance(GetScene());
    // The length must exceed the minimum: a swipe of exactly 50 does not dash. When
    // ButtonDashClick counts zero, DoneDash stays silent too.
    if (ButtonDashClick.Count() > 0 && swipe.Length() > MinSwipeLength && player && player->AllowDashing) {
        DoneDash.Raise();
        ButtonDashClick.Raise(swipe);
    }
}

void DashDirection::Cancel() {
    _dragging = false;
    current = Arrow::None;
    dashIconShown = true;
}

void DashDirection::Redraw() {
    if (!_renderer) return;
    Mesh& mesh = _renderer->mesh;
    mesh.Clear();
    // Tested after the clear, so hiding the area leaves an empty mesh.
    if (!_visible) return;
    if (dashIconShown) {
        // The resting icon: a ring with four small arrow heads, "swipe to dash".
        MeshShapes::FillCircle(mesh, IconPosition, kIconRadius, IconColor.WithAlpha(IconColor.a * 0.45f), 40);
        for (Arrow a : {Arrow::Left, Arrow::Right, Arrow::Top, Arrow::Bottom}) {
            const Vec2 d = ArrowDirection(a);
            FillArrow(mesh, IconPosition + d * (kIconRadius * 0.35f), d, kIconRadius * 0.55f, kIconRadius * 0.5f,
                      IconColor);
        }
    }
    if (_dragging) {
        MeshShapes::FillCircle(mesh, startPos, 16, ArrowColor.WithAlpha(ArrowColor.a * 0.5f), 24);
        const Vec2 line[2] = {startPos, endPos};
        if (Vec2::Distance(startPos, endPos) > 1) MeshShapes::Outline(mesh, line, 2, kTrailWidth, false, ArrowColor.WithAlpha(0.35f));
        if (current != Arrow::None) {
            // Full colour once the swipe is long enough to dash.
            const bool enough = dir.Length() > MinSwipeLength;
            const Color c = enough ? ArrowColor : ArrowColor.WithAlpha(ArrowColor.a * 0.45f);
            const Vec2 d = ArrowDirection(current);
            // The base starts 24 out, clear of the dot of radius 16, which puts the tip at 94.
            FillArrow(mesh, startPos + d * 24.0f, d, kArrowLength, kArrowWidth, c);
        }
    }
}

namespace {

// Runs during static initialisation; the returned value only gives the constant something to hold.
const bool kDashDirectionRegistration = [] {
    ComponentType<DashDirection>("DashDirection")
        .Field("MinSwipeLength", &DashDirection::MinSwipeLength)
        .Field("IconPosition", &DashDirection::IconPosition)
        .Field("IconColor", &DashDirection::IconColor)
        .Field("ArrowColor", &DashDirection::ArrowColor);
    return true;
}();

}  // namespace

}  // namespace sq
