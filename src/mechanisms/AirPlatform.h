#pragma once
// An air vent: a rectangular area that blows one way. While it is on, a
// stream of particles flows across it and the player inside is pushed along
// the blow direction by the player's collision dispatch, which reads the
// settings here; the vent may also take gravity away from the player inside.
// Level switches turn it on and off by message ("TurnOn", "TurnOff",
// "TurnOnOff"). Placed as a rectangle (scale = size) on the "Trigger" layer.
#include <string>

#include "core/IMessageReceiver.h"
#include "core/IResetable.h"
#include "mechanisms/Platform.h"
#include "platform/Math.h"

namespace sq {

class MeshRenderer;
class ParticleSystem;

class AirPlatform : public Platform, public IResetable, public IMessageReceiver {
public:
    // ---- designer fields ----
    bool _startOn = false;               // switched on at the first frame
    Vec2 BlowDirection{0, 1};            // one component 0: a horizontal or a vertical vent
    Vec2 AccelerationStepRange{20, 40};  // units/s added per physics step, by the blob's width (min, max)
    float MaxSpeedInArea = 600;          // units/s: the most speed the push gives
    bool TurnOffGravityInsideArea = false;
    std::string ParticleStream;       // kept for levels; the stream is drawn by the vent itself
    float ParticleSpeedModifier = 8;  // the stream's speed = the max push x this
    Color StreamColor{0.86f, 0.97f, 1, 0.8f};

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void TurnOn();
    void TurnOff();
    void TurnOnOff();
    bool ReceiveMessage(std::string_view message) override;
    void Reset() override;

    bool Horizontal() const { return BlowDirection.y == 0 && BlowDirection.x != 0; }
    bool Vertical() const { return BlowDirection.y != 0; }
    float ParticleSpeed() const { return _particleSpeed; }
    float ParticleLifetime() const { return _particleLifetime; }
    const ParticleSystem* Stream() const { return _partSys; }

private:
    void SpawnStream();
    void RemoveStream();
    void BuildLook();
    void BuildMouth(float width, float height);
    void ShowArea(bool on);

    bool _isOn = false;
    ParticleSystem* _partSys = nullptr;
    Object* _stream = nullptr;
    MeshRenderer* _area = nullptr;
    float _particleSpeed = 0;
    float _particleLifetime = 0;
};

}  // namespace sq
