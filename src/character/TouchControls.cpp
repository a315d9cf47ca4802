/*
 * Turns touches, keys and controller input into calls on one Joystick and an optional
 * DashDirection, and draws the jump and dash buttons. Poll is the path for input: it picks the
 * dash style, lays the controls out for the current output size, sends each finger to the control
 * that owns it, then adds the devices. That order matters, because hit tests and local coordinates
 * rest on the sizes and transforms the layout has just set. The finger table carries ownership
 * from frame to frame, while the held flags and visibility decide what Redraw builds.
 */
#include "character/TouchControls.h"

#include <cmath>

#include "character/ControlsDrawing.h"
#include "character/DashDirection.h"
#include "character/InputBindings.h"
#include "character/Joystick.h"
#include "core/GameActions.h"
#include "core/StringHelper.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MeshShapes.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

using controls::CircleRing;
using controls::kCircleSegments;
using controls::kRimWidth;

namespace {

// The input style: 0 dashes by swipe (the default), 1 by the dash button.
constexpr int kDashButtonStyle = 1;
// Fingers are forgiven for landing a little outside a control.
constexpr float kButtonReach = 1.15f;  // of the button's radius
constexpr float kStickReach = 1.8f;    // of the stick background's radius
// Clear space kept between the stick and the right corner's buttons.
constexpr float kControlGap = 24.0f;  // reference pixels


// Undoes the control's position and scale, so the stick and the swipe area receive points in their
// own reference pixels whatever the output size. The transform must already be laid out for this
// frame.
Vec2 LocalOf(const Transform& t, Vec2 ui) { return t.InverseTransformPoint(Vec3(ui)).xy(); }

// Gives null both when the child is missing and when it has no MeshRenderer. Layout and Redraw
// test for that, so either button may be left out.
MeshRenderer* ChildRenderer(Object& root, std::string_view name) {
    Transform* child = root.GetTransform().Find(name);
    return child ? child->GetObject().GetComponent<MeshRenderer>() : nullptr;
}

}  // namespace

// ---- engine calls ----

void TouchControls::OnCreate() {
    Object& root = GetObject();
    if (Transform* stick = GetTransform().Find("Joystick")) _joystick = stick->GetObject().GetComponent<Joystick>();
    if (Transform* swipe = GetTransform().Find("SwipeArea")) _swipe = swipe->GetObject().GetComponent<DashDirection>();
    _jumpRenderer = ChildRenderer(root, "JumpButton");
    _dashRenderer = ChildRenderer(root, "DashButton");
    // Only a missing joystick is reported. The swipe area and the buttons may be absent quietly,
    // and later code tests each pointer before using it.
    if (!_joystick) Log::Error("TouchControls on " + root.Name() + ": no child \"Joystick\" with a Joystick");
    InputBindings::Apply(GetEngine().GetPrefs(), GetEngine().GetInput());
    Layout();
}

void TouchControls::OnFrame() { Poll(); }

void TouchControls::ShowStyle(bool swipe) {
    _swipeStyle = swipe;
    // Records the current preference as already seen. Otherwise the next Poll would take it for a
    // change and overwrite the layout chosen here.
    _styleSeen = GetEngine().GetPrefs().GetInt(StringHelper::InputStyle, 0);
}

void TouchControls::OnAfterFrame() { Redraw(); }

// ---- polling ----

void TouchControls::Poll() {
    Engine& engine = GetEngine();
    const uint64_t frame = engine.GetTime().frameCount;
    // A second pass over the same touches would see each Began as a finger going down again, and
    // would release and press its control twice. _polledFrame starts at the largest value, so
    // frame 0 is not mistaken for one already polled.
    if (frame == _polledFrame) return;
    _polledFrame = frame;

    const int style = engine.GetPrefs().GetInt(StringHelper::InputStyle, 0);
    // _styleSeen starts at -1, so the first poll adopts the stored style unless ShowStyle ran
    // before it. Any value other than 1 gives the swipe layout.
    if (style != _styleSeen) {
        _styleSeen = style;
        _swipeStyle = style != kDashButtonStyle;
    }
    Layout();
    RouteTouches();
    FeedDevices();

    const InputDevice last = engine.GetInput().LastDevice();
    // None counts as touch, so the controls show before any device has been used. Touch routing
    // does not look at _visible, so the touch that brings the controls back also works the control
    // it lands on.
    _visible = last == InputDevice::Touch || last == InputDevice::None;
    if (Joystick* js = _joystick.get()) {
        if (_visible) js->ShowAllImage();
        else js->HideAllImage();
    }
    if (DashDirection* swipe = _swipe.get()) swipe->SetVisible(_visible && _swipeStyle);
}

