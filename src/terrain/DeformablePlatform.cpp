/*
 * Dents a side of a soft platform, springs the drawn shape after it and later springs it back,
 * carrying or throwing the player. Each deform point has three positions: the original one, the
 * static one that a dent moves and a reform resets, and the animated one that chases the static
 * one. Deform and Reform change the targets and enter the DEFORM state; DeformUpdate then steps
 * the springs until they slow enough to sleep. _currentDeformedSide records which side owns the
 * dent and outlives sleep, until a finished reform clears it. Outline pulse and flash run as
 * separate sequences.
 */
#include "terrain/DeformablePlatform.h"

#include <algorithm>
#include <cmath>

#include "core/ISceneFlow.h"
#include "core/ISoundPlayer.h"
#include "core/UtilityFunctions.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "terrain/SoftPlatformFields.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "terrain/PlatformHighlighter.h"
#include "terrain/TerrainMath.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

namespace {

// These four are indexes into SpringOptions, so their order must match the order in which a level
// lists its presets.
constexpr size_t kDentPreset = 0;
constexpr size_t kThrowReformPreset = 1;
constexpr size_t kResetReformPreset = 2;
constexpr size_t kFeedbackPreset = 3;
// A bulge needs at least this much free room behind the far side.
constexpr float kMinFreeRoom = 12;
// Pushes shorter than this count as no push at all: the dent is refused, or the point is only
// shoved for show.
constexpr float kMinPush = 0.01f;
constexpr float kPlayerSkinReach = 3;  // units
// The throw out of a reforming dent: no dashing for a moment so the blob
// flies clear instead of dashing back in.
constexpr float kThrowNoDashTime = 0.225f;
constexpr float kThrowDashStatesOffTime = 0.3f;
constexpr float kThrowColliderOffTime = 0.1f;  // seconds the platform lets the blob pass out
// Pulsing outline inside a beam and the reform flash.
constexpr float kPulseMinIntensity = 0.3f;
constexpr float kPulseFadeTime = 0.5f;
constexpr float kFlashHoldTime = 0.5f;
constexpr float kFlashFadeTime = 1.0f;

}  // namespace

// Counts whole 24-unit blocks to pick the cell size. A 240 by 480 platform gives 10 * 20 = 200
// blocks, not small, so 24; a 48 by 240 one gives 2 * 10 = 20 and has a side under 72, so 6.
float DeformablePlatform::CellSizeFor(Vec3 scale) {
    const int h = terrain::RoundHalfEven(scale.y), w = terrain::RoundHalfEven(scale.x);
    // In 64 bits: two sizes near an int's end would overflow the product.
    const bool small = static_cast<int64_t>(h / 24) * (w / 24) < 175;
    if (h < 72 || w < 72) return small ? 6.0f : 12.0f;
    return small ? 12.0f : 24.0f;
}

// ---------------------------------------------------------------- engine calls

void DeformablePlatform::OnCreate() {
    // The designer's spring must be saved before the first LoadPreset below, because loading a
    // preset overwrites these same three fields.
    _ownSpring.Frequency = Frequency;
    _ownSpring.PercentageDecay = PercentageDecay;
    _ownSpring.TimeDecay = TimeDecay;
    _gridCellSize = CellSizeFor(GetTransform().LossyScale());
    MalleablePlatform::OnCreate();
    _currentDeformedSide = COLLISIONSIDE::UNKNOWN;
    Type = PlatformType::DEFORM;
    _highlighter = GetComponent<PlatformHighlighter>();
    _deformVerts = [this](int v, Vec3 d, Vec3 m, COLLISIONSIDE s) { DeformVerts(v, d, m, s); };
    _deformVertsFeedback = [this](int v, Vec3 d, Vec3 m, COLLISIONSIDE s) { DeformVertsFeedback(v, d, m, s); };
    // The second argument is empty because DEFORM needs no entry action: Deform and Reform prepare
    // everything themselves around the state change.
    _stateMachine.AddState(DeformationState::DEFORM, nullptr, [this] { DeformUpdate(); }, [this] { DeformExit(); });
    _stateMachine.ChangeState(DeformationState::SLEEP);
    LoadPreset(kDentPreset);
    StartSequence(*this, PulsingOutline(), "pulse");
}

