/*
 * Swings a plant by turning it around its starting angle. Touches, air streams, gusts and
 * particles do not turn it themselves: they set a goal swing and a decay rate. OnFrame moves the
 * current swing toward that goal, shrinks the goal and turns the plant along a wave between minus
 * and plus the current swing. OnCreate must run first, as it draws the plant's own size and period
 * and stores the angle and decay the other methods return to.
 */
#include "dressing/LevelDressing_Wiggle.h"

#include <algorithm>

#include "character/CharacterBehaviour.h"
#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

constexpr const char* kFlowerParent = "Flower Parent";
// A swing below this goal counts as still for a particle's knock.
constexpr float kStillGoal = 0.1f;  // degrees
// Plants whose swing goal is at most this are small: the blob shakes them harder.
constexpr float kSmallPlantSwing = 4;  // degrees
// How fast the swing follows its goal, per frame.
constexpr float kFollowGoal = 0.1f;
// An air stream's collider carries this in its object's name.
constexpr std::string_view kAirName = "Air";

}  // namespace

void LevelDressing_Wiggle::OnCreate() {
    GetObject().SetCosmetic(true);
    // One generator serves all the draws below and later ParticleHit, so adding, dropping or
    // reordering a draw changes the values that follow it.
    random_ = DressingRandom(GetObject(), 1);
    if (unParentOnPlay) {
        // The first plant to need the parent creates it and later ones find it by name.
        Object* parent = GetScene().FindObject(kFlowerParent);
        if (!parent) parent = GetScene().CreateObject(kFlowerParent);
        parent->SetCosmetic(true);
        GetTransform().SetParent(&parent->GetTransform(), true);
    }
    _render = GetComponent<Renderer>();
    Collider* collider = GetComponent<Collider>();
    if (!collider && AddPolygonCollider) {
        // The added collider is a box, whatever the field's name says, and 40 by 60 units when
        // there is no sprite to measure.
        auto* box = GetObject().AddComponent<BoxCollider>();
        const auto* sprite = GetComponent<SpriteRenderer>();
        box->SetSize(sprite ? sprite->size : Vec2{40, 60});
        collider = box;
    }
    // A collider the object already had becomes a trigger as well, so the plant does not block
    // movement.
    if (collider) collider->isTrigger = true;
    if (ChangeRenderLayer && _render) {
        const bool front = UtilityFunctions::Chance(random_, 50);
        _render->sortingLayer = front ? "Foreground" : "Default";
        _render->sortingOrder = front ? 4 : 1;
    }
    if (GetTransform().LocalScale().x == 0) GetTransform().SetLocalScale({1, GetTransform().LocalScale().y, 0});
    // Read after the change of parent above, because a local rotation is relative to the parent.
    _startAngle = GetTransform().LocalRotation();
    // PercDecay is overwritten by a dash, so the designer's value is kept here to be restored by
    // the next ordinary trigger.
    _startDecayMod = PercDecay;
    _instanceSpeedMod = random_.Range(SpeedModRange.x, SpeedModRange.y);
    _instanceSizeMod = random_.Range(SizeModRange.x, SizeModRange.y);
    _curTime = random_.Range(TimeRange.x, TimeRange.y);
    // The default 12 becomes 10.2 to 15. The clamp comes before _instanceSizeMod is applied, so a
    // goal can still fall below the range: 2.5 times 0.8 is 2.
    StartWiggleSize = std::clamp(StartWiggleSize * random_.Range(0.85f, 1.25f), WiggleSizeRange.x, WiggleSizeRange.y);
    _offset = random_.Range(0.0f, 1.0f);
}

