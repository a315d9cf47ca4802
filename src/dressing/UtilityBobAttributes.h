#pragma once
// The general bobbing decoration: it may drift (along x and y, or along one
// direction), pulse its scale and sway its angle, each a bob wave on the
// component's own life time.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Renderer;

enum class BobDirectionPreset : int { LEFT = 0, RIGHT = 1, DOWN = 2, UP = 3, MANUAL = 4 };

class UtilityBobAttributes : public Component {
public:
    // ---- designer fields ----
    bool BobPosition = false;
    bool BobLocalPosition = false;   // in the parent's space instead of around the start position
    bool BobDirection = false;       // along DirectionBob instead of x and y separately
    BobDirectionPreset ChosenDirectionPreset = BobDirectionPreset::MANUAL;
    Vec3 DirectionBob{0, 1, 0};
    Vec2 DirectionBobLength{-5, 5};  // units along the direction
    float DirectionBobDuration = 2;  // seconds
    Vec2 XFromTo{}, YFromTo{};       // units
    float XDuration = 2, YDuration = 2;
    bool BobScale = false;
    bool BobScaleAxisIndependently = false;
    Vec2 ScaleBobRange{0, 0.05f};    // added to the start scale
    float ScaleBobDuration = 2, ScaleBobDurationX = 2, ScaleBobDurationY = 2;
    bool BobAngle = false;
    bool BobGlobalAngle = false;
    float AngleAmount = 10, AngleTime = 10;  // degrees, seconds
    bool isRandomRotate = true;      // AngleAmount and AngleTime drawn when created
    bool isRandomPos = false;        // the horizontal swing drawn when created
    bool _randomiseOffset = true;
    float Offset = 0, ScaleOffset = 0;  // phases, in periods
    bool UnParentOnStart = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;

    // ---- operations ----
    void LoadNewAttributes(Vec2 scaleBobRange, float xDuration, float yDuration);
    // Turns the sway on from the rotation it has now, without a jump.
    void StartBobWaveAngle();
    float LifeTime() const { return lifeTime; }

private:
    float Sway(float phase) const;

    Vec3 OffsetPostion{};
    Vec3 _startScale{1, 1, 1};
    float _startAngle = 0;
    float lifeTime = 0;
};

}  // namespace sq