void DeformablePlatform::OnFirstFrame() {
    MalleablePlatform::OnFirstFrame();
    // A respawn that resets the situation springs every dent back, without
    // throwing. Looked up here rather than when created: during a level's
    // build every creation changes the scene and would make each lookup a
    // search of the whole level.
    if (_sceneFlow) return;
    // The flow is kept as a weak Component so that OnDestroy can tell whether it still exists. The
    // early return above keeps the handler from being subscribed twice.
    if (ISceneFlow* flow = GetScene().Single<ISceneFlow>()) {
        _sceneFlow = Weak<Component>(dynamic_cast<Component*>(flow));
        _resetSituationToken = flow->ResetSituationEvent().Subscribe([this] { Reform(true); });
    }
}

void DeformablePlatform::OnDestroy() {
    // The handler captures this, so it must be gone before the platform is. If the flow has
    // already died, the cast yields null and there is nothing to unsubscribe from.
    if (auto* flow = dynamic_cast<ISceneFlow*>(_sceneFlow.get()))
        flow->ResetSituationEvent().Unsubscribe(_resetSituationToken);
    _sceneFlow.reset();
}

void DeformablePlatform::OnSleepStart() {
    MalleablePlatform::OnSleepStart();
    // The outline follows the shape, so its points are taken again once the shape has come to
    // rest.
    if (_highlighter) _highlighter->UpdatePoints();
}

// A feedback shove or a reform may have left its own spring loaded, so an impression puts the dent
// spring back first.
void DeformablePlatform::ImpressionStart() { LoadPreset(kDentPreset); }

void DeformablePlatform::LoadSpringIdentity(const SpringIdentity& newIdentity) {
    Frequency = newIdentity.Frequency;
    PercentageDecay = newIdentity.PercentageDecay;
    TimeDecay = newIdentity.TimeDecay;
}

void DeformablePlatform::LoadPreset(size_t k) {
    // A platform given fewer presets than the four kinds keeps its own spring for the rest.
    LoadSpringIdentity(k < SpringOptions.size() ? SpringOptions[k] : _ownSpring);
}

void DeformablePlatform::PlaySound(const std::string& name) {
    // Through the music manager, so the sound setting and the silent start
    // menu hold for the terrain too; a scene without one is silent.
    if (name.empty()) return;
    if (ISoundPlayer* sounds = GetScene().Single<ISoundPlayer>()) sounds->PlaySound(name, 1.0f);
}

// ---------------------------------------------------------------- dents

IndexPoint2D DeformablePlatform::FarPoint(COLLISIONSIDE side, IndexPoint2D from) const {
    // Columns run from 0 at the left to _columnCount at the right and rows from 0 at the bottom to
    // _rowCount at the top, both ends included. An unknown side gives -1, -1, which lies off the
    // grid.
    switch (side) {
        case COLLISIONSIDE::LEFT: return {_columnCount, from.y};
        case COLLISIONSIDE::RIGHT: return {0, from.y};
        case COLLISIONSIDE::TOP: return {from.x, 0};
        case COLLISIONSIDE::BOTTOM: return {from.x, _rowCount};
        default: return {-1, -1};
    }
}

Vec3 DeformablePlatform::PushDirection(COLLISIONSIDE side) {
    switch (side) {
        case COLLISIONSIDE::LEFT: return {1, 0, 0};
        case COLLISIONSIDE::RIGHT: return {-1, 0, 0};
        case COLLISIONSIDE::TOP: return {0, -1, 0};
        case COLLISIONSIDE::BOTTOM: return {0, 1, 0};
        default: return {};
    }
}

// Finds the grid point that was struck, then hands over to the other overload. Sides are mirrored:
// a blob hitting with its right side dents the platform's left.
bool DeformablePlatform::Deform(COLLISIONSIDE objSide, Vec3 midPoint, bool playSound) {
    const COLLISIONSIDE side = UtilityFunctions::GetOppositeCollisionSide(objSide);
    // The anchor is only the starting guess; GetCollisionSide moves hitPos to the contact. Its
    // returned side is not needed, since objSide already tells it.
    Vec3 hitPos = TerrainPlayer::AnchorPosition(GetScene());
    if (_polygonCollider) TerrainPlayer::GetCollisionSide(GetScene(), *_polygonCollider, *this, hitPos);
    const IndexPoint2D mIndex = GetDeformPointIndex(side, hitPos, midPoint);
    return Deform(objSide, midPoint, mIndex, playSound);
}

