/*
 * Copies a sorting layer and order to the object's LineRenderer once, on the first frame.
 */
#include "dressing/LineRendererSpriteProperties.h"

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void LineRendererSpriteProperties::OnFirstFrame() {
    // Without a LineRenderer nothing happens, and later changes to SpriteProps are not picked up.
    if (auto* line = GetComponent<LineRenderer>()) {
        line->sortingLayer = SpriteProps.SortingLayerName;
        line->sortingOrder = SpriteProps.SortingLayerOrder;
    }
}

namespace {
const bool kLineRendererSpritePropertiesRegistration = [] {
    ComponentType<LineRendererSpriteProperties>("LineRendererSpriteProperties");
    return true;
}();
}  // namespace

}  // namespace sq
