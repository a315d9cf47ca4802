/*
 * On the first frame, builds a unit quad and hands it to the object's MeshRenderer, if there is
 * one.
 */
#include "dressing/BuildQuad.h"

#include "core/MeshBuilder.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void BuildQuad::OnFirstFrame() {
    if (auto* renderer = GetComponent<MeshRenderer>()) {
        MeshBuilder builder;
        renderer->mesh = builder.CreateUnitQuadMesh();
    }
}

static const auto kBuildQuadRegistration = ComponentType<BuildQuad>("BuildQuad");

}  // namespace sq