bool DeformablePlatform::Deform(COLLISIONSIDE objSide, Vec3 midPoint, IndexPoint2D mIndex, bool playSound) {
    const COLLISIONSIDE side = UtilityFunctions::GetOppositeCollisionSide(objSide);
    // No contact found, or a point off the grid: nothing to dent.
    if (side == COLLISIONSIDE::UNKNOWN || !ValidIndexPointII(mIndex)) return false;
    const float radius = IsWall(side) ? WallDeformRadius : GroundDeformRadius;
    // Tested before the collider and the points are touched, as it measures the room and depth
    // left by the dents made so far.
    const bool tooClose = TooCloseFeedback(side, mIndex);
    if (!tooClose && (_currentDeformedSide == COLLISIONSIDE::UNKNOWN || _currentDeformedSide == side)) {
        if (playSound) PlaySound(deformSound);
        // The rays cast by DeformVerts start near this platform's far side and look for
        // neighbours, so its own collider has to be out of the way while the points are pushed.
        if (_polygonCollider) _polygonCollider->SetEnabled(false);
        DeformImpressSide(side, midPoint, mIndex, radius, DeformationState::DEFORM, _deformVerts);
        if (_polygonCollider) _polygonCollider->SetEnabled(true);
        _stateMachine.ChangeState(DeformationState::DEFORM);
        LoadPreset(kDentPreset);
        // A new dent in the same side may interrupt a reform. Clearing the flag keeps DeformExit
        // from releasing the side while it is dented again.
        _reforming = false;
        _currentDeformedSide = side;
        if (DeformPoint* struck = GetDeformPoint(mIndex)) DeformParticles(objSide, struck->AnimationPosition(), struck);
        return true;
    }
    // Feedback leaves _currentDeformedSide alone, so a dent in another side stays recorded and can
    // still be reformed later.
    DeformImpressSide(side, midPoint, mIndex, radius, DeformationState::FEEDBACK, _deformVertsFeedback);
    _stateMachine.ChangeState(DeformationState::DEFORM);
    LoadPreset(kFeedbackPreset);
    // Set after the state change, because DeformExit clears this flag and would wipe it if the
    // change runs it.
    _feedback = true;
    _feedbackCollisionSide = side;
    return false;
}

// Decides from the struck point alone whether a dent there would have any effect. True means that
// only feedback should play; a point without a partner on the far side counts as too close as
// well.
bool DeformablePlatform::TooCloseFeedback(COLLISIONSIDE side, IndexPoint2D mIndex) {
    const DeformPoint* p = GetDeformPoint(mIndex);
    const DeformPoint* far = GetDeformPoint(FarPoint(side, mIndex));
    if (!p || !far) return true;
    const Vec3 direction = PushDirection(side);
    const float F = IsWall(side) ? WallDeformForce : GroundDeformForce;
    if (_polygonCollider) _polygonCollider->SetEnabled(false);
    // Looks from the bulging side outwards, in the push direction, as far as a full-force dent
    // would move it. The hit only matters when InteractWithPlatforms is set.
    const RayHit hit = Raycast(far->StaticPosition().xy(), direction.xy(), F, _platformlayerMask);
    if (_polygonCollider) _polygonCollider->SetEnabled(true);
    if (InteractWithPlatforms && hit && hit.distance < kMinFreeRoom) return true;
    // Both limits hold together: room behind the far side (above) and the
    // depth limit, so a dent at its limit is refused even with a
    // neighbour in range.
    Vec3 v = direction * F;
    const float D = IsWall(side) ? WallMaxDepthDeformation : GroundMaxDepthDeformation;
    // Cuts the push to what the depth limit leaves. With a force of 10 and a limit of 25, a point
    // already 20 deep gets 5; one at 25 gets 0 and is refused. A limit of 0 or less skips this.
    if (D > 0 && Vec3::Distance(p->StaticPosition() + v, p->OriginalPosition()) > D)
        v = p->OriginalPosition() + direction * D - p->StaticPosition();
    return v.Length() < kMinPush;
}

