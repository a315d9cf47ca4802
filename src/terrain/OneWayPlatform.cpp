/*
 * Marks a platform as one-way, gives it a unit quad to draw and plays the feedback for a blob
 * going through. The feedback shakes the camera first, then moves the first child object to the
 * contact and plays the effect it carries.
 */
#include "terrain/OneWayPlatform.h"

#include "core/IEffect.h"
#include "core/MeshBuilder.h"
#include "platform/CameraShake.h"
#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

void OneWayPlatform::OnCreate() {
    Platform::OnCreate();
    // The blob's physics asks for the kind before any first frame runs.
    Type = PlatformType::ONE_WAY;
}

void OneWayPlatform::OnFirstFrame() {
    Platform::OnFirstFrame();
    Type = PlatformType::ONE_WAY;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetObject().AddComponent<MeshRenderer>();
    MeshBuilder builder;
    renderer->mesh = builder.CreateUnitQuadMesh();
}

void OneWayPlatform::OneWayFeedback(Vec3 position) {
    if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.1f, {5, 5}, 14, 0.8f, 0, {}, 0);
    const auto& children = GetObject().Children();
    // The shake has already started here, so a platform without children still gives that half of
    // the feedback.
    if (children.empty()) return;
    Object* effect = children.front();
    const Collider* collider = GetComponent<Collider>();
    const float halfHeight = collider ? collider->WorldBounds().Size().y / 2 : GetTransform().LossyScale().y / 2;
    // Half the blob's width is added: a position of 100 with a width of 40 puts the effect at 120.
    const float x = position.x + TerrainPlayer::ShapeSize(GetScene()).x / 2;
    effect->GetTransform().SetPosition({x, GetTransform().Position().y + halfHeight, 0});
    if (auto* burst = effect->GetComponent<IEffect>()) burst->Play();
}

static const auto kOneWayPlatformRegistration =
    ComponentType<OneWayPlatform>("OneWayPlatform").Field("GoThroughPlatformSound", &OneWayPlatform::GoThroughPlatformSound);

}  // namespace sq
