/*
 * Moves its object to a deform point each time the platform raises its update event, from Attach
 * until Detach, which disabling or destroying also runs.
 */
#include "terrain/UpdateParticlePostionHelper.h"

#include "terrain/MalleablePlatform.h"

namespace sq {

void UpdateParticlePostionHelper::Attach(MalleablePlatform& platform, DeformPoint* point) {
    // Drops any earlier subscription, whose token would otherwise be overwritten and lost.
    Detach();
    _attachedPlatform = Weak<MalleablePlatform>(&platform);
    _attachedDeformPoint = point;
    _token = platform.OnUpdatePlatformEvent.Subscribe([this] { Follow(); });
}

void UpdateParticlePostionHelper::Follow() {
    if (!_attachedDeformPoint || !_attachedPlatform) return;
    Vec3 p = _attachedDeformPoint->AnimationPosition();
    // Keeps the effect's own depth; only x and y follow.
    p.z = GetTransform().Position().z;
    GetTransform().SetPosition(p);
}

void UpdateParticlePostionHelper::Detach() {
    // The platform may already be gone; the zeroed token lets Detach run twice.
    if (MalleablePlatform* platform = _attachedPlatform.get())
        if (_token) platform->OnUpdatePlatformEvent.Unsubscribe(_token);
    _token = 0;
    _attachedPlatform.reset();
    _attachedDeformPoint = nullptr;
}

void UpdateParticlePostionHelper::OnDisable() { Detach(); }

void UpdateParticlePostionHelper::OnDestroy() { Detach(); }

}  // namespace sq