// Pushes one surface point and its line for good. DeformImpressSide receives this as its action
// for a real dent, while DeformVertsFeedback takes its place for a shove.
void DeformablePlatform::DeformVerts(int vert, Vec3 forceDirection, Vec3 midPoint, COLLISIONSIDE side) {
    if (vert < 0 || vert >= static_cast<int>(_deformPoints.size())) return;
    DeformPoint& p = _deformPoints[static_cast<size_t>(vert)];
    const bool wall = IsWall(side);
    const float F = wall ? WallDeformForce : GroundDeformForce;
    const float R = wall ? WallDeformRadius : GroundDeformRadius;
    const float D = wall ? WallMaxDepthDeformation : GroundMaxDepthDeformation;
    // The push fades with distance from the blob's centre of mass: F at distance 0, down to 0 at
    // distance R.
    const float a = UtilityFunctions::Map(Vec3::Distance(p.StaticPosition(), midPoint), 0, R, F, 0);
    // Push depth along forceDirection, cut by whichever limit is nearer: the
    // room behind the far side, then the depth limit. Taking the smaller of
    // the two keeps a bulge out of a neighbour even at the depth limit.
    float depth = a;
    if (InteractWithPlatforms && a > 0) {
        if (const DeformPoint* far = GetDeformPoint(FarPoint(side, p.Index))) {
            // The ray starts one unit outside the far point and reaches as far as this point's
            // push, with a floor of 0.1 so that its length never gets close to zero.
            const RayHit hit = Raycast((far->StaticPosition() + forceDirection).xy(), forceDirection.xy(),
                                       std::max(a, 0.1f), _platformlayerMask);
            if (hit) depth = std::min(depth, hit.distance);
        }
    }
    // Measured with the full push a, not the depth already cut by a neighbour. With a limit of 25,
    // a point 20 deep and a push of 10 the result is 30, so room becomes 5 and the smaller of room
    // and depth wins.
    const float depthAfter = Vec3::Distance(p.StaticPosition() + forceDirection * a, p.OriginalPosition());
    if (D > 0 && depthAfter > D) {
        const float room = Vec3::Dot(p.OriginalPosition() + forceDirection * D - p.StaticPosition(), forceDirection);
        depth = std::min(depth, room);
    }
    // Room is negative for a point already past the limit; the floor of 0 keeps such a point from
    // being pulled back out.
    const Vec3 f = forceDirection * std::max(0.0f, depth);
    if (f.Length() < kMinPush) {
        // Uses the uncut push, so a point that can sink no further still visibly reacts to the
        // hit.
        p.FakeDeform(forceDirection * a, _deformPoints);
        return;
    }
    p.Deform(f, _deformPoints);
}

// Same falloff as DeformVerts but without limits or rays, since FakeDeform is used for every point
// and no lasting dent is meant.
void DeformablePlatform::DeformVertsFeedback(int vert, Vec3 forceDirection, Vec3 midPoint, COLLISIONSIDE side) {
    if (vert < 0 || vert >= static_cast<int>(_deformPoints.size())) return;
    DeformPoint& p = _deformPoints[static_cast<size_t>(vert)];
    const bool wall = IsWall(side);
    const float F = wall ? WallDeformForce : GroundDeformForce;
    const float R = wall ? WallDeformRadius : GroundDeformRadius;
    const float a = UtilityFunctions::Map(Vec3::Distance(p.StaticPosition(), midPoint), 0, R, F, 0);
    p.FakeDeform(forceDirection * a, _deformPoints);
}

// ---------------------------------------------------------------- deform step

