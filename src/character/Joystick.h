#pragma once
// The one control model the gameplay reads: a direction (the virtual stick)
// and the jump, dash and reset button flags. The on-screen controls, the
// keyboard and game controllers all feed it (see TouchControls), so
// CharacterInput never knows which device is in use.
//
// Local space is the stick background's: reference pixels of a 720-high
// screen, origin at the background's centre, y up.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Sequence.h"

namespace sq {

class DashDirection;
class MeshRenderer;

class Joystick : public Component {
public:
    // ---- designer fields ----
    float BackgroundRadius = 100;  // reference pixels; the knob travels up to 2 x this / 2.5
    float KnobRadius = 44;         // reference pixels
    Color BackgroundColor{1, 1, 1, 0.16f};
    Color RimColor{1, 1, 1, 0.42f};
    Color KnobColor{1, 1, 1, 0.62f};
    std::string jumpSound;  // clip played on a jump press (not in the start scene)

    // ---- run-time state ----
    Vec3 inputVector{};     // knob offset in local units, z = 0
    bool IsTouching = false;
    float maxPosClamp = 80;  // local units: background width / 2.5
    bool canClickJump = true;
    bool canUseButtonMove = true;
    bool buttonJumpIsPress = false;
    bool buttonResetIsPress = false;
    bool buttonDashIsPress = false;
    Event<> ButtonJumpClick;
    // The attract demo of the start scene.
    int randomDir = 0;
    int lastRandomDir = 0;
    bool isStartGameScene = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnDestroy() override;
    void OnAfterFrame() override;

    // ---- the stick's pointer handlers (local points) ----
    void OnPointerDown(Vec2 localPoint);
    void OnDrag(Vec2 localPoint);
    void OnPointerUp();

    // ---- operations ----
    // Unit direction of the knob, or zero; zero while the input gate is
    // closed, so a held stick moves nothing behind a panel or a transition.
    Vec3 GetInputDirection() const;
    void SetButtonJump(bool isPress);
    void SetButtonDash(bool isPress);
    void SetButtonReset(bool isPress);
    // Move buttons: right/left and up/down.
    void SetInputVector(bool isRight);
    void SetInputVectorTopDown(bool isTop);
    void ResetMoveButton() { canUseButtonMove = true; }
    void ResetInputVector();
    void OnDoneDash() { SetButtonDash(true); }
    void HideAllImage();
    void ShowAllImage();
    // The swipe area of the same controls (looked up on first use).
    DashDirection* SwipeArea() const;

    // The scene's joystick; when the scene has none, the on-screen controls
    // prefab is added so that every level can be played.
    static Joystick* FindOrCreate(Scene& scene);

private:
    bool Gated() const;
    void Redraw();
    Sequence RandomMovement();
    Sequence RandomJump();

    MeshRenderer* _renderer = nullptr;
    mutable Weak<DashDirection> _dashDirection;
    std::vector<Vec2> _ring;
    uint64_t _doneDashToken = 0;
    bool _hidden = false;
    // A finger came down on the stick through an open gate and has not
    // lifted: only its drags steer.
    bool _fingerDown = false;
};

}  // namespace sq
