#pragma once
// A scroll view: the object's rect is the window, Content a child rect
// that is dragged inside it. A flung content coasts and slows down; past
// its ends it stretches (Elastic) and springs back, or stops dead (Clamped).
// Widgets inside stay pressable: a touch becomes a scroll only once it has
// moved more than DragThreshold.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class UiRect;

enum class UiScrollMovement { Elastic, Clamped };

class UiScrollView : public Component {
public:
    // ---- designer fields ----
    Weak<Object> Content;
    bool Horizontal = false;
    bool Vertical = true;
    UiScrollMovement Movement = UiScrollMovement::Elastic;
    bool Inertia = true;
    float DecelerationRate = 0.135f;  // share of speed kept after a second
    float Elasticity = 0.1f;          // seconds to spring back from past an end
    float DragThreshold = 12;         // canvas units a touch moves before it scrolls

    // ---- engine calls ----
    void OnCreate() override;

    // ---- operations (the UiSystem calls these) ----
    void BeginDrag();
    void Drag(Vec2 deltaUi);
    void EndDrag(Vec2 velocityUi);
    void Step(float seconds);

    // Content offset in canvas units (0 at the start) and its range.
    Vec2 Offset() const;
    Vec2 MaxOffset() const;
    Vec2 Velocity() const { return velocity_; }
    bool Dragging() const { return dragging_; }
    void SetOffset(Vec2 offset);

private:
    UiRect* ContentRect() const;
    float Scale() const;
    Vec2 Overshoot(Vec2 offset) const;  // how far past the ends
    Vec2 ContentStart() const;          // content Position at offset 0

    UiRect* rect_ = nullptr;
    Vec2 velocity_;  // canvas units per second
    Vec2 springVelocity_;
    bool dragging_ = false;
    bool started_ = false;
    Vec2 start_;
    Vec2 dragRaw_;  // the offset the finger asks for, before stretching
};

}  // namespace sq