void DeformablePlatform::DeformUpdate() {
    // A shove on another side must animate that side, not the one that holds the dent.
    const COLLISIONSIDE s = _feedback ? _feedbackCollisionSide : _currentDeformedSide;
    float maxVel = 0;
    Vec3 disp{};
    const int nc = _columnCount, nr = _rowCount;
    switch (s) {
        case COLLISIONSIDE::LEFT:
            for (int row = 0; row <= nr; ++row) Depression(0, row, {1, 0, 0}, s, maxVel, disp);
            break;
        case COLLISIONSIDE::RIGHT:
            for (int row = 0; row <= nr; ++row) Depression(nc, row, {-1, 0, 0}, s, maxVel, disp);
            break;
        case COLLISIONSIDE::TOP:
            for (int col = 0; col <= nc; ++col) Depression(col, nr, {0, -1, 0}, s, maxVel, disp);
            break;
        case COLLISIONSIDE::BOTTOM:
            for (int col = 0; col <= nc; ++col) Depression(col, 0, {0, 1, 0}, s, maxVel, disp);
            break;
        default: break;
    }
    // The player is moved once, by the longest push found, rather than once per line; adding the
    // lines up would carry the blob further than the surface moved.
    MovePlayer(disp);
    UpdateCollider();
    PushVertices();
    OnUpdatePlatformEvent.Raise();
    if (_reform) {
        // Cleared before the call, so a refused request is not tried again on the next step. When
        // Reform refuses, the sleep test below still runs.
        _reform = false;
        // A reform started now must spring back before the platform may
        // sleep; this step's velocities were measured on the old shape.
        if (Reform(false)) return;
    }
    // Lines already at rest add nothing to maxVel, so it stays 0 and the platform sleeps when no
    // line moved.
    if (maxVel < kSleepVelocity) {
        // The spring may come to rest a hair away from its target (at the
        // turn of a swing); the shape and the collider end exactly on it.
        SettlePoints();
        InstantUpdateCollider();
        _stateMachine.ChangeState(DeformationState::SLEEP);
    }
}

// Springs one line of points, from the struck side through to the far side, and works out how far
// the moving surface should carry the player.
void DeformablePlatform::Depression(int col, int row, Vec3 direction, COLLISIONSIDE side, float& maxSpringVel,
                                    Vec3& disp) {
    DeformPoint* p = GetDeformPoint({col, row});
    if (!p) return;
    const Vec3 rest = p->StaticPosition() - p->AnimationPosition();
    // Only the surface point is tested; when it is at rest the whole line is skipped for this
    // step.
    if (std::fabs(rest.x) < kRestEpsilon && std::fabs(rest.y) < kRestEpsilon) return;
    const float zeta = Zeta(), omega = Omega(), dt = GetTime().fixedDeltaTime;
    // Kept from before the spring step, so the ray below starts where the surface was and covers
    // the whole distance it travelled.
    const Vec3 before = p->AnimationPosition();
    p->SpringPoint(zeta, omega, dt, _vertices, GetTransform());
    const float moved = Vec3::Distance(before, p->AnimationPosition());
    const Vec3 velocityDir = p->SpringVelocity().Normalized();

    const bool player = TerrainPlayer::Present(GetScene());
    const Vec3 anchor = player ? TerrainPlayer::AnchorPosition(GetScene()) : Vec3{};
    const Vec2 size = player ? TerrainPlayer::ShapeSize(GetScene()) : Vec2{};
    auto consider = [&](Vec3 from) {
        if (moved <= 0) return;
        // The blob rides a skin's width above the surface; the ray reaches
        // across that gap so a surface springing up meets it.
        const RayHit hit = Raycast(from.xy(), velocityDir.xy(), moved + kPlayerSkinReach, _playerlayerMask);
        if (!hit) return;
        const Vec3 candidate = velocityDir * moved;
        // Keeps the longest push over all lines, since disp is shared by every call within a step.
        if (candidate.Length() > disp.Length()) disp = candidate;
    };
    if (player) {
        // The anchor is the blob's bottom-left corner. Against a platform's bottom the blob
        // touches with its top, and against a left side with its right edge, so the test point
        // moves there; for the top and the right side the corner already lies on the touching
        // edge.
        Vec3 c = anchor;
        if (side == COLLISIONSIDE::BOTTOM) c += Vec3{0, size.y, 0};
        if (side == COLLISIONSIDE::LEFT) c += Vec3{size.x, 0, 0};
        if (UtilityFunctions::WithinPointRect(before, c, {WallMaxDepthDeformation, GroundMaxDepthDeformation}))
            consider(before);
    }
    // The rest of the line moves before the far side is examined, so the far point's position
    // below is the new one.
    for (DeformPoint* q = p->Next(direction, _deformPoints, true); q; q = q->Next(direction, _deformPoints, true))
        q->SpringPoint(zeta, omega, dt, _vertices, GetTransform());
    if (player) {
        const DeformPoint* far = GetDeformPoint(FarPoint(side, p->Index));
        // A blob resting on the bulge is carried too. The distance and direction come from the
        // near point, because the line moves as one.
        if (far && UtilityFunctions::WithinPointRect(far->AnimationPosition(), anchor,
                                                     {WallMaxDepthDeformation, GroundMaxDepthDeformation}))
            consider(far->AnimationPosition());
    }
    maxSpringVel = std::max(maxSpringVel, p->SpringVelocity().Length());
}

