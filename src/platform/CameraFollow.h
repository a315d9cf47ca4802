#pragma once
// The camera rig: follows a set of targets, each with its own horizontal and
// vertical influence, and eases the view size. The point followed on each
// axis is the influence-weighted mean of the targets' positions (plus their
// offsets); an axis whose targets weigh nothing, or whose following is off,
// keeps its place. Influences change over a duration, so targets fade in and
// out instead of snapping the view.
//
// The rig sits on the object of the Camera it moves. Each step it also runs
// the rig's CameraShake (offsets on top of the followed point) and obeys an
// enabled CameraOverride on the same object.
//
// Somebody else moving the rig's transform (a placement, a reset) is taken
// as the new followed point at the next step, with the smoothing at rest.
#include <vector>

#include "platform/Easing.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Camera;

class CameraFollow : public Component {
public:
    // ---- designer fields ----
    bool FollowHorizontal = true;
    bool FollowVertical = true;
    float HorizontalFollowSmoothness = 0.15f;  // seconds to catch up; 0 = locked on
    float VerticalFollowSmoothness = 0.15f;    // seconds
    // Off: the rig steps itself after every frame. On: only Step moves it
    // (the game steps it once the player has moved).
    bool ManualStepping = false;
    Weak<Object> StartTarget;  // followed from creation with influences 1, 1 when set
    Vec2 StartTargetOffset{};  // world units added to StartTarget's position

    // ---- engine calls ----
    void OnCreate() override;
    void OnAfterFrame() override;
    void DumpState(StateDump& root) const override;

    // The scene's first active rig; null when there is none.
    static CameraFollow* Main(Scene& scene);

    // ---- operations ----
    // One step of dt seconds: influences, following, view size, override, shake.
    void Step(float dt);

    // Adds a target whose influences grow from 0 over `duration` seconds. A
    // target already present (even fading out) is only re-weighted.
    void AddTarget(Transform& target, float influenceH = 1, float influenceV = 1, float duration = 0,
                   Vec2 offset = {});
    // Fades the target's influences to 0 over `duration`, then drops it.
    void RemoveTarget(const Transform& target, float duration = 0);
    void RemoveAllTargets(float duration = 0);
    // Blends the target's influences to new values over `duration`; nothing
    // when it is not a target.
    void AdjustTargetInfluence(const Transform& target, float influenceH, float influenceV, float duration = 0);
    // A target that is not being removed.
    bool HasTarget(const Transform& target) const;
    // The target's influences now (x horizontal, y vertical); false when not a target.
    bool TargetInfluence(const Transform& target, Vec2& out) const;
    int TargetCount() const;  // targets still fading out included
    // The influence-weighted point of the targets; false on an axis whose total influence is 0.
    bool TargetsCenter(Vec2& center, bool& hasX, bool& hasY) const;

    // Puts the followed point on the targets' centre at once (axes without weight stay).
    void CenterOnTargets();
    // Puts the followed point at `position` at once, smoothing at rest.
    void MoveCameraInstantly(Vec2 position);
    // The followed point, without shake or override.
    Vec2 FollowPosition() const { return _position; }

    // Eases the camera's orthographic size to `size` over `duration` seconds;
    // 0 sets it now. Starts from the camera's current size.
    void ChangeSize(float size, float duration, EaseType ease = EaseType::QuadInOut);
    bool ChangingSize() const { return _sizeChanging; }
    // Where the view size is heading (the current size when nothing is under way).
    float TargetSize() const;
    Camera* GetCamera() const;

private:
    struct Target {
        Weak<Object> object;
        Vec2 influence{};   // now: x horizontal, y vertical
        Vec2 from{}, to{};  // the blend under way
        float blendTime = 0, blendDuration = 0;
        Vec2 offset{};
        bool removing = false;
    };
    Target* Find(const Transform& target);
    const Target* Find(const Transform& target) const;
    static void Blend(Target& t, Vec2 to, float duration);
    void AdvanceTargets(float dt);
    void AdvanceSize(float dt, Camera* camera);
    void ApplyOverride(Camera* camera);
    void Write(Vec2 shake, float roll);

    std::vector<Target> _targets;
    Vec2 _position{};   // the followed point
    Vec2 _velocity{};   // smoothing state per axis
    bool _placed = false;     // _position has been taken from the transform
    Vec3 _written{};          // what the last step wrote to the transform
    float _writtenRoll = 0;
    float _baseRoll = 0;      // the rig's own rotation, under the shake's roll
    bool _hasWritten = false;
    // View size ease.
    bool _sizeChanging = false;
    float _sizeFrom = 0, _sizeTo = 0, _sizeTime = 0, _sizeDuration = 0;
    EaseType _sizeEase = EaseType::Linear;
    // Override bookkeeping.
    bool _overridden = false;
    float _sizeBeforeOverride = 0;
    float _releaseDuration = 0;
};

}  // namespace sq
