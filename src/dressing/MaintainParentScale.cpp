/*
 * Overwrites the object's local scale with its parent's every frame, so a scale set by other code
 * does not last.
 */
#include "dressing/MaintainParentScale.h"

#include "platform/Registry.h"

namespace sq {

void MaintainParentScale::OnFrame() {
    // An object without a parent keeps its scale.
    if (const Object* parent = GetObject().Parent()) GetTransform().SetLocalScale(parent->GetTransform().LocalScale());
}

namespace {
const bool kMaintainParentScaleRegistration = [] {
    ComponentType<MaintainParentScale>("MaintainParentScale");
    return true;
}();
}  // namespace

}  // namespace sq