void DeformablePlatform::MovePlayer(Vec3 displacement) {
    if (!TerrainPlayer::Present(GetScene())) return;
    const COLLISIONSIDE s = _feedback ? _feedbackCollisionSide : _currentDeformedSide;
    // A wall springing back sideways pushes into the blob, so its offset and collider are reset
    // before it is moved.
    if (IsWall(s) && _reforming) {
        TerrainPlayer::SetJumpingOffset(GetScene());
        TerrainPlayer::ResetCollider(GetScene(), true);
    }
    TerrainPlayer::Move(GetScene(), displacement);
}

void DeformablePlatform::DeformExit() {
    // Only a finished reform frees the platform for a dent in a different side. After a dent or a
    // shove the recorded side stays.
    if (_reforming) {
        _reforming = false;
        _currentDeformedSide = COLLISIONSIDE::UNKNOWN;
    }
    _feedback = false;
}

// ---------------------------------------------------------------- reform

bool DeformablePlatform::Reform(bool ChangeThrowForce) {
    // No recorded side means no dent, so there is nothing to spring back.
    if (_currentDeformedSide == COLLISIONSIDE::UNKNOWN) return false;
    if (ChangeThrowForce) {
        LoadPreset(kResetReformPreset);
    } else {
        if (immuneResetField) return false;
        // Must come before the static positions are reset: the throw is measured from original
        // minus static, which would be zero afterwards.
        ThrowPlayer(MaxThrowForce);
        LoadPreset(kThrowReformPreset);
    }
    // Only the targets jump back; the animated positions follow through the spring in the coming
    // steps.
    for (DeformPoint& p : _deformPoints) p.StaticPosition() = p.OriginalPosition();
    // DeformExit clears the side while _reforming is set, so the side is saved and written back in
    // case the state change runs it during an earlier reform.
    const COLLISIONSIDE s = _currentDeformedSide;
    _stateMachine.ChangeState(DeformationState::DEFORM);
    _reforming = true;
    _currentDeformedSide = s;
    return true;
}

