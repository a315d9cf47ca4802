/*
 * Hands its layer and order to the object's text renderer a single time, at the first frame, so
 * values set later are not passed on.
 */
#include "dressing/UtilitySetTextMeshLayer.h"

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void UtilitySetTextMeshLayer::OnFirstFrame() {
    // With no text renderer there is nothing to do.
    if (auto* text = GetComponent<TextRenderer>()) {
        text->sortingLayer = layerString;
        text->sortingOrder = layerOrder;
    }
}

namespace {
const bool kUtilitySetTextMeshLayerRegistration = [] {
    ComponentType<UtilitySetTextMeshLayer>("UtilitySetTextMeshLayer")
        .Field("layerString", &UtilitySetTextMeshLayer::layerString)
        .Field("layerOrder", &UtilitySetTextMeshLayer::layerOrder);
    return true;
}();
}  // namespace

}  // namespace sq
