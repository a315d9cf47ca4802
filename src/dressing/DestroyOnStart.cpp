/*
 * Has the scene destroy the component's own object on its first frame, so OnCreate calls come
 * before that.
 */
#include "dressing/DestroyOnStart.h"

#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void DestroyOnStart::OnFirstFrame() { GetScene().Destroy(&GetObject()); }

namespace {
const bool kDestroyOnStartRegistration = [] {
    ComponentType<DestroyOnStart>("DestroyOnStart");
    return true;
}();
}  // namespace

}  // namespace sq
