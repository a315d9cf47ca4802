/*
 * Saves the start pose and draws the random settings at creation, then lays waves over that pose
 * every frame. Position, scale and angle have separate switches but share one clock, lifeTime.
 * Since each result is built from saved values and not from the current ones, the motion does not
 * drift. OnCreate must therefore have run before the first OnFrame.
 */
#include "dressing/UtilityBobAttributes.h"

#include <cmath>

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/Registry.h"

namespace sq {

namespace {
// StartBobWaveAngle looks for its phase in steps of this many periods.
constexpr float kPhaseStep = 0.01f;
constexpr float kSameAngle = 0.5f;  // degrees
}  // namespace

void UtilityBobAttributes::OnCreate() {
    GetObject().SetCosmetic(true);
    Transform& t = GetTransform();
    // The direction is read from the way the object faces now, so turning it later does not turn
    // the bob. MANUAL keeps the DirectionBob set in the fields.
    switch (ChosenDirectionPreset) {
        case BobDirectionPreset::LEFT: DirectionBob = -t.Right(); break;
        case BobDirectionPreset::RIGHT: DirectionBob = t.Right(); break;
        case BobDirectionPreset::DOWN: DirectionBob = -t.Up(); break;
        case BobDirectionPreset::UP: DirectionBob = t.Up(); break;
        case BobDirectionPreset::MANUAL: break;
    }
    // One generator serves all the draws below, so adding, removing or reordering one changes the
    // values that later ones receive.
    Random random = DressingRandom(GetObject(), 5);
    if (isRandomRotate) {
        AngleAmount = static_cast<float>(random.Range(7, 18));
        AngleTime = static_cast<float>(random.Range(7, 18));
    }
    if (isRandomPos) {
        const int d = random.Range(0, 10);
        // Only the far end of the swing is drawn, leaving XFromTo.x as set. A d below 6 sends it
        // to the negative side, otherwise to the positive.
        XFromTo.y = static_cast<float>(d < 6 ? random.Range(-2000, -999) : random.Range(1000, 2001));
        XDuration = static_cast<float>(random.Range(30, 50));
    }
    // The position is saved in world space but scale and angle in local space, before the object
    // may leave its parent.
    OffsetPostion = t.Position();
    _startScale = t.LocalScale();
    _startAngle = t.LocalRotation();
    // Replaces any phases set in the fields, so that objects with equal settings do not move in
    // step.
    if (_randomiseOffset) {
        Offset = random.Range(0.0f, 1.0f);
        ScaleOffset = random.Range(0.0f, 1.0f);
    }
    if (UnParentOnStart) t.SetParent(nullptr, true);
}

// The angle swings AngleAmount degrees to either side of zero. The phase is a parameter so that
// StartBobWaveAngle can try candidates without touching Offset.
float UtilityBobAttributes::Sway(float phase) const {
    return UtilityFunctions::BobWave(-AngleAmount, AngleAmount, AngleTime, phase, lifeTime);
}

void UtilityBobAttributes::OnFrame() {
    Transform& t = GetTransform();
    // With both ranges zero the position is not written at all, which leaves it free for other
    // code to move.
    const bool still = XFromTo == Vec2{} && YFromTo == Vec2{};
    if (BobPosition && !still) {
        if (BobDirection) {
            const float d = UtilityFunctions::BobWave(DirectionBobLength.x, DirectionBobLength.y,
                                                      DirectionBobDuration, Offset, lifeTime);
            // Normalised so that the length range alone sets the distance: (0, 2, 0) bobs just as
            // far as (0, 1, 0).
            t.SetPosition(OffsetPostion + DirectionBob.Normalized() * d);
        } else {
            const float x = UtilityFunctions::BobWave(XFromTo.x, XFromTo.y, XDuration, Offset, lifeTime);
            const float y = UtilityFunctions::BobWave(YFromTo.x, YFromTo.y, YDuration, Offset, lifeTime);
            // The local form replaces the whole local position and puts z at 0, while the world
            // form keeps the start position's z.
            if (BobLocalPosition) t.SetLocalPosition({x, y, 0});
            else t.SetPosition(OffsetPostion + Vec3{x, y, 0});
        }
    }
    if (BobScale) {
        const float sx = UtilityFunctions::BobWave(ScaleBobRange.x, ScaleBobRange.y,
                                                   BobScaleAxisIndependently ? ScaleBobDurationX : ScaleBobDuration,
                                                   ScaleOffset, lifeTime);
        // Without independent axes y reuses the x wave, so both grow by the same amount.
        // ScaleOffset is apart from Offset, so size and position need not peak together.
        const float sy = BobScaleAxisIndependently ? UtilityFunctions::BobWave(ScaleBobRange.x, ScaleBobRange.y,
                                                                               ScaleBobDurationY, ScaleOffset, lifeTime)
                                                   : sx;
        t.SetLocalScale(_startScale + Vec3{sx, sy, 0});
    }
    if (BobAngle) {
        const float angle = _startAngle + Sway(Offset);
        if (BobGlobalAngle) t.SetRotation(angle);
        else t.SetLocalRotation(angle);
    }
    // Advanced last, so the first frame reads the waves at time 0, and a phase searched for
    // between frames is tested at the time the next frame will use.
    lifeTime += DeltaTime();
}

// Switches to separate axes, so ScaleBobDuration no longer has an effect. The clock is not reset:
// the new waves are joined at the present lifeTime.
void UtilityBobAttributes::LoadNewAttributes(Vec2 scaleBobRange, float xDuration, float yDuration) {
    BobScale = true;
    BobScaleAxisIndependently = true;
    ScaleBobRange = scaleBobRange;
    ScaleBobDurationX = xDuration;
    ScaleBobDurationY = yDuration;
}

// Searches one period for a phase whose sway comes within half a degree of the present rotation,
// with lifeTime held still meanwhile.
void UtilityBobAttributes::StartBobWaveAngle() {
    BobAngle = true;
    const float now = GetTransform().Rotation();
    float a = 0;
    float z = _startAngle + Sway(Offset);
    // The bound on a ends the search after about a hundred tries when the rotation lies outside
    // the reach of the sway.
    while (a < 1 && std::fabs(z - now) > kSameAngle) {
        z = _startAngle + Sway(a);
        a += kPhaseStep;
    }
    Offset = a;
}

namespace {
// The numbers beside the preset names must match the values of BobDirectionPreset, or a stored
// name would select another direction.
const bool kBobAttributesRegistration = [] {
    ComponentType<UtilityBobAttributes>("UtilityBobAttributes")
        .Field("BobPosition", &UtilityBobAttributes::BobPosition)
        .Field("BobLocalPosition", &UtilityBobAttributes::BobLocalPosition)
        .Field("BobDirection", &UtilityBobAttributes::BobDirection)
        .EnumField("ChosenDirectionPreset", &UtilityBobAttributes::ChosenDirectionPreset,
                   {{"LEFT", 0}, {"RIGHT", 1}, {"DOWN", 2}, {"UP", 3}, {"MANUAL", 4}})
        .Field("DirectionBob", &UtilityBobAttributes::DirectionBob)
        .Field("DirectionBobLength", &UtilityBobAttributes::DirectionBobLength)
        .Field("DirectionBobDuration", &UtilityBobAttributes::DirectionBobDuration)
        .Field("XFromTo", &UtilityBobAttributes::XFromTo)
        .Field("YFromTo", &UtilityBobAttributes::YFromTo)
        .Field("XDuration", &UtilityBobAttributes::XDuration)
        .Field("YDuration", &UtilityBobAttributes::YDuration)
        .Field("BobScale", &UtilityBobAttributes::BobScale)
        .Field("BobScaleAxisIndependently", &UtilityBobAttributes::BobScaleAxisIndependently)
        .Field("ScaleBobRange", &UtilityBobAttributes::ScaleBobRange)
        .Field("ScaleBobDuration", &UtilityBobAttributes::ScaleBobDuration)
        .Field("ScaleBobDurationX", &UtilityBobAttributes::ScaleBobDurationX)
        .Field("ScaleBobDurationY", &UtilityBobAttributes::ScaleBobDurationY)
        .Field("BobAngle", &UtilityBobAttributes::BobAngle)
        .Field("BobGlobalAngle", &UtilityBobAttributes::BobGlobalAngle)
        .Field("AngleAmount", &UtilityBobAttributes::AngleAmount)
        .Field("AngleTime", &UtilityBobAttributes::AngleTime)
        .Field("isRandomRotate", &UtilityBobAttributes::isRandomRotate)
        .Field("isRandomPos", &UtilityBobAttributes::isRandomPos)
        .Field("_randomiseOffset", &UtilityBobAttributes::_randomiseOffset)
        .Field("Offset", &UtilityBobAttributes::Offset)
        .Field("ScaleOffset", &UtilityBobAttributes::ScaleOffset)
        .Field("UnParentOnStart", &UtilityBobAttributes::UnParentOnStart);
    return true;
}();
}  // namespace

}  // namespace sq
