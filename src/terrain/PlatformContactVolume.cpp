#include "terrain/PlatformContactVolume.h"

#include <cmath>

#include "platform/Collider.h"
#include "platform/Scene.h"
#include "terrain/MalleablePlatform.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

static constexpr const char* kVolumeName = "ContactVolume";

PlatformContactVolume* PlatformContactVolume::AttachTo(MalleablePlatform& platform) {
    Object& owner = platform.GetObject();
    Object* child = nullptr;
    for (Object* c : owner.Children())
        if (c->Name() == kVolumeName) child = c;
    if (!child) child = owner.GetScene().CreateObject(kVolumeName, &owner);
    child->SetLayer(Layers::NameToLayer("Trigger"));
    auto* box = child->GetComponent<BoxCollider>();
    if (!box) box = child->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // It lies on its own platform and its neighbours for ever; only the blob counts.
    box->meetsOnly = [](const Collider& other) { return TerrainPlayer::IsPlayer(other.GetScene(), other); };
    // The box lives in the platform's unit square: the margin in units
    // becomes a share of each side.
    const Vec3 s = owner.GetTransform().LossyScale();
    const float w = std::fabs(s.x) > 0 ? std::fabs(s.x) : 1, h = std::fabs(s.y) > 0 ? std::fabs(s.y) : 1;
    box->SetSize({1 + 2 * kMargin / w, 1 + 2 * kMargin / h});
    box->SetOffset({0.5f, 0.5f});
    auto* volume = child->GetComponent<PlatformContactVolume>();
    if (!volume) volume = child->AddComponent<PlatformContactVolume>();
    volume->_platform = Weak<MalleablePlatform>(&platform);
    return volume;
}

void PlatformContactVolume::OnTriggerEnter(Collider& other) {
    if (MalleablePlatform* p = _platform.get()) p->PlayerContactEnter(other);
}

void PlatformContactVolume::OnTriggerStay(Collider& other) {
    if (MalleablePlatform* p = _platform.get()) p->PlayerContactStay(other);
}

void PlatformContactVolume::OnTriggerLeave(Collider& other) {
    if (MalleablePlatform* p = _platform.get()) p->PlayerContactLeave(other);
}

}  // namespace sq
