#include "mechanisms/PlatformTriggerVolume.h"

#include <cmath>

#include "core/IPassenger.h"
#include "platform/Collider.h"
#include "platform/Scene.h"

namespace sq {

BoxCollider* PlatformTriggerVolume::Attach(Object& owner, const char* name) {
    Object* child = nullptr;
    for (Object* c : owner.Children())
        if (c->Name() == name) child = c;
    if (!child) child = owner.GetScene().CreateObject(name, &owner);
    child->SetLayer(Layers::NameToLayer("Trigger"));
    auto* box = child->GetComponent<BoxCollider>();
    if (!box) box = child->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // It lies on its own platform and its neighbours for ever; only the blob counts.
    box->meetsOnly = [](const Collider& other) { return IPassenger::Of(&other) != nullptr; };
    // The box lives in the platform's unit square: the margin in units
    // becomes a share of each side.
    const Vec3 s = owner.GetTransform().LossyScale();
    const float w = std::fabs(s.x) > 0 ? std::fabs(s.x) : 1, h = std::fabs(s.y) > 0 ? std::fabs(s.y) : 1;
    box->SetSize({1 + 2 * kMargin / w, 1 + 2 * kMargin / h});
    box->SetOffset({0.5f, 0.5f});
    return box;
}

}  // namespace sq
