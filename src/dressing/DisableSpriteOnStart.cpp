/*
 * Switches off the object's sprite renderer on the first frame and leaves the object itself in
 * place; an object without a sprite is unaffected.
 */
#include "dressing/DisableSpriteOnStart.h"

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void DisableSpriteOnStart::OnFirstFrame() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
}

namespace {
const bool kDisableSpriteOnStartRegistration = [] {
    ComponentType<DisableSpriteOnStart>("DisableSpriteOnStart");
    return true;
}();
}  // namespace

}  // namespace sq
