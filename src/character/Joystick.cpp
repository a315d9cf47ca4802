/*
 * Gathers steering and button presses into public fields that gameplay polls. The finger, the move
 * buttons and the demo all write the same inputVector, so the last writer wins, and
 * GetInputDirection turns it into a unit direction or zero while the input gate is closed. In the
 * start scene two endless sequences take the finger's place and nothing is drawn; elsewhere the
 * mesh is rebuilt after every frame from the current knob offset.
 */
#include "character/Joystick.h"

#include <cmath>
#include <vector>

#include "character/ControlsDrawing.h"
#include "character/DashDirection.h"
#include "core/ISoundPlayer.h"
#include "core/StringHelper.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MeshShapes.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

using controls::CircleRing;
using controls::kCircleSegments;
using controls::kRimWidth;

namespace {

constexpr const char* kControlsPrefab = "TouchControls";
// The knob travels up to the background's width divided by this.
constexpr float kClampDivisor = 2.5f;
// The attract demo: first move after this long, then a new direction and a
// jump roll at these intervals.
constexpr float kDemoStartDelay = 0.5f;      // seconds
constexpr float kDemoMoveInterval = 0.8f;    // seconds
constexpr float kDemoJumpInterval = 0.5f;    // seconds
constexpr int kDemoJumpChance = 3;           // a roll of 0..9 at or below this jumps
constexpr int kDemoDashChance = 5;           // and a second roll at or below this dashes too


}  // namespace

Joystick* Joystick::FindOrCreate(Scene& scene) {
    if (Joystick* found = scene.FindFirst<Joystick>(true)) return found;
    // A failed instantiation returns null without a log entry here, so callers must be ready for a
    // null joystick.
    if (!scene.GetEngine().Instantiate(kControlsPrefab, {0, 0, 0})) return nullptr;
    Joystick* added = scene.FindFirst<Joystick>(true);
    if (!added) Log::Error(std::string("the prefab ") + kControlsPrefab + " has no Joystick; the player cannot be steered");
    return added;
}

// ---- engine calls ----

void Joystick::OnCreate() {
    _renderer = GetComponent<MeshRenderer>();

    if (GetScene().Name() == StringHelper::StartSceneName) {
        // The demo branch returns before the swipe subscription, and IsTouching is set once
        // because no finger will raise it.
        isStartGameScene = true;
        IsTouching = true;
        StartSequence(*this, RandomMovement(), "demoMove");
        StartSequence(*this, RandomJump(), "demoJump");
        return;
    }
    // Derived from the radius so that a resized background moves the limit too: 100 gives 200 /
    // 2.5 = 80.
    maxPosClamp = 2.0f * BackgroundRadius / kClampDivisor;
    if (DashDirection* swipe = SwipeArea()) _doneDashToken = swipe->DoneDash.Subscribe([this] { OnDoneDash(); });
}

// Prefers a swipe area under the same parent and only then searches the whole scene. Only a hit is
// cached: after a miss, or once the cached area has been destroyed, the next call searches again.
DashDirection* Joystick::SwipeArea() const {
    if (!_dashDirection) {
        if (Object* parent = GetObject().Parent()) _dashDirection = parent->GetComponentInChildren<DashDirection>(true);
        if (!_dashDirection) _dashDirection = GetScene().FindFirst<DashDirection>(true);
    }
    return _dashDirection.get();
}

void Joystick::OnDestroy() {
    // Reads the cached pointer instead of calling SwipeArea(), which could start a new search
    // during teardown.
    if (DashDirection* swipe = _dashDirection.get()) swipe->DoneDash.Unsubscribe(_doneDashToken);
}

void Joystick::OnAfterFrame() { Redraw(); }

// ---- pointer handlers ----

bool Joystick::Gated() const { return !GetScene().GetEngine().GetInput().GateOpen(); }

void Joystick::OnPointerDown(Vec2 localPoint) {
    if (Gated()) return;
    IsTouching = true;
    _fingerDown = true;
    // The press counts as the first drag, so the knob jumps to the finger at once. _fingerDown
    // must be set before this call or OnDrag would ignore it.
    OnDrag(localPoint);
}

void Joystick::OnDrag(Vec2 localPoint) {
    // A drag that began behind a closed gate (its press was ignored) never steers.
    if (isStartGameScene || !_fingerDown || Gated()) return;
    Vec2 v = localPoint;
    // Only the length is limited, not the direction: with a limit of 80, (60, 80) has length 100
    // and becomes (48, 64).
    if (v.Length() > maxPosClamp) v = v.Normalized() * maxPosClamp;
    inputVector = {v.x, v.y, 0};
}

void Joystick::OnPointerUp() {
    // Lifting always counts, even behind a closed gate: a stick must never
    // stay pushed after the finger has gone.
    inputVector = {};
    IsTouching = false;
    _fingerDown = false;
}

Vec3 Joystick::GetInputDirection() const {
    if (Gated()) return {};
    // Drops the knob's distance: (48, 64) and (3, 4) both give (0.6, 0.8), so a slight push steers
    // as fully as a wide one.
    return Vec3{inputVector.x, inputVector.y, 0}.Normalized();
}

// ---- buttons ----

void Joystick::SetButtonJump(bool isPress) {
    if (!canClickJump) return;
    if (isPress && Gated()) return;
    // Any accepted call closes this latch, and nothing in this class opens it; later calls do
    // nothing until canClickJump is set from outside.
    canClickJump = false;
    // Raised before the flag below changes, so a listener that reads buttonJumpIsPress sees its
    // previous value.
    ButtonJumpClick.Raise();
    buttonJumpIsPress = isPress;
    // The music manager plays nothing in the start scene itself.
    if (isPress && !jumpSound.empty())
        if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>()) sounds->PlaySound(jumpSound, 1.0f);
}