// The flip is its own inverse, which is why DumpState uses the same formula to go back. At height
// 720 a screen y of 570 becomes 150, and 150 becomes 570.
Vec2 TouchControls::ScreenToUi(Vec2 screen) const { return {screen.x, _height - screen.y}; }

void TouchControls::DumpState(StateDump& root) const {
    StateDump controls = root.Child("controls");
    const auto screen = [&](Vec2 ui) { return Vec2{ui.x, _height - ui.y}; };
    controls.Set("visible", _visible);
    controls.Set("style", _swipeStyle ? "swipe" : "buttons");
    controls.Set("stick", screen(JoystickUiCentre()));
    controls.Set("jump", screen(JumpButtonUiCentre()));
    // Left out in swipe style, because HitTest ignores the dash button there.
    if (!_swipeStyle) controls.Set("dash", screen(DashButtonUiCentre()));
    controls.Set("screen", Vec2{_width, _height});
}

Vec2 TouchControls::JoystickUiCentre() const { return JoystickCentre * _scale; }
// Subtracting from the width anchors the button to the right edge. At 1280x720 and scale 1 the
// default centre {150, 150} lands at (1130, 150); at 2560x1440 and scale 2 it lands at (2260,
// 300).
Vec2 TouchControls::JumpButtonUiCentre() const {
    return {_width - JumpButtonCentre.x * _scale, JumpButtonCentre.y * _scale};
}
Vec2 TouchControls::DashButtonUiCentre() const {
    return {_width - DashButtonCentre.x * _scale, DashButtonCentre.y * _scale};
}

// Takes the smaller of the height scale and the scale at which everything fits across. With the
// default fields and a stick radius of 100, the width needed is 290 + 390 + 24 = 704. A 720x1280
// window would scale by 1.78 from its height, but 720 / 704 limits it to about 1.02.
void TouchControls::Layout() {
    Engine& engine = GetEngine();
    _width = static_cast<float>(engine.GetRender().Width());
    _height = static_cast<float>(engine.GetRender().Height());
    _scale = ReferenceHeight > 0 ? _height / ReferenceHeight : 1.0f;
    // A narrow window (a phone held upright) shrinks the controls until the
    // stick and the buttons of the right corner fit side by side.
    const Joystick* stick = _joystick.get();
    const float stickReach = JoystickCentre.x + (stick ? stick->BackgroundRadius : 0);
    const float buttonReach = std::max(JumpButtonCentre.x + JumpButtonRadius, DashButtonCentre.x + DashButtonRadius);
    const float needed = stickReach + buttonReach + kControlGap;
    if (needed > 0) _scale = std::min(_scale, _width / needed);
    const Vec3 scale{_scale, _scale, 1};
    if (Joystick* js = _joystick.get()) {
        js->GetTransform().SetPosition(Vec3(JoystickUiCentre()));
        js->GetTransform().SetLocalScale(scale);
    }
    if (DashDirection* swipe = _swipe.get()) {
        swipe->GetTransform().SetPosition({_width * 0.5f, 0, 0});
        swipe->GetTransform().SetLocalScale(scale);
        // The transform multiplies by _scale, so dividing here makes the area cover exactly the
        // right half of the output. At 1280x720 and scale 1 it is 640 by 720, and the default icon
        // position is (490, 298).
        swipe->AreaSize = {_width * 0.5f / _scale, _height / _scale};
        // The icon rests in the area's lower half, clear of the jump button.
        swipe->IconPosition = {swipe->AreaSize.x - JumpButtonCentre.x, JumpButtonCentre.y + JumpButtonRadius + 70};
    }
    if (_jumpRenderer) {
        _jumpRenderer->GetTransform().SetPosition(Vec3(JumpButtonUiCentre()));
        _jumpRenderer->GetTransform().SetLocalScale(scale);
    }
    if (_dashRenderer) {
        _dashRenderer->GetTransform().SetPosition(Vec3(DashButtonUiCentre()));
        _dashRenderer->GetTransform().SetLocalScale(scale);
    }
}

// The order of the tests decides who gets a finger where reaches overlap: the buttons come before
// the stick, whose reach is the most generous. Each radius is multiplied by _scale because ui is
// in output pixels.
TouchControls::Owner TouchControls::HitTest(Vec2 ui) const {
    if (Vec2::Distance(ui, JumpButtonUiCentre()) <= JumpButtonRadius * kButtonReach * _scale) return Owner::Jump;
    if (!_swipeStyle && Vec2::Distance(ui, DashButtonUiCentre()) <= DashButtonRadius * kButtonReach * _scale)
        return Owner::Dash;
    if (const Joystick* js = _joystick.get())
        if (Vec2::Distance(ui, JoystickUiCentre()) <= js->BackgroundRadius * kStickReach * _scale) return Owner::Stick;
    // Must stay last, since the swipe area takes the whole right half, including the ground under
    // the jump button.
    if (_swipeStyle && _swipe && ui.x >= _width * 0.5f) return Owner::Swipe;
    return Owner::None;
}

