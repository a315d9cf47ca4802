// How the player looks and sounds: hiding and showing, the frame and
// sprite the animation shows, effects and the blob's own sounds.
#include "character/CharacterBehaviour.h"

#include <cmath>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "character/NoDashGlowControl.h"
#include "core/ISoundPlayer.h"
#include "core/UtilityFunctions.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

// Turns the physics and movement state into two names, _frame for the motion and _sprite for how
// the body rests on the ground, and switches the drawing, eyes, particles and renderers on or off.
// AnimationTransitions picks the frame in passes in which a later test overwrites an earlier one,
// so their order is their priority. SetGroundedSprite picks the sprite with two downward rays,
// while rising or falling sets it to "Rounded". Timed work, the landing sound's pause and the
// removal of effects, runs in sequences started on this component.
constexpr float kEffectLifetime = 2.0f;  // seconds before a spawned effect is removed
constexpr float kLandingDelay = 0.4f;    // seconds between two landing sounds
// Grounded sprite probes from the bottom corners.
constexpr float kGroundedSpriteProbe = 24.0f;  // units

}  // namespace

// ---- appearance ----

void CharacterBehaviour::Glow(bool turnOn) {
    // The search runs once, and its result is kept even when nothing was found, so a glow child
    // added later is not picked up.
    if (!_glowLookedUp) {
        _glow = GetComponentInChildren<NoDashGlowControl>(true);
        _glowLookedUp = true;
    }
    if (NoDashGlowControl* glow = _glow.get()) glow->Glow(turnOn);
}

// Touches only the drawing, so physics and input carry on. Hidden is set even when there is no
// drawing, and Show undoes each change made here.
void CharacterBehaviour::Hide() {
    if (_drawCharacter) {
        _drawCharacter->SetPlayerColor(Color::Clear());
        _drawCharacter->SetEyeScale({0, 0, 0});
        _drawCharacter->CanAnimateEyes = false;
    }
    Hidden = true;
}

void CharacterBehaviour::Show() {
    if (_drawCharacter) {
        _drawCharacter->ResetColor();
        _drawCharacter->SetEyeScale({1, 1, 1});
        _drawCharacter->CanAnimateEyes = true;
    }
    Hidden = false;
}

void CharacterBehaviour::SetMovementPfxActive(bool active) {
    if (Object* walking = WalkingParticleSystem.get()) walking->SetActive(active);
}

void CharacterBehaviour::StopBlurEffect() {
    // The motion-blur trail is looked up by name: the prefab's first child
    // is an eye.
    if (Transform* blur = GetTransform().Find("MotionBlur")) blur->GetObject().SetActive(false);
}

void CharacterBehaviour::HorizontalImpactSound() { PlaySound(hitWallSound); }

void CharacterBehaviour::PlaySound(const std::string& clip, float volume) {
    // Effects play through the music manager; a scene without one is silent.
    if (clip.empty()) return;
    if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>()) sounds->PlaySound(clip, volume);
}

// Independent of Hide and Show: Hidden, the colour and the eyes stay as they are.
void CharacterBehaviour::SetBodyVisible(bool visible) {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(visible);
    if (auto* outline = GetComponent<LineRenderer>()) outline->SetEnabled(visible);
}

void CharacterBehaviour::SetGroundedSprite() {
    if (!_drawCharacter || !_physics) return;
    const auto& vertices = _drawCharacter->Vertices();
    const int right = _drawCharacter->Ring().BottomRight();
    // Both corners are read by index below, so a vertex list too short to hold the right one ends
    // the call first.
    if (static_cast<int>(vertices.size()) <= right) return;
    const Vec2 origin = GetTransform().Position().xy();
    Physics& physics = GetEngine().GetPhysics();
    const RayHit left = UtilityFunctions::Raycast(physics, origin + vertices[0].xy(), {0, -1}, _raycastArray,
                                                  kGroundedSpriteProbe, _platformLayerMask);
    const RayHit rightHit = UtilityFunctions::Raycast(physics, origin + vertices[static_cast<size_t>(right)].xy(),
                                                      {0, -1}, _raycastArray, kGroundedSpriteProbe, _platformLayerMask);
    // The name gives the side without ground: at a ledge on the right, only the left ray hits and
    // the sprite is "GroundedRight". With no hit at all, the previous sprite stays.
    if (left && rightHit) _sprite = "GroundedCurved";
    else if (left) _sprite = "GroundedRight";
    else if (rightHit) _sprite = "GroundedLeft";
}

void CharacterBehaviour::AnimationTransitions() {
    if (!_physics) return;
    if (num2 != 0) _frame = num2 > 0 ? "WalkingRight" : "WalkingLeft";
    SetGroundedSprite();
    const Vec3 v = _physics->Velocity;
    // Only a change in vertical speed gets in here: going from -5 to 0 while grounded is a
    // landing, whereas standing still, 0 to 0, is not.
    if (v.y != _physics->LastVelocity.y) {
        if (v.y > 0) {
            _frame = num2 > 0 ? "JumpRight" : (num2 < 0 ? "JumpLeft" : "Jump");
            _sprite = "Rounded";
        } else if (v.y < 0) {
            _frame = num2 > 0 ? "FallingRight" : (num2 < 0 ? "FallingLeft" : "Fall");
            _sprite = "Rounded";
        } else if (_physics->Grounded) {
            _frame = "Landing";
            SetGroundedSprite();
            // A touchdown during the pause still shows "Landing" but makes no sound.
            if (!_isDead && !isLandingDelay) {
                StartSequence(*this, LandingDelay(), "landingDelay");
                PlaySound(landingSound);
            }
        }
    }
    const std::string_view frame = _frame;
    // Rounding treats speeds below 0.5 as standing still: 0.4 gives 0, 0.5 gives 1. The landing
    // and squash frames are exempt, or "Idle" would replace them as soon as the blob stopped.
    if (std::lround(v.Length()) == 0 && frame != "Landing" && frame != "VerticalSquash" &&
        frame != "HorizontalSquash") {
        _frame = "Idle";
        SetGroundedSprite();
    }
    if (CurrentMovementState() == MOVEMENTSTATE::DASHING) {
        // Vertical speed decides first, so a dash of (3, -2) shows "DashDown".
        if (DashVelocity.y != 0) _frame = DashVelocity.y > 0 ? "DashUp" : "DashDown";
        else _frame = DashVelocity.x > 0 ? "DashRight" : "DashLeft";
    }
}

Sequence CharacterBehaviour::LandingDelay() {
    isLandingDelay = true;
    co_await Wait(kLandingDelay);
    isLandingDelay = false;
}

void CharacterBehaviour::RemoveEffectLater(Object* effect) {
    StartSequence(*this, DestroyAfter(effect, kEffectLifetime));
}

// The weak handle is taken by value so that it lives in the sequence across the wait. If the
// effect is already gone by then, get() gives null and nothing is destroyed twice.
Sequence CharacterBehaviour::DestroyAfter(Weak<Object> object, float seconds) {
    co_await Wait(seconds);
    if (Object* o = object.get()) o->GetScene().Destroy(o);
}

}  // namespace sq
