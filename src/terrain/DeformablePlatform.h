#pragma once
// The terrain the game is built around: soft terrain that a dash dents for
// good. A dent pushes a stretch of one side in; the whole row or column of
// material moves, so the opposite side bulges out by as much. Only one side
// holds a dent at a time; a dash into another side, or into a side that
// cannot sink further, only shoves the surface for show. A reset beam, the
// reform pulse or a level reset springs the shape back (a beam also throws
// a blob sitting in the dent out of it).
#include <string>
#include <vector>

#include "core/IResetable.h"
#include "core/SpringIdentity.h"
#include "platform/Sequence.h"
#include "terrain/MalleablePlatform.h"

namespace sq {

class PlatformHighlighter;

class DeformablePlatform : public MalleablePlatform, public IResetable {
public:
    // ---- designer fields ----
    // Spring presets: 0 dents and impressions, 1 a reform that throws the
    // player, 2 a reform by a reset, 3 feedback. Missing entries use the
    // platform's own Frequency / PercentageDecay / TimeDecay.
    std::vector<SpringIdentity> SpringOptions;
    float WallDeformForce = 10;            // units: dent depth at the centre, left or right side
    float WallDeformRadius = 90;           // units
    float WallMaxDepthDeformation = -1;    // units, <= 0 unlimited; also the width of the player box
    float GroundDeformForce = 10;          // units: dent depth at the centre, top or bottom
    float GroundDeformRadius = 90;         // units
    float GroundMaxDepthDeformation = -1;  // units, <= 0 unlimited; also the height of the player box
    float MaxThrowForce = 0;               // units/s given to a blob thrown out of a reforming dent
    float UpThrowForce = 200;              // units/s extra upward when the last contact was a side
    bool InteractWithPlatforms = false;    // a bulge stops at platforms behind the far side
    bool InsideResetBeam = false;          // set and cleared by reset beams; drives the pulsing outline
    bool immuneResetField = false;         // beams and throwing reforms leave this platform alone
    std::string deformSound = "sfx/dent";  // played when a dash makes a dent
    bool _reform = false;                  // reform (throwing) at the end of the next deform step

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // ---- operations ----
    // A dash hit: objSide is the blob's side that hit, midPoint its centre
    // of mass. True when a dent was made.
    bool Deform(COLLISIONSIDE objSide, Vec3 midPoint, bool playSound);
    bool Deform(COLLISIONSIDE objSide, Vec3 midPoint, IndexPoint2D mIndex, bool playSound);
    // Springs the shape back; with ChangeThrowForce false the blob in the
    // dent is thrown out (and immune platforms refuse). True when a reform started.
    bool Reform(bool ChangeThrowForce);
    // The push-in vector of the dent holding the player, zero when the player is not in it.
    Vec3 FindPlayerInDeformation(bool onlyWalls);
    void ThrowPlayer(float maxSpeed);
    bool TooCloseFeedback(COLLISIONSIDE side, IndexPoint2D mIndex);
    void Depression(int col, int row, Vec3 direction, COLLISIONSIDE side, float& maxSpringVel, Vec3& disp);
    void MovePlayer(Vec3 displacement);
    void DeformVerts(int vert, Vec3 forceDirection, Vec3 midPoint, COLLISIONSIDE side);
    void DeformVertsFeedback(int vert, Vec3 forceDirection, Vec3 midPoint, COLLISIONSIDE side);
    void LoadSpringIdentity(const SpringIdentity& newIdentity);
    void FlashPlatform();
    bool IsReforming() const { return _reforming; }
    bool IsFeedback() const { return _feedback; }
    // A level reset: reform without throwing.
    void Reset() override { Reform(true); }

    // The cell size chosen for a platform of this size (6, 12 or 24).
    static float CellSizeFor(Vec3 scale);
    float GridCellSizeFor(Vec3 size) const override { return CellSizeFor(size); }

protected:
    void OnSleepStart() override;
    void ImpressionStart() override;

private:
    void DeformUpdate();
    void DeformExit();
    void LoadPreset(size_t k);
    // Far end of a point's line through the platform and the push direction into it.
    IndexPoint2D FarPoint(COLLISIONSIDE side, IndexPoint2D from) const;
    static Vec3 PushDirection(COLLISIONSIDE side);
    bool IsWall(COLLISIONSIDE side) const { return side == COLLISIONSIDE::LEFT || side == COLLISIONSIDE::RIGHT; }
    void PlaySound(const std::string& name);
    Sequence PulsingOutline();
    Sequence Flash();
    Sequence ReenableColliderAfter(float seconds);

    bool _feedback = false;
    COLLISIONSIDE _feedbackCollisionSide = COLLISIONSIDE::UNKNOWN;
    bool _reforming = false;
    PlatformHighlighter* _highlighter = nullptr;
    SpringIdentity _ownSpring;  // the designer values, for presets that are missing
    PointAction _deformVerts;
    PointAction _deformVertsFeedback;
    // The game manager's ResetSituation, while subscribed.
    Weak<Component> _sceneFlow;
    uint64_t _resetSituationToken = 0;
};

}  // namespace sq