// A freed slot keeps its old id, so the owner has to be checked too. Otherwise a reused id could
// match a finger that has already lifted.
TouchControls::Finger* TouchControls::FindFinger(int id) {
    for (Finger& f : _fingers)
        if (f.owner != Owner::None && f.id == id) return &f;
    return nullptr;
}

void TouchControls::RouteTouches() {
    Engine& engine = GetEngine();
    for (const Touch& touch : engine.GetInput().Touches()) {
        const Vec2 ui = ScreenToUi(touch.position);
        Finger* finger = FindFinger(touch.id);
        switch (touch.phase) {
            case TouchPhase::Began: {
                if (finger) {
                    // A finger that went down again without lifting: the old touch ends.
                    Release(finger->owner, ui);
                    finger->owner = Owner::None;
                }
                const Owner owner = HitTest(ui);
                // A finger that lands on no control gets no slot, so its later moves and lift are
                // ignored even if it slides onto a button.
                if (owner == Owner::None) break;
                // The first free slot takes the finger. With all ten in use the touch is dropped
                // before Press, so no control is left held without a finger to release it.
                for (Finger& free : _fingers)
                    if (free.owner == Owner::None) {
                        free = {touch.id, owner};
                        Press(owner, ui);
                        break;
                    }
                break;
            }
            case TouchPhase::Moved:
                // No new hit test is made here, so a thumb may slide far outside the stick and
                // still steer it.
                if (finger) Drag(finger->owner, ui);
                break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
                if (finger) {
                    Release(finger->owner, ui);
                    finger->owner = Owner::None;
                }
                break;
        }
    }
}

void TouchControls::Press(Owner owner, Vec2 ui) {
    Joystick* js = _joystick.get();
    DashDirection* swipe = _swipe.get();
    switch (owner) {
        case Owner::Stick:
            if (js) js->OnPointerDown(LocalOf(js->GetTransform(), ui));
            break;
        case Owner::Jump:
            // The flag only colours the button, while the joystick call carries the press to the
            // game. Keys do not set the flag, so it shows fingers alone.
            _jumpHeld = true;
            if (js) js->SetButtonJump(true);
            break;
        case Owner::Dash:
            _dashHeld = true;
            if (js) js->SetButtonDash(true);
            break;
        case Owner::Swipe:
            if (swipe) swipe->OnPointerDown(LocalOf(swipe->GetTransform(), ui));
            break;
        case Owner::None: break;
    }
}

// Jump and dash ignore movement and stay held until the finger lifts, wherever it has gone.
void TouchControls::Drag(Owner owner, Vec2 ui) {
    if (owner == Owner::Stick) {
        if (Joystick* js = _joystick.get()) js->OnDrag(LocalOf(js->GetTransform(), ui));
    } else if (owner == Owner::Swipe) {
        if (DashDirection* swipe = _swipe.get()) swipe->OnDrag(LocalOf(swipe->GetTransform(), ui));
    }
}

void TouchControls::Release(Owner owner, Vec2 ui) {
    Joystick* js = _joystick.get();
    switch (owner) {
        case Owner::Stick:
            if (js) js->OnPointerUp();
            break;
        case Owner::Jump:
            _jumpHeld = false;
            if (js) js->SetButtonJump(false);
            break;
        case Owner::Dash:
            _dashHeld = false;
            if (js) js->SetButtonDash(false);
            break;
        case Owner::Swipe:
            if (DashDirection* swipe = _swipe.get()) swipe->OnPointerUp(LocalOf(swipe->GetTransform(), ui));
            break;
        case Owner::None: break;
    }
}

