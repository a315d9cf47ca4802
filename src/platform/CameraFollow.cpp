/*
 * Moves a camera smoothly towards the weighted average of its targets, with size changes, an
 * override and shake on top. Calls that change targets or size mostly set up blends, and Step
 * carries them out in a fixed order: targets, followed point, size, override, write. _position is
 * the followed point without shake, while _written is what the transform last received. Comparing
 * _written with the transform shows whether other code has moved the camera.
 */
#include "platform/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/CameraOverride.h"
#include "platform/CameraShake.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

// Below this total influence an axis has nothing to follow (weights fading
// to zero would otherwise divide by almost nothing).
constexpr float kMinTotalInfluence = 1e-6f;
// A transform further than this from what the rig wrote was moved by someone else.
constexpr float kMovedTolerance = 1e-3f;  // world units
// Sizes at or below this would divide by zero when drawing.
constexpr float kMinSize = 1e-3f;  // world units

// Negative or non-finite weights become 0, since they could cancel out or poison the total that
// TargetsCenter divides by.
float SafeInfluence(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
// A non-finite duration becomes 0, which means at once. Negative ones pass through, and the
// callers treat them the same way.
float SafeDuration(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

void CameraFollow::OnCreate() {
    _targets.reserve(8);
    // Shake roll is added to this angle, so the rotation the object was created with survives a
    // shake.
    _baseRoll = GetTransform().Rotation();
    if (Object* start = StartTarget.get()) AddTarget(start->GetTransform(), 1, 1, 0, StartTargetOffset);
}

void CameraFollow::OnAfterFrame() {
    if (!ManualStepping) Step(GetScene().GetEngine().GetTime().deltaTime);
}

void CameraFollow::DumpState(StateDump& root) const {
    StateDump camera = root.Child("camera");
    camera.Set("position", GetTransform().Position().xy());
    if (const Camera* c = GetCamera()) camera.Set("size", c->orthographicSize);
    camera.Set("targets", TargetCount());
    camera.Set("following", Vec2{FollowHorizontal ? 1.0f : 0.0f, FollowVertical ? 1.0f : 0.0f});
    if (const CameraShake* shake = GetComponent<CameraShake>()) camera.Set("shaking", shake->Shaking());
}

CameraFollow* CameraFollow::Main(Scene& scene) { return scene.First<CameraFollow>(); }

Camera* CameraFollow::GetCamera() const { return GetComponent<Camera>(); }

// ---- stepping ----

void CameraFollow::Step(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    Camera* camera = GetCamera();

    const Vec3 now = GetTransform().Position();
    // On the first step, or after an outside move, the rig continues from where the transform is
    // now and drops its old speed. The comparison uses _written, which includes shake, so the
    // rig's own shaking does not count as a move.
    if (!_placed || (_hasWritten && Vec2::Distance(now.xy(), _written.xy()) > kMovedTolerance)) {
        _position = now.xy();
        _velocity = {};
        _placed = true;
    }

    AdvanceTargets(dt);
    Vec2 center;
    bool hasX = false, hasY = false;
    TargetsCenter(center, hasX, hasY);
    // Each axis is damped by itself. An axis that is switched off or has no weight stays put and
    // loses its speed, so it starts from rest when it follows again.
    if (FollowHorizontal && hasX)
        _position.x = SmoothDamp(_position.x, center.x, _velocity.x, HorizontalFollowSmoothness, dt);
    else
        _velocity.x = 0;
    if (FollowVertical && hasY)
        _position.y = SmoothDamp(_position.y, center.y, _velocity.y, VerticalFollowSmoothness, dt);
    else
        _velocity.y = 0;

    // The override comes after the size change so that it has the last word on both size and
    // position.
    AdvanceSize(dt, camera);
    ApplyOverride(camera);

    Vec2 shake;
    float roll = 0;
    if (CameraShake* shaker = GetComponent<CameraShake>()) shaker->Advance(dt, shake, roll);
    // Shake goes into the written position and not into _position, so it leaves no drift behind.
    Write(shake, roll);
}

// A blendDuration of 0 means no blend is running. Going from 0 to 1 over 2 seconds, the influence
// after 0.5 seconds is 0.25.
void CameraFollow::AdvanceTargets(float dt) {
    for (Target& t : _targets) {
        if (t.blendDuration <= 0) continue;
        t.blendTime += dt;
        const float k = Clamp01(t.blendTime / t.blendDuration);
        t.influence = Vec2::Lerp(t.from, t.to, k);
        if (k >= 1) {
            t.influence = t.to;
            t.blendDuration = 0;
        }
    }
    // A removed target stays in the list until its fade has ended, so the view eases away from it.
    // One whose object is gone is dropped at once.
    std::erase_if(_targets, [](const Target& t) { return !t.object || (t.removing && t.blendDuration <= 0); });
}

void CameraFollow::AdvanceSize(float dt, Camera* camera) {
    if (!_sizeChanging) return;
    _sizeTime += dt;
    const float k = _sizeDuration > 0 ? Clamp01(_sizeTime / _sizeDuration) : 1.0f;
    // The last step takes the exact goal, whatever the easing curve returns at its end.
    const float size = k >= 1 ? _sizeTo : Lerp(_sizeFrom, _sizeTo, Ease(_sizeEase, k));
    if (camera) camera->orthographicSize = std::max(size, kMinSize);
    if (k >= 1) _sizeChanging = false;
}

void CameraFollow::ApplyOverride(Camera* camera) {
    const CameraOverride* o = GetComponent<CameraOverride>();
    // An override with non-finite values counts as off, so it also triggers the release below.
    const bool on = o && o->Overriding() && IsFinite(o->OverridePosition) && std::isfinite(o->OverrideSize);
    if (on) {
        if (!_overridden) {
            // Remembers the size to return to. If a change from 5 to 8 was under way, that is 8
            // and not the size reached so far.
            _sizeBeforeOverride = _sizeChanging ? _sizeTo : (camera ? camera->orthographicSize : o->OverrideSize);
            _sizeChanging = false;
        }
        _overridden = true;
        // Copied on each overridden step, because the component may be gone by the time of the
        // release.
        _releaseDuration = o->ReleaseDuration;
        // Pinning the followed point here makes the release a glide from
        // the override back to the targets, not a jump.
        _position = o->OverridePosition.xy();
        _velocity = {};
        if (camera) camera->orthographicSize = std::max(o->OverrideSize, kMinSize);
        return;
    }
    if (_overridden) {
        // Must be cleared before ChangeSize, which merely stores the size while an override is
        // active.
        _overridden = false;
        ChangeSize(_sizeBeforeOverride, _releaseDuration);
    }
}

void CameraFollow::Write(Vec2 shake, float roll) {
    const Vec3 now = GetTransform().Position();
    Vec2 p = _position + shake;
    if (!IsFinite(p)) {
        // Only a target at a non-finite place gets here; hold the last good view.
        Log::Warning("camera rig " + GetObject().Name() + ": followed point is not finite; holding the view");
        _position = now.xy();
        _velocity = {};
        p = _position;
    }
    const Vec3 target{p.x, p.y, now.z};
    if (!_hasWritten || target != now) GetTransform().SetPosition(target);
    // Read back from the transform, because the next Step compares against what the transform
    // reports.
    _written = GetTransform().Position();
    _hasWritten = true;
    // Once the roll returns to 0, one more write restores the base angle; after that the rotation
    // is left alone.
    if (roll != 0 || _writtenRoll != 0) {
        GetTransform().SetRotation(_baseRoll + roll);
        _writtenRoll = roll;
    }
}

// ---- targets ----

CameraFollow::Target* CameraFollow::Find(const Transform& target) {
    for (Target& t : _targets)
        if (t.object.get() == &target.GetObject()) return &t;
    return nullptr;
}

const CameraFollow::Target* CameraFollow::Find(const Transform& target) const {
    for (const Target& t : _targets)
        if (t.object.get() == &target.GetObject()) return &t;
    return nullptr;
}

// Starts from the current influence, so a blend that interrupts another does not jump: a fade-out
// stopped at 0.4 goes on from 0.4.
void CameraFollow::Blend(Target& t, Vec2 to, float duration) {
    t.from = t.influence;
    t.to = to;
    t.blendTime = 0;
    t.blendDuration = duration > 0 ? duration : 0;
    if (duration <= 0) t.influence = to;
}

// Adding a target that is already there blends it to the new influence and cancels a removal in
// progress. The offset changes at once, without a blend.
void CameraFollow::AddTarget(Transform& target, float influenceH, float influenceV, float duration, Vec2 offset) {
    const Vec2 to{SafeInfluence(influenceH), SafeInfluence(influenceV)};
    Target* t = Find(target);
    if (!t) {
        _targets.push_back(Target{});
        t = &_targets.back();
        t->object = Weak<Object>(&target.GetObject());
    }
    t->removing = false;
    t->offset = IsFinite(offset) ? offset : Vec2{};
    Blend(*t, to, SafeDuration(duration));
}

void CameraFollow::RemoveTarget(const Transform& target, float duration) {
    Target* t = Find(target);
    if (!t) return;
    duration = SafeDuration(duration);
    if (duration <= 0) {
        std::erase_if(_targets, [&](const Target& x) { return &x == t; });
        return;
    }
    t->removing = true;
    Blend(*t, {}, duration);
}

void CameraFollow::RemoveAllTargets(float duration) {
    duration = SafeDuration(duration);
    if (duration <= 0) {
        _targets.clear();
        return;
    }
    for (Target& t : _targets) {
        t.removing = true;
        Blend(t, {}, duration);
    }
}

void CameraFollow::AdjustTargetInfluence(const Transform& target, float influenceH, float influenceV, float duration) {
    Target* t = Find(target);
    // A target that is fading out is left alone; AddTarget is the way to bring it back.
    if (!t || t->removing) return;
    Blend(*t, {SafeInfluence(influenceH), SafeInfluence(influenceV)}, SafeDuration(duration));
}

// False as soon as a removal starts, although TargetCount and TargetInfluence still see the target
// until its fade ends.
bool CameraFollow::HasTarget(const Transform& target) const {
    const Target* t = Find(target);
    return t && !t->removing;
}

bool CameraFollow::TargetInfluence(const Transform& target, Vec2& out) const {
    const Target* t = Find(target);
    if (!t) return false;
    out = t->influence;
    return true;
}

int CameraFollow::TargetCount() const { return static_cast<int>(_targets.size()); }

// Averages each axis by its own weights: x = 0 with influence 1 and x = 10 with influence 3 give
// 30 / 4 = 7.5. An axis without enough weight reports the current followed point.
bool CameraFollow::TargetsCenter(Vec2& center, bool& hasX, bool& hasY) const {
    Vec2 sum, weight;
    for (const Target& t : _targets) {
        const Object* o = t.object.get();
        if (!o) continue;
        const Vec2 p = o->GetTransform().Position().xy() + t.offset;
        sum.x += p.x * t.influence.x;
        sum.y += p.y * t.influence.y;
        weight += t.influence;
    }
    hasX = weight.x > kMinTotalInfluence;
    hasY = weight.y > kMinTotalInfluence;
    center = {hasX ? sum.x / weight.x : _position.x, hasY ? sum.y / weight.y : _position.y};
    return hasX || hasY;
}

void CameraFollow::CenterOnTargets() {
    Vec2 center;
    bool hasX = false, hasY = false;
    if (!TargetsCenter(center, hasX, hasY)) return;
    MoveCameraInstantly({hasX ? center.x : _position.x, hasY ? center.y : _position.y});
}

void CameraFollow::MoveCameraInstantly(Vec2 position) {
    if (!IsFinite(position)) {
        Log::Warning("camera rig " + GetObject().Name() + ": instant move to a non-finite point refused");
        return;
    }
    if (!_placed) _placed = true;
    _position = position;
    _velocity = {};
    const Vec3 now = GetTransform().Position();
    GetTransform().SetPosition({position.x, position.y, now.z});
    // Recorded as the rig's own write, so the next Step does not take the jump for an outside
    // move.
    _written = GetTransform().Position();
    _hasWritten = true;
}

// ---- view size ----

void CameraFollow::ChangeSize(float size, float duration, EaseType ease) {
    if (!std::isfinite(size) || size <= 0) {
        Log::Warning("camera rig " + GetObject().Name() + ": view size " + std::to_string(size) + " refused");
        return;
    }
    // During an override the new size is just remembered, and the release eases to it over the
    // override's own duration.
    if (_overridden) {
        _sizeBeforeOverride = size;  // where the release eases to
        return;
    }
    Camera* camera = GetCamera();
    _sizeFrom = camera ? camera->orthographicSize : size;
    _sizeTo = size;
    _sizeTime = 0;
    _sizeDuration = SafeDuration(duration);
    _sizeEase = ease;
    _sizeChanging = true;
    // An instant change takes effect now instead of at the next step. _sizeChanging must already
    // be set, or AdvanceSize would return without doing anything.
    if (_sizeDuration <= 0) AdvanceSize(0, camera);
}

// The size the view is heading for, which can differ from the one on screen during a change or an
// override; 0 without a camera.
float CameraFollow::TargetSize() const {
    if (_overridden) return _sizeBeforeOverride;
    if (_sizeChanging) return _sizeTo;
    const Camera* camera = GetCamera();
    return camera ? camera->orthographicSize : 0.0f;
}

static const auto kCameraFollowType = ComponentType<CameraFollow>("CameraFollow")
                                          .Field("FollowHorizontal", &CameraFollow::FollowHorizontal)
                                          .Field("FollowVertical", &CameraFollow::FollowVertical)
                                          .Field("HorizontalFollowSmoothness", &CameraFollow::HorizontalFollowSmoothness)
                                          .Field("VerticalFollowSmoothness", &CameraFollow::VerticalFollowSmoothness)
                                          .Field("ManualStepping", &CameraFollow::ManualStepping)
                                          .Field("StartTarget", &CameraFollow::StartTarget)
                                          .Field("StartTargetOffset", &CameraFollow::StartTargetOffset);

}  // namespace sq