// Returns the vector from the dented surface back to its original place, so it points out of the
// dent. A left side pushed from x 0 to x 10 gives -10 in x, and its length is the depth of the
// dent.
Vec3 DeformablePlatform::FindPlayerInDeformation(bool onlyWalls) {
    if (!TerrainPlayer::Present(GetScene())) return {};
    Vec3 result{};
    bool found = false;
    const Vec3 anchor = TerrainPlayer::AnchorPosition(GetScene());
    const Vec2 box{WallMaxDepthDeformation, GroundMaxDepthDeformation};
    const COLLISIONSIDE side = _currentDeformedSide;
    if (side == COLLISIONSIDE::LEFT || side == COLLISIONSIDE::RIGHT) {
        const int nearCol = side == COLLISIONSIDE::LEFT ? 0 : _columnCount;
        const int farCol = side == COLLISIONSIDE::LEFT ? _columnCount : 0;
        for (int i = 0; i <= _rowCount; ++i) {
            const DeformPoint* p = GetDeformPoint({nearCol, i});
            const DeformPoint* q = GetDeformPoint({farCol, i});
            if (!p || !q) continue;
            const Vec3 d = p->OriginalPosition() - p->StaticPosition();
            // An undented row has nothing to hold the player.
            if (d.Length() <= 0) continue;
            if (!UtilityFunctions::WithinPointRect(p->AnimationPosition(), anchor, box)) continue;
            const Vec3 u = d.Normalized();
            // The first ray crosses the hollow from the dented surface to where it used to be. The
            // second looks onward from the far side's bulge, and a hit there gives the opposite
            // direction.
            const bool hit1 = static_cast<bool>(Raycast(p->StaticPosition().xy(), u.xy(), d.Length(), _playerlayerMask));
            const bool hit2 = static_cast<bool>(Raycast(q->StaticPosition().xy(), (-u).xy(), d.Length(), _playerlayerMask));
            found = found || hit1 || hit2;
            // Walls search every row and keep the deepest one that holds the player, while the top
            // and bottom search below stops at the first column that does.
            if (hit1 && d.Length() > result.Length()) result = d;
            if (hit2 && d.Length() > result.Length()) result = -d;
        }
    }
    if (!onlyWalls && (side == COLLISIONSIDE::TOP || side == COLLISIONSIDE::BOTTOM)) {
        const int row = side == COLLISIONSIDE::TOP ? _rowCount : 0;
        for (int i = 0; i <= _columnCount && !found; ++i) {
            const DeformPoint* p = GetDeformPoint({i, row});
            if (!p) continue;
            const Vec3 d = p->OriginalPosition() - p->StaticPosition();
            if (d.Length() <= 0) continue;
            if (!UtilityFunctions::WithinPointRect(p->AnimationPosition(), anchor, box)) continue;
            if (Raycast(p->StaticPosition().xy(), d.Normalized().xy(), d.Length(), _playerlayerMask)) {
                result = d;
                found = true;
            }
        }
    }
    return found ? result : Vec3{};
}

void DeformablePlatform::ThrowPlayer(float maxSpeed) {
    const Vec3 v = FindPlayerInDeformation(false);
    if (v == Vec3{}) return;
    const float D = IsWall(_currentDeformedSide) ? WallMaxDepthDeformation : GroundMaxDepthDeformation;
    // A shallow dent throws more softly: depth 10 with a limit of 40 gives a quarter of the speed.
    // Without a limit there is nothing to compare with, so the full speed is used.
    if (D > 0) maxSpeed *= Clamp01(v.Length() / D);
    Vec3 velocity = v.Normalized() * maxSpeed;
    if (IsWall(_impressionInfo.Side)) velocity += Vec3{0, UpThrowForce, 0};
    TerrainPlayer::TurnOffDashing(GetScene(), kThrowNoDashTime);
    TerrainPlayer::AddVelocity(GetScene(), velocity);
    TerrainPlayer::DeactivateDashStates(GetScene(), kThrowDashStatesOffTime);
    // Without a velocity the blob is going nowhere, so the collider stays on. Otherwise it goes
    // off briefly, or the blob would be caught by the surface it is leaving.
    if (velocity != Vec3{} && _polygonCollider) {
        _polygonCollider->SetEnabled(false);
        StartSequence(*this, ReenableColliderAfter(kThrowColliderOffTime), "collider");
    }
}

Sequence DeformablePlatform::ReenableColliderAfter(float seconds) {
    co_await Wait(seconds);
    if (_polygonCollider) _polygonCollider->SetEnabled(true);
}

// ---------------------------------------------------------------- outline

Sequence DeformablePlatform::PulsingOutline() {
    float t = 0;
    float intensity = 0;  // what the outline was last given
    auto pulsing = [this] { return InsideResetBeam && !_reforming; };
    for (;;) {
        while (pulsing()) {
            // PingPong swings between 0 and 1, so the intensity swings between 0.3 and 1; at t =
            // 0.5 it is 0.3 + 0.7 * 0.5 = 0.65.
            intensity = kPulseMinIntensity + (1 - kPulseMinIntensity) * terrain::PingPong(t, 1);
            if (_highlighter && !_highlighter->Flashing) _highlighter->SetIntensity(intensity);
            t += DeltaTime();
            co_await NextFrame();
        }
        // Fade out from where the outline was; once it is dark, leave it to
        // a flash or the next beam.
        const float last = intensity;
        t = 0;
        while (t < kPulseFadeTime && !pulsing() && last > 0) {
            intensity = Lerp(last, 0, t / kPulseFadeTime);
            if (_highlighter && !_highlighter->Flashing) _highlighter->SetIntensity(intensity);
            t += DeltaTime();
            co_await NextFrame();
        }
        // The fade loop stops just short of dark, so the exact 0 is written here. With last at 0
        // there was no pulse to fade and the outline is left untouched.
        if (last > 0 && _highlighter && !_highlighter->Flashing) _highlighter->SetIntensity(0);
        intensity = 0;
        // With no beam and nothing to fade, both loops above are skipped. This wait is then the
        // only one, and without it the outer loop would never hand back control.
        co_await NextFrame();
        t = 0;
    }
}

