#pragma once
// Where an interface element sits: a rectangle anchored to its parent's
// (the parent UiRect, or the canvas's content rectangle), the way phone
// layouts are made. AnchorMin/AnchorMax pick a point or a span of the
// parent (0..1 each way); Size is added to that span and Position moves the
// pivot from the anchors' point, both in canvas units.
//
// The object goes to the "UI" layer, so its renderers draw in screen space.
#include <cstddef>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class UiCanvas;

class UiRect : public Component {
public:
    // ---- designer fields ----
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 Position{0, 0};     // canvas units
    Vec2 Size{100, 100};     // canvas units, added to the anchors' span
    float Scale = 1;         // around the pivot, for drawing and hits (press feedback)
    // Degrees counter-clockwise around the pivot, for drawing only: hits keep
    // the upright rect (a spinning overlay or icon, never a tilted button).
    float Rotation = 0;
    bool ClipChildren = false;  // children draw and take touches only inside it
    // Where it sits instead when its canvas lays out upright (a portrait
    // window and a canvas with a PortraitResolution): the same five
    // placements, used only when Portrait is set.
    bool Portrait = false;
    Vec2 PortraitAnchorMin{0.5f, 0.5f};
    Vec2 PortraitAnchorMax{0.5f, 0.5f};
    Vec2 PortraitPivot{0.5f, 0.5f};
    Vec2 PortraitPosition{0, 0};
    Vec2 PortraitSize{100, 100};

    // ---- engine calls ----
    void OnCreate() override;

    // ---- operations ----
    // In UI units (output pixels, y up); Rect before Scale, DrawRect after.
    Bounds Rect() const;
    Bounds DrawRect() const;
    // The pivot's point in UI units, the centre of Scale and Rotation.
    Vec2 PivotPoint() const;
    // Turns drawn points by Rotation around the pivot (nothing when 0).
    void RotateDrawn(Vec2* points, size_t count) const;
    // The visible part left by clipping ancestors; false when none clips.
    bool ClipRect(Bounds& out) const;
    // Inside DrawRect and inside every clipping ancestor.
    bool Hit(Vec2 ui) const;
    UiCanvas* Canvas() const;
    UiRect* ParentRect() const;
    // Pins the rect to a corner or edge of its parent: anchors and pivot at
    // (x, y) of the parent (0..1), offset `position`.
    void Anchor(Vec2 at, Vec2 position, Vec2 size);
    // Fills the parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);
    // Laid out by the Portrait placements now.
    bool Upright() const;

private:
    Vec2 ActivePivot() const;
};

}  // namespace sq
