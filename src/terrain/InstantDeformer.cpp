/*
 * Runs once on the first frame: it collects the solid platform-layer colliders around the object,
 * takes the first whose object carries a DeformablePlatform, and has that platform dent itself at
 * the object's position. The object is then destroyed, whether or not a platform was found.
 */
#include "terrain/InstantDeformer.h"

#include <vector>

#include "core/UtilityFunctions.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "terrain/DeformablePlatform.h"

namespace sq {

// The marker finds its platform within this many units.
static constexpr float kSearchRadius = 6;

void InstantDeformer::OnFirstFrame() {
    _collider = GetComponent<CircleCollider>();
    const Vec3 position = GetTransform().Position();
    std::vector<Collider*> found;
    QueryFilter filter;
    filter.layerMask = Layers::Mask({"Platform"});
    filter.hitTriggers = false;
    GetEngine().GetPhysics().OverlapCircle(position.xy(), kSearchRadius, found, filter);
    for (Collider* c : found) {
        auto* platform = c->GetObject().GetComponent<DeformablePlatform>();
        if (!platform) continue;
        // The nearest grid point supplies the coordinate along the face; the switch overrides only
        // the one across it. With SideToDeform at BOTTOM the struck face is TOP, so x is kept and
        // y becomes RowCount().
        IndexPoint2D mIndex = platform->GetDeformPointIndex(position);
        // The dent runs along the struck face; a marker placed a little
        // off it still means that face.
        switch (UtilityFunctions::GetOppositeCollisionSide(SideToDeform)) {
            case COLLISIONSIDE::TOP: mIndex.y = platform->RowCount(); break;
            case COLLISIONSIDE::BOTTOM: mIndex.y = 0; break;
            case COLLISIONSIDE::LEFT: mIndex.x = 0; break;
            case COLLISIONSIDE::RIGHT: mIndex.x = platform->ColumnCount(); break;
            default: break;
        }
        platform->Deform(SideToDeform, position, mIndex, false);
        // Leaves the loop over found colliders, so at most one platform is dented even when
        // several lie in range.
        break;
    }
    if (_collider) _collider->SetEnabled(false);
    GetScene().Destroy(&GetObject());
}

static const auto kInstantDeformerRegistration = ComponentType<InstantDeformer>("InstantDeformer")
                                                     .EnumField("SideToDeform", &InstantDeformer::SideToDeform,
                                                                CollisionSideNames());

}  // namespace sq
