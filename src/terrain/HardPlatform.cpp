#include "terrain/HardPlatform.h"

#include "core/MeshBuilder.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void HardPlatform::OnCreate() {
    Platform::OnCreate();
    Type = PlatformType::HARD;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetObject().AddComponent<MeshRenderer>();
    MeshBuilder builder;
    renderer->mesh = builder.CreateUnitQuadMesh();
    // Lit from above: the quad's top edge at the platform colour, its
    // bottom a little darker (the renderer's colour tints both).
    constexpr float kBottomShade = 0.8f;
    const Color bottom(kBottomShade, kBottomShade, kBottomShade, 1);
    renderer->mesh.colors = {bottom, Color::White(), Color::White(), bottom};
    auto* collider = GetComponent<PolygonCollider>();
    if (!collider) collider = GetObject().AddComponent<PolygonCollider>();
    const Vec2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    collider->SetPoints(std::span<const Vec2>(square));
}

void HardPlatform::OnFirstFrame() {
    Platform::OnFirstFrame();
    Type = PlatformType::HARD;
}

static const auto kHardPlatformRegistration = ComponentType<HardPlatform>("HardPlatform")
                                                  .Field("HardPlatformHolder", &HardPlatform::HardPlatformHolder)
                                                  .Field("MakePlatformHolder", &HardPlatform::MakePlatformHolder);

}  // namespace sq
