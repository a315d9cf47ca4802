#include "character/StayGrounded.h"

#include "mechanisms/ComponentDisabler.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "terrain/DeformPoint.h"
#include "terrain/MalleablePlatform.h"

namespace sq {

namespace {

// The search ray has no practical end: whatever lies under the decoration counts.
constexpr float kUnlimited = 1.0e6f;  // units

}  // namespace

void StayGrounded::OnFirstFrame() {
    _raycastDirection = -GetTransform().Up();
    const Vec3 position = GetTransform().Position();
    _rayOrigin = position - _raycastDirection * _raycastHieght;
    Engine& engine = GetEngine();
    QueryFilter filter;
    filter.layerMask = Layers::Mask({"Platform"});
    const RayHit hit = engine.GetPhysics().Raycast(_rayOrigin.xy(), _raycastDirection.xy(), kUnlimited, filter);
    if (!hit) return;
    auto* platform = hit.collider->GetObject().GetComponentInParent<MalleablePlatform>();
    if (!platform) return;
    HasAttachedDeformPlatform = true;
    const IndexPoint2D index = platform->GetDeformPointIndex(position);
    if (!platform->ValidIndexPointII(index)) return;
    const DeformPoint* point = platform->GetDeformPoint(index);
    if (!point) return;
    _attachedPlatform = platform;
    _attachedIndex = index;
    _attached = true;
    GetTransform().SetPosition(point->AnimationPosition());
    _updateToken = platform->OnUpdatePlatformEvent.Subscribe([this] { UpdatePosition(); });
    // Off screen nobody sees it ride: the culler switches it off, and it
    // catches up with the surface when it comes back into view.
    ComponentDisabler::AddComponent(GetObject(), {this});
}

void StayGrounded::OnEnable() {
    if (_attached) UpdatePosition();
}

void StayGrounded::OnFrame() {
    const MalleablePlatform* platform = _attachedPlatform.get();
    if (_attached && platform && platform->CurrentState() != DeformationState::DEFORM) isMoving = false;
}

void StayGrounded::OnDestroy() {
    if (MalleablePlatform* platform = _attachedPlatform.get()) platform->OnUpdatePlatformEvent.Unsubscribe(_updateToken);
}

void StayGrounded::UpdatePosition() {
    MalleablePlatform* platform = _attachedPlatform.get();
    if (!platform || !IsActiveAndEnabled()) return;
    const DeformPoint* point = platform->GetDeformPoint(_attachedIndex);
    if (!point) return;
    GetTransform().SetPosition(point->AnimationPosition());
    if (!platform->IsCornerPoint(_attachedIndex)) Rotation();
    isMoving = true;
}

float StayGrounded::Rotation() {
    MalleablePlatform* platform = _attachedPlatform.get();
    const DeformPoint* here = platform ? platform->GetDeformPoint(_attachedIndex) : nullptr;
    if (!here) return GetTransform().Rotation();
    auto at = [&](IndexPoint2D step) { return platform->GetDeformPoint(_attachedIndex + step); };
    // On an edge one neighbour is missing; the edge runs toward the one
    // picked here, and its outward side is a quarter turn from that.
    const DeformPoint* neighbour = here;
    if (!at(IndexPoint2D::North)) neighbour = at(IndexPoint2D::East);
    if (!at(IndexPoint2D::South)) neighbour = at(IndexPoint2D::West);
    if (!at(IndexPoint2D::West)) neighbour = at(IndexPoint2D::North);
    if (!at(IndexPoint2D::East)) neighbour = at(IndexPoint2D::South);
    if (!neighbour) return GetTransform().Rotation();
    const Vec2 along = (neighbour->AnimationPosition() - here->AnimationPosition()).xy().Normalized();
    if (along.SqrLength() == 0) return GetTransform().Rotation();
    const Vec2 up = Vec2::Perpendicular(along);  // forward x along
    const float angle = Vec2::SignedAngle({0, 1}, up);
    GetTransform().SetRotation(angle);
    return angle;
}

namespace {

const bool kStayGroundedRegistration = [] {
    ComponentType<StayGrounded>("StayGrounded").Field("_raycastHieght", &StayGrounded::_raycastHieght);
    return true;
}();

}  // namespace

}  // namespace sq