void Joystick::SetButtonDash(bool isPress) {
    // Only presses are gated. A release passes even behind a closed gate, so the flag cannot stay
    // set after the button is let go.
    if (isPress && Gated()) return;
    buttonDashIsPress = isPress;
}

void Joystick::SetButtonReset(bool isPress) {
    if (isPress && Gated()) return;
    buttonResetIsPress = isPress;
}

void Joystick::SetInputVector(bool isRight) {
    if (!canUseButtonMove) return;
    IsTouching = true;
    // Length 1 here steers just like a knob offset of 80, since GetInputDirection normalises both.
    // The gate is not tested here because that method does it on reading.
    inputVector = isRight ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
}

void Joystick::SetInputVectorTopDown(bool isTop) {
    if (!canUseButtonMove) return;
    IsTouching = true;
    inputVector = isTop ? Vec3{0, 1, 0} : Vec3{0, -1, 0};
}

// Leaves _fingerDown alone, so a finger still on the stick steers again with its next drag.
void Joystick::ResetInputVector() {
    IsTouching = false;
    inputVector = {};
}

// Affects drawing only: the pointer and button handlers keep working while the stick is hidden.
void Joystick::HideAllImage() {
    if (!isStartGameScene) _hidden = true;
}

void Joystick::ShowAllImage() { _hidden = false; }

// ---- the attract demo ----

Sequence Joystick::RandomMovement() {
    co_await Wait(kDemoStartDelay);
    while (true) {
        Random& random = GetEngine().GetRandom();
        int k = random.Range(1, 4);
        // Never "up" twice in a row.
        while (k == 3 && lastRandomDir == 3) k = random.Range(1, 4);
        randomDir = k;
        lastRandomDir = k;
        // 1 is left, 2 right and 3 up. The vector stays until the next roll, so the demo keeps
        // moving between rolls.
        inputVector = k == 1 ? Vec3{-1, 0, 0} : (k == 2 ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
        co_await Wait(kDemoMoveInterval);
    }
}

Sequence Joystick::RandomJump() {
    co_await Wait(kDemoStartDelay);
    while (true) {
        Random& random = GetEngine().GetRandom();
        // Rolls 0 to 3 pass, so 40% of the rounds try a jump; 6 rolls in 10 of those add a dash,
        // 24% of all rounds.
        if (random.Range(0, 10) <= kDemoJumpChance) {
            SetButtonJump(true);
            // Sets the flag directly, so the demo's dash does not depend on the input gate as
            // SetButtonDash(true) does.
            if (random.Range(0, 10) <= kDemoDashChance) buttonDashIsPress = true;
        }
        co_await Wait(kDemoJumpInterval);
    }
}

// ---- drawing ----

void Joystick::Redraw() {
    if (!_renderer) return;
    Mesh& mesh = _renderer->mesh;
    // Cleared before the hidden test, so that hiding the stick also removes the shape of the
    // previous frame.
    mesh.Clear();
    if (_hidden || isStartGameScene) return;
    MeshShapes::FillCircle(mesh, {0, 0}, BackgroundRadius, BackgroundColor, kCircleSegments);
    CircleRing(_ring, {0, 0}, BackgroundRadius);
    MeshShapes::Outline(mesh, _ring, kRimWidth, true, RimColor);
    // Direction ticks on the rim, so the stick reads as a stick at rest.
    const float tick = BackgroundRadius * 0.12f;
    for (int i = 0; i < 4; ++i) {
        // Quarter turns put the ticks at right, top, left and bottom. With radius 100 a tick is 12
        // long, its tip at 92.8 and its base at 80.8 from the centre, just inside the rim.
        const float a = kPi * 0.5f * static_cast<float>(i);
        const Vec2 d{std::cos(a), std::sin(a)};
        const Vec2 side = Vec2::Perpendicular(d);
        const Vec2 tip = d * (BackgroundRadius - tick * 0.6f);
        const Vec2 tri[3] = {tip, tip - d * tick + side * tick, tip - d * tick - side * tick};
        MeshShapes::FillPolygon(mesh, tri, 3, RimColor);
    }
    const Vec2 knob{inputVector.x, inputVector.y};
    // The shadow, 3 units lower, goes in before the knob and the highlight after it, so that each
    // later circle covers the one before.
    MeshShapes::FillCircle(mesh, knob + Vec2{0, -3}, KnobRadius, Color(0, 0, 0, 0.18f), kCircleSegments);
    MeshShapes::FillCircle(mesh, knob, KnobRadius, KnobColor, kCircleSegments);
    MeshShapes::FillCircle(mesh, knob + Vec2{-KnobRadius * 0.25f, KnobRadius * 0.3f}, KnobRadius * 0.35f,
                           Color(1, 1, 1, 0.25f), kCircleSegments / 2);
}

// ---- registration ----

namespace {

// Registers just the designer fields; maxPosClamp is left out because OnCreate works it out from
// BackgroundRadius.
const bool kJoystickRegistration = [] {
    ComponentType<Joystick>("Joystick")
        .Field("BackgroundRadius", &Joystick::BackgroundRadius)
        .Field("KnobRadius", &Joystick::KnobRadius)
        .Field("BackgroundColor", &Joystick::BackgroundColor)
        .Field("RimColor", &Joystick::RimColor)
        .Field("KnobColor", &Joystick::KnobColor)
        .Field("jumpSound", &Joystick::jumpSound);
    return true;
}();

}  // namespace

}  // namespace sq
