#pragma once
// Fades the object's sprite from a start colour to an end colour: each frame
// the colour covers `Speed` of what is left, so it slows as it arrives, and
// the fade is done on the frame the colour reaches the end exactly. Scenes
// bind its operations to their events; a key can start it and hide the HUD
// (for trailers and screenshots).
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class SpriteRenderer;

class FadeInUtility : public Component {
public:
    // ---- designer fields ----
    float Speed = 0;  // fraction of the remaining distance per frame
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    bool SelfStarting = false;  // fade from StartColor as soon as it is created
    std::string PressToFade;    // a key name ("F8"); empty: none

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // A speed other than -1 replaces Speed; then fades.
    void StartFade(float speedChange);
    // Now, or after 2.25 s.
    void StartFade(bool delay);
    void Setup(float speed, Color startColor, Color endColor);
    void Setup(bool swapStartEndColors);
    // Stops and puts StartColor back.
    void ResetFade();
    // Cancels a delayed start and stops fading.
    void StopRoutine();
    // Sets only the alpha.
    void AlphaToLimit(float limit);
    bool IsFaded() const;
    bool IsDone() const { return _isDone; }
    bool IsFading() const { return _canFade; }

    static constexpr double kDelayedStart = 2.25;  // seconds

private:
    Sequence DelayedStart();
    void Begin();

    SpriteRenderer* _sprite = nullptr;
    bool _isDone = false;
    bool _canFade = false;
    bool _keyWasHeld = false;
};

}  // namespace sq