void TouchControls::FeedDevices() {
    Joystick* js = _joystick.get();
    Engine& engine = GetEngine();
    // On a start game scene keys and controllers leave the joystick alone, but touches have
    // already been routed.
    if (!js || js->isStartGameScene) return;
    const Input& input = engine.GetInput();

    // Keys and the d-pad give the eight directions; the stick its own angle.
    Vec2 v{(input.Held(Action::Right) ? 1.0f : 0.0f) - (input.Held(Action::Left) ? 1.0f : 0.0f),
           (input.Held(Action::Up) ? 1.0f : 0.0f) - (input.Held(Action::Down) ? 1.0f : 0.0f)};
    // Opposite keys cancel to zero, and then the analogue stick is read instead. Normalizing keeps
    // diagonals from being faster: right and up give about (0.71, 0.71), not (1, 1).
    v = v.SqrLength() > 0 ? v.Normalized() : input.Stick();
    // A closed gate counts as no direction, so a stick that a device was holding is let go below.
    if (!input.GateOpen()) v = {};
    bool fingerOnStick = false;
    for (const Finger& f : _fingers) fingerOnStick |= f.owner == Owner::Stick;
    // A finger on the stick outranks the devices, which would otherwise overwrite its vector every
    // frame.
    if (!fingerOnStick) {
        if (v.SqrLength() > 0) {
            const Vec2 knob = v * js->maxPosClamp;
            js->inputVector = {knob.x, knob.y, 0};
            js->IsTouching = true;
            _deviceStick = true;
        } else if (_deviceStick) {
            // Resets once, when the device lets go. Without _deviceStick this would run on every
            // idle frame and clear the vector whoever had set it.
            js->ResetInputVector();
            _deviceStick = false;
        }
    }
    // Only the changes are passed on, so an idle key does not cancel a button that a finger is
    // holding.
    if (input.Pressed(Action::Jump)) js->SetButtonJump(true);
    if (input.Released(Action::Jump)) js->SetButtonJump(false);
    if (input.Pressed(Action::Dash)) js->SetButtonDash(true);
    if (input.Released(Action::Dash)) js->SetButtonDash(false);
    if (input.Pressed(Action::Reset)) js->SetButtonReset(true);
    if (input.Released(Action::Reset)) js->SetButtonReset(false);
}

// ---- drawing ----

void TouchControls::Redraw() {
    static constexpr int kIconPoints = 3;
    std::vector<Vec2>& ring = _ring;  // kept: drawing allocates nothing after the first frame
    if (_jumpRenderer) {
        Mesh& mesh = _jumpRenderer->mesh;
        // Cleared before the visibility test, so a hidden button is left with an empty mesh and
        // not last frame's shape.
        mesh.Clear();
        if (_visible) {
            // The icon's points are fractions of the radius, so it follows a change of
            // JumpButtonRadius. The output scale comes from the transform, not from here.
            const float r = JumpButtonRadius;
            MeshShapes::FillCircle(mesh, {0, 0}, r, _jumpHeld ? ButtonPressedColor : ButtonColor, kCircleSegments);
            CircleRing(ring, {0, 0}, r);
            MeshShapes::Outline(mesh, ring, kRimWidth, true, ButtonRimColor);
            // An upward chevron over a short bar: "jump".
            const Vec2 chevron[kIconPoints] = {{-r * 0.42f, -r * 0.02f}, {0, r * 0.42f}, {r * 0.42f, -r * 0.02f}};
            MeshShapes::Outline(mesh, chevron, kIconPoints, r * 0.16f, false, IconColor);
            MeshShapes::FillRoundedRect(mesh, {{-r * 0.34f, -r * 0.42f}, {r * 0.34f, -r * 0.28f}}, r * 0.07f, IconColor);
        }
    }
    if (_dashRenderer) {
        Mesh& mesh = _dashRenderer->mesh;
        mesh.Clear();
        if (_visible && !_swipeStyle) {
            const float r = DashButtonRadius;
            MeshShapes::FillCircle(mesh, {0, 0}, r, _dashHeld ? ButtonPressedColor : ButtonColor, kCircleSegments);
            CircleRing(ring, {0, 0}, r);
            MeshShapes::Outline(mesh, ring, kRimWidth, true, ButtonRimColor);
            // A lightning bolt: "dash".
            const Vec2 bolt[6] = {{r * 0.12f, r * 0.55f},   {-r * 0.32f, -r * 0.04f}, {-r * 0.02f, -r * 0.04f},
                                  {-r * 0.14f, -r * 0.55f}, {r * 0.32f, r * 0.06f},   {r * 0.02f, r * 0.06f}};
            // The six points run in order round the bolt, down its left side and back up its
            // right.
            MeshShapes::FillPolygon(mesh, bolt, 6, IconColor);
        }
    }
}

// ---- registration ----

namespace {

// Runs during static initialisation. The returned true only gives the lambda a value with which to
// initialise the constant.
const bool kTouchControlsRegistration = [] {
    ComponentType<TouchControls>("TouchControls")
        .Field("JoystickCentre", &TouchControls::JoystickCentre)
        .Field("JumpButtonCentre", &TouchControls::JumpButtonCentre)
        .Field("JumpButtonRadius", &TouchControls::JumpButtonRadius)
        .Field("DashButtonCentre", &TouchControls::DashButtonCentre)
        .Field("DashButtonRadius", &TouchControls::DashButtonRadius)
        .Field("ReferenceHeight", &TouchControls::ReferenceHeight)
        .Field("ButtonColor", &TouchControls::ButtonColor)
        .Field("ButtonPressedColor", &TouchControls::ButtonPressedColor)
        .Field("ButtonRimColor", &TouchControls::ButtonRimColor)
        .Field("IconColor", &TouchControls::IconColor);
    return true;
}();

}  // namespace

}  // namespace sq