void LevelDressing_Wiggle::OnFrame() {
    // While the renderer is not visible the goal does not decay either, so the swing resumes where
    // it stopped.
    if (!AllowWiggle || !_isWiggling || (_render && !_render->visible)) return;
    // From rest with a goal of 12 the swing is 1.2 in the first frame and 2.24 in the second,
    // while the goal falls to 11.64 and 11.29. At 0.97 the goal halves in about 23 frames, at 0.99
    // in about 69.
    _curWiggle += (_goalWiggle - _curWiggle) * kFollowGoal;
    const float angle = UtilityFunctions::BobWave(GetTime(), -_curWiggle, _curWiggle, _curTime, _offset);
    _goalWiggle *= PercDecay;
    GetTransform().SetLocalRotation(_startAngle + angle);
}

void LevelDressing_Wiggle::TriggerWiggle(float wiggleBonus) {
    _isWiggling = true;
    // Only the goal is replaced; _curWiggle keeps its value, so a plant already swinging does not
    // jump. The bonus is in degrees and is not scaled by the plant's size.
    _goalWiggle = StartWiggleSize * _instanceSizeMod + wiggleBonus;
    PercDecay = _startDecayMod;
    WindSet = true;
}

void LevelDressing_Wiggle::OnTriggerEnter(Collider& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    _isWiggling = true;
    _goalWiggle = StartWiggleSize * _instanceSizeMod;
    // Tested before the dash factor, so a small plant can get both: a goal of 3 becomes 4.5 when
    // touched and 9 when dashed through. WindSet is left alone, so a gust can still shake the
    // plant afterwards.
    if (_goalWiggle <= kSmallPlantSwing) _goalWiggle *= PlayerSpecificShakeMod;
    const auto* player = other.GetObject().GetComponent<CharacterBehaviour>();
    if (player && player->CurrentMovementState() == MOVEMENTSTATE::DASHING) {
        _goalWiggle *= DashSizeMod;
        PercDecay = DashDecayMod;
    } else {
        PercDecay = _startDecayMod;
    }
}

void LevelDressing_Wiggle::OnTriggerStay(Collider& other) {
    // The match is case-sensitive and finds the word anywhere in the name. Renewing the goal for
    // as long as the overlap lasts keeps the swing from dying away in the stream.
    if (other.GetObject().Name().find(kAirName) != std::string::npos) TriggerWiggle(0);
}

void LevelDressing_Wiggle::ParticleHit() {
    const float r = random_.Range(0.75f, 0.99f) * StartWiggleSize * _instanceSizeMod;
    // The negative bonus leaves 1% to 25% of the usual swing: with a size of 12, an r of 9 gives a
    // goal of 3 degrees. A plant still swinging toward a larger goal ignores the knock.
    if (_goalWiggle < kStillGoal || _goalWiggle < -1.1f * r) TriggerWiggle(-r);
}

namespace {
const bool kWiggleRegistration = [] {
    ComponentType<LevelDressing_Wiggle>("LevelDressing_Wiggle")
        .Field("AllowWiggle", &LevelDressing_Wiggle::AllowWiggle)
        .Field("StartWiggleSize", &LevelDressing_Wiggle::StartWiggleSize)
        .Field("WiggleSizeRange", &LevelDressing_Wiggle::WiggleSizeRange)
        .Field("PercDecay", &LevelDressing_Wiggle::PercDecay)
        .Field("SpeedModRange", &LevelDressing_Wiggle::SpeedModRange)
        .Field("SizeModRange", &LevelDressing_Wiggle::SizeModRange)
        .Field("TimeRange", &LevelDressing_Wiggle::TimeRange)
        .Field("DashSizeMod", &LevelDressing_Wiggle::DashSizeMod)
        .Field("DashDecayMod", &LevelDressing_Wiggle::DashDecayMod)
        .Field("PlayerSpecificShakeMod", &LevelDressing_Wiggle::PlayerSpecificShakeMod)
        .Field("AddPolygonCollider", &LevelDressing_Wiggle::AddPolygonCollider)
        .Field("ChangeRenderLayer", &LevelDressing_Wiggle::ChangeRenderLayer)
        .Field("unParentOnPlay", &LevelDressing_Wiggle::unParentOnPlay);
    return true;
}();
}  // namespace

}  // namespace sq
