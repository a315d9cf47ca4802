#pragma once
// The player's reform pulse, fired with the reset button: a circle that
// grows from the blob and reforms every deformable platform it touches
// (without throwing the blob), then cools down. Lives on a child of the player.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

namespace sq {

class CircleCollider;
class MeshRenderer;

class ReformPulseBehaviour : public Component {
public:
    // ---- designer fields ----
    bool CanReformPulse = false;     // the pulse is available in this level
    float MaxRadius = 0;             // units: final radius of the circle
    float PulseTime = 0;             // seconds the circle grows
    float PulseCooldownTime = 2;     // seconds before the next pulse
    bool KillPlayer = false;         // the pulse kills the blob
    std::string PulseSound;
    Color _essenceColor{0.55f, 0.95f, 0.85f, 1};  // the pulse's colour
    std::string pulseSound = "sfx/reform";         // played on each pulse

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    bool IsReformPulseValid() const;
    void Pulse();
    float CooldownLeft() const { return _cooldownTimer; }
    bool Pulsing() const { return _pulsing; }

private:
    Sequence StartPulse();
    Sequence CooldownTimer();
    void SetColor(Color c);
    void BuildDisc();

    CircleCollider* _circleCollider = nullptr;
    MeshRenderer* _sprite = nullptr;
    float _cooldownTimer = 0;
    bool _pulsing = false;
    Weak<Object> _player;
};

}  // namespace sq
