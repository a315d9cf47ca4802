/*
 * Moves the sprite's colour toward EndColor by a fraction per frame. Begin arms the fade, whether
 * called at creation, by key, directly or after the delay; OnFrame then does the blending and
 * clears the flag on arrival. StartColor is applied only at creation with SelfStarting and by
 * ResetFade, so other starts continue from the colour shown.
 */
#include "presentation/FadeInUtility.h"

#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/UiCanvas.h"
#include "presentation/UIManager.h"

namespace sq {

void FadeInUtility::OnCreate() {
    _sprite = GetComponent<SpriteRenderer>();
    if (SelfStarting) {
        if (_sprite) _sprite->color = StartColor;
        Begin();
    }
}

void FadeInUtility::OnFrame() {
    if (!PressToFade.empty()) {
        const bool held = GetEngine().GetInput().KeyHeld(PressToFade);
        // Only the change from up to down starts a fade, so holding the key does not restart it
        // each frame.
        if (held && !_keyWasHeld) {
            Begin();
            if (UIManager* hud = UIManager::Instance(GetScene()))
                if (UiCanvas* canvas = hud->GetComponent<UiCanvas>()) canvas->SetEnabled(false);
        }
        _keyWasHeld = held;
    }
    // Without a sprite, a begun fade keeps IsFading true and never becomes done.
    if (!_canFade || _isDone || !_sprite) return;
    // With Speed 0.5, an alpha going from 1 to 0 reads 0.5, 0.25, 0.125 and so on, and falls under
    // the 1/512 limit on the tenth frame.
    _sprite->color = Color::Lerp(_sprite->color, EndColor, Speed);
    // Ever smaller steps would never land on the end: close enough is there.
    constexpr float kArrived = 1.0f / 512;
    const Color& c = _sprite->color;
    if (std::fabs(c.r - EndColor.r) < kArrived && std::fabs(c.g - EndColor.g) < kArrived &&
        std::fabs(c.b - EndColor.b) < kArrived && std::fabs(c.a - EndColor.a) < kArrived) {
        _sprite->color = EndColor;
        _isDone = true;
        _canFade = false;
    }
}

void FadeInUtility::DumpState(StateDump& root) const {
    StateDump entry = root.Append("fades");
    entry.Set("object", GetObject().Name());
    entry.Set("fading", _canFade);
    entry.Set("done", _isDone);
}

void FadeInUtility::StartFade(float speedChange) {
    if (speedChange != -1) Speed = speedChange;
    Begin();
}

void FadeInUtility::StartFade(bool delay) {
    // The sequence name must match the one StopRoutine uses, or the wait could not be cancelled.
    if (delay) StartSequence(*this, DelayedStart(), "delayedStart");
    else Begin();
}

Sequence FadeInUtility::DelayedStart() {
    co_await Wait(kDelayedStart);
    Begin();
}

void FadeInUtility::Setup(float speed, Color startColor, Color endColor) {
    Speed = speed;
    StartColor = startColor;
    EndColor = endColor;
}

void FadeInUtility::Setup(bool swapStartEndColors) {
    if (swapStartEndColors) std::swap(StartColor, EndColor);
}

void FadeInUtility::ResetFade() {
    StopRoutine();
    _isDone = false;
    if (_sprite) _sprite->color = StartColor;
}

void FadeInUtility::StopRoutine() {
    StopSequence(*this, "delayedStart");
    _canFade = false;
}

void FadeInUtility::AlphaToLimit(float limit) {
    if (_sprite) _sprite->color.a = limit;
}

// The exact comparison works after a fade to alpha 0 because OnFrame finally assigns EndColor
// itself.
bool FadeInUtility::IsFaded() const { return _sprite && _sprite->color.a == 0; }

void FadeInUtility::Begin() {
    _isDone = false;
    _canFade = true;
}

namespace {

const bool kFadeInUtilityRegistration = [] {
    ComponentType<FadeInUtility>("FadeInUtility")
        .Field("Speed", &FadeInUtility::Speed)
        .Field("StartColor", &FadeInUtility::StartColor)
        .Field("EndColor", &FadeInUtility::EndColor)
        .Field("SelfStarting", &FadeInUtility::SelfStarting)
        .Field("PressToFade", &FadeInUtility::PressToFade);
    return true;
}();

}  // namespace
}  // namespace sq