void DeformablePlatform::FlashPlatform() {
    if (immuneResetField || !_highlighter) return;
    StartSequence(*this, Flash(), "flash");
}

// Uses _highlighter without a check, relying on FlashPlatform to start it only when there is one.
// The whole flash takes 1.5 seconds: 0.5 held, then 1 fading.
Sequence DeformablePlatform::Flash() {
    // Raised first and dropped last, so PulsingOutline does not write its own intensity in
    // between.
    _highlighter->Flashing = true;
    _highlighter->Highlight = true;
    _highlighter->SetIntensity(1);
    co_await Wait(kFlashHoldTime);
    co_await TweenValue(1.0f, 0.0f, kFlashFadeTime, EaseType::Linear, [this](float v) { _highlighter->SetIntensity(v); });
    _highlighter->Highlight = false;
    _highlighter->Flashing = false;
}

// ---------------------------------------------------------------- registration

static const bool kDeformablePlatformRegistration = [] {
    ComponentType<DeformablePlatform> type("DeformablePlatform");
    terrain::SoftPlatformFields(type)
        .Field("WallDeformForce", &DeformablePlatform::WallDeformForce)
        .Field("WallDeformRadius", &DeformablePlatform::WallDeformRadius)
        .Field("WallMaxDepthDeformation", &DeformablePlatform::WallMaxDepthDeformation)
        .Field("GroundDeformForce", &DeformablePlatform::GroundDeformForce)
        .Field("GroundDeformRadius", &DeformablePlatform::GroundDeformRadius)
        .Field("GroundMaxDepthDeformation", &DeformablePlatform::GroundMaxDepthDeformation)
        .Field("MaxThrowForce", &DeformablePlatform::MaxThrowForce)
        .Field("UpThrowForce", &DeformablePlatform::UpThrowForce)
        .Field("InteractWithPlatforms", &DeformablePlatform::InteractWithPlatforms)
        .Field("InsideResetBeam", &DeformablePlatform::InsideResetBeam)
        .Field("immuneResetField", &DeformablePlatform::immuneResetField)
        .Field("deformSound", &DeformablePlatform::deformSound);
    // The lookup needs the entry made by ComponentType above, so it has to follow it.
    TypeInfo* info = ComponentRegistry::Get().FindMutable("DeformablePlatform");
    MalleablePlatform::AddSortingFields(*info);
    // Presets are written as [frequency, percentage decay, time decay] triples.
    FieldInfo presets;
    presets.name = "SpringOptions";
    presets.kind = FieldKind::Vec3List;
    // Replaces the whole list, keeping the order of the triples, as the position in the list
    // selects the preset. A triple of 3, 0.5, 0.2 passes; a decay of exactly 0 or 1 is refused
    // with the error text.
    presets.set = [](Component& c, const FieldValue& v, std::string& error) {
        std::vector<Vec3> triples;
        if (!detail::AssignField(triples, v, error)) return false;
        auto& platform = static_cast<DeformablePlatform&>(c);
        platform.SpringOptions.clear();
        for (const Vec3& t : triples) {
            if (t.x <= 0 || t.y <= 0 || t.y >= 1 || t.z <= 0) {
                error = "a spring preset needs a frequency above 0, a decay between 0 and 1 and a decay time above 0";
                return false;
            }
            SpringIdentity s;
            s.Frequency = t.x;
            s.PercentageDecay = t.y;
            s.TimeDecay = t.z;
            platform.SpringOptions.push_back(s);
        }
        return true;
    };
    info->fields.push_back(std::move(presets));
    return true;
}();

}  // namespace sq
