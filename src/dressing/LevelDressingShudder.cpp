/*
 * Jitters an object around the position it had on its first frame. A dashing character's touch, or
 * a direct Shudder call, loads a range and a timer; OnFrame then places the object at a fresh
 * random offset within that range, at full strength until the timer runs out and shrinking after
 * that.
 */
#include "dressing/LevelDressingShudder.h"

#include "character/CharacterBehaviour.h"
#include "dressing/DressingRandom.h"
#include "platform/Collider.h"
#include "platform/Registry.h"

namespace sq {

namespace {
// A dash into the stone: how far, how long at full shake, how fast it dies away.
constexpr Vec2 kDashShudder{16, 0};  // units
constexpr float kDashShudderTime = 0.35f;  // seconds
constexpr float kDashLerpSpeed = 0.4f;     // of the amplitude, per frame
}  // namespace

void LevelDressingShudder::OnCreate() {
    GetObject().SetCosmetic(true);
    random_ = DressingRandom(GetObject(), 2);
}

void LevelDressingShudder::OnFirstFrame() { _startPostion = GetTransform().Position(); }

void LevelDressingShudder::Shudder(Vec2 shudderOffset, float shudderTime, bool lerpDown, float lerpSpeed) {
    _shudderRange = shudderOffset;
    _curTime = shudderTime;
    // A factor of 1 removes the whole range in the first frame after the timer, which is how the
    // shake stops at once.
    _lerpSpeed = lerpDown ? lerpSpeed : 1;
    // The stone's first child holds its dust.
    if (GetTransform().ChildCount() > 0) {
        Object& dust = GetTransform().GetChild(0)->GetObject();
        // Switching off first makes the dust activate afresh even if an earlier shake left it on.
        dust.SetActive(false);
        dust.SetActive(true);
    }
}

void LevelDressingShudder::OnTriggerEnter(Collider& other) {
    const auto* player = other.GetObject().GetComponent<CharacterBehaviour>();
    if (player && player->CurrentMovementState() == MOVEMENTSTATE::DASHING)
        Shudder(kDashShudder, kDashShudderTime, true, kDashLerpSpeed);
}

void LevelDressingShudder::OnFrame() {
    if (_curTime > 0) {
        _curTime -= DeltaTime();
    } else {
        // At 0.4 a range of 16 goes to 9.6, 5.76, 3.46 and so on, frame by frame.
        _shudderRange += (Vec2{} - _shudderRange) * _lerpSpeed;
    }
    const float x = _shudderRange.x, y = _shudderRange.y;
    _curShudderOffset = {x != 0 ? random_.Range(-x, x) : 0.0f, y != 0 ? random_.Range(-y, y) : 0.0f, 0};
    // The offset is added to the stored start, not to the current position, so the shakes cannot
    // add up to a drift.
    GetTransform().SetPosition(_startPostion + _curShudderOffset);
}

namespace {
const bool kShudderRegistration = [] {
    ComponentType<LevelDressingShudder>("LevelDressingShudder");
    return true;
}();
}  // namespace

}  // namespace sq
