#pragma once
// The swipe area: a swipe longer than MinSwipeLength, lifted anywhere,
// dashes along its dominant axis. While the finger is down an arrow shows the
// direction the dash will take; the dash icon marks the area at rest.
//
// Local space: reference pixels of a 720-high screen from the area's
// bottom-left corner, y up.
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class MeshRenderer;

class DashDirection : public Component {
public:
    enum class Arrow { None, Left, Right, Top, Bottom };

    // ---- designer fields ----
    float MinSwipeLength = 50;  // reference pixels; a swipe must be longer to dash
    Vec2 AreaSize{640, 720};    // reference pixels, set by the layout
    Vec2 IconPosition{480, 330};  // local: where the dash icon rests
    Color IconColor{1, 1, 1, 0.3f};
    Color ArrowColor{1, 1, 1, 0.7f};

    // ---- run-time state ----
    Vec2 startPos{};
    Vec2 endPos{};
    Vec2 dir{};
    Event<Vec2> ButtonDashClick;  // the swipe, end - start
    Event<> DoneDash;             // just before ButtonDashClick
    Arrow current = Arrow::None;  // the arrow shown
    bool dashIconShown = true;

    // ---- engine calls ----
    void OnCreate() override;
    void OnAfterFrame() override;

    // ---- pointer handlers (local points) ----
    void OnPointerDown(Vec2 localPoint);
    void OnDrag(Vec2 localPoint);
    void OnPointerUp(Vec2 localPoint);
    void HideIcon() { dashIconShown = false; }
    // The finger went away without a pointer-up (a gate closed): forget the swipe.
    void Cancel();
    void SetVisible(bool visible) { _visible = visible; }

private:
    bool GateOpen() const;  // the engine input's gate
    void Redraw();
    MeshRenderer* _renderer = nullptr;
    bool _visible = true;
    bool _dragging = false;
};

}  // namespace sq
