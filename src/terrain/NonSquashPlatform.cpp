/*
 * Sets up a soft platform and plays an effect where a dash lands. On creation the cell size is
 * chosen before the base class runs its own creation, and the type and sleeping state are set
 * after it.
 */
#include "terrain/NonSquashPlatform.h"

#include "core/UtilityFunctions.h"
#include "platform/Registry.h"
#include "terrain/SoftPlatformFields.h"
#include "platform/Render.h"
#include "terrain/TerrainMath.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

void NonSquashPlatform::OnCreate() {
    // Mid-sized platforms keep a finer grid so their impressions stay round.
    const int w = terrain::RoundHalfEven(GetTransform().LossyScale().x);
    // The width is rounded to a whole number first, so 95.7 counts as 96 and gets cells of 12,
    // while 120 gets 24.
    _gridCellSize = (96 <= w && w <= 119) ? 12.0f : 24.0f;
    MalleablePlatform::OnCreate();
    Type = PlatformType::NONSQUASH;
    _stateMachine.ChangeState(DeformationState::SLEEP);
}

void NonSquashPlatform::PlayDashIntoParticles(COLLISIONSIDE objSide, Vec3 midPoint) {
    Vec3 mid = midPoint;
    const IndexPoint2D i =
        GetDeformPointIndex(UtilityFunctions::GetOppositeCollisionSide(objSide), TerrainPlayer::AnchorPosition(GetScene()), mid);
    // An index with no grid point behind it gives no effect.
    if (DeformPoint* p = GetDeformPoint(i)) DeformParticles(objSide, p->AnimationPosition(), p);
}

static const bool kNonSquashPlatformRegistration = [] {
    ComponentType<NonSquashPlatform> type("NonSquashPlatform");
    terrain::SoftPlatformFields(type);
    MalleablePlatform::AddSortingFields(*ComponentRegistry::Get().FindMutable("NonSquashPlatform"));
    return true;
}();

}  // namespace sq
