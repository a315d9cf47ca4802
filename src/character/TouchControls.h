#pragma once
// The on-screen controls and the desktop and console controls, feeding one
// Joystick: the stick bottom-left, the jump button bottom-right, and either
// the swipe area (the right half of the screen) or a dash button beside the
// jump button, by the "Input Style" preference. Every finger (the mouse is
// one) belongs to the control it landed on until it lifts.
//
// The keyboard and game controllers drive the same stick and buttons; the
// on-screen controls hide while one of them is in use and come back at the
// first touch.
//
// Layout is in reference pixels of a 720-high screen, scaled to the output
// height and anchored to the screen corners, so it fits any window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class DashDirection;
class Joystick;
class MeshRenderer;

class TouchControls : public Component {
public:
    // ---- designer fields (reference pixels) ----
    Vec2 JoystickCentre{190, 180};      // from the bottom-left corner
    Vec2 JumpButtonCentre{150, 150};    // from the bottom-right corner, measured leftward
    float JumpButtonRadius = 78;
    Vec2 DashButtonCentre{330, 110};    // from the bottom-right corner, measured leftward
    float DashButtonRadius = 60;
    float ReferenceHeight = 720;        // pixels the layout is drawn for
    Color ButtonColor{1, 1, 1, 0.16f};
    Color ButtonPressedColor{1, 1, 1, 0.34f};
    Color ButtonRimColor{1, 1, 1, 0.42f};
    Color IconColor{1, 1, 1, 0.78f};

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    // "controls": where each control sits on the screen, in output pixels
    // from the top-left corner (tests and scripts aim their touches there).
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // Reads this frame's touches and devices into the joystick (once per
    // frame; the player calls it before its own update so input is never a
    // frame late).
    void Poll();
    bool ControlsVisible() const { return _visible; }
    bool SwipeStyle() const { return _swipeStyle; }
    // Shows the swipe-dash layout (true) or the dash button; a later change
    // of the "Input Style" preference chooses again.
    void ShowStyle(bool swipe);
    Joystick* GetJoystick() const { return _joystick.get(); }
    DashDirection* GetSwipeArea() const { return _swipe.get(); }
    float UiScale() const { return _scale; }
    // Screen pixels (y down) to UI units (y up) at the current output size.
    Vec2 ScreenToUi(Vec2 screen) const;
    // Where each control sits, in UI units (tests and scripts aim at them).
    Vec2 JoystickUiCentre() const;
    Vec2 JumpButtonUiCentre() const;
    Vec2 DashButtonUiCentre() const;

private:
    enum class Owner { None, Stick, Jump, Dash, Swipe };
    struct Finger {
        int id = -1;
        Owner owner = Owner::None;
    };

    void Layout();
    void RouteTouches();
    void FeedDevices();
    Owner HitTest(Vec2 ui) const;
    void Press(Owner owner, Vec2 ui);
    void Drag(Owner owner, Vec2 ui);
    void Release(Owner owner, Vec2 ui);
    Finger* FindFinger(int id);
    void Redraw();

    Weak<Joystick> _joystick;
    Weak<DashDirection> _swipe;
    MeshRenderer* _jumpRenderer = nullptr;
    MeshRenderer* _dashRenderer = nullptr;
    std::array<Finger, 10> _fingers{};
    uint64_t _polledFrame = UINT64_MAX;
    float _scale = 1;
    float _width = 1280, _height = 720;
    bool _visible = true;
    bool _swipeStyle = true;
    int _styleSeen = -1;  // the "Input Style" the layout last followed
    bool _jumpHeld = false;
    bool _dashHeld = false;
    bool _deviceStick = false;  // the keyboard or a controller is steering the stick
    std::vector<Vec2> _ring;
};

}  // namespace sq
