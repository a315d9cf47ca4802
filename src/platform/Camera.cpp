/*
 * Registers an enabled camera with the engine's render system and converts between world units and
 * screen pixels. Both conversions share PixelsPerUnit and place the camera's position at the
 * middle of the output, so in x and y they undo each other.
 */
#include <algorithm>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {
// A zero or negative size would divide by zero; such a camera shows a tiny
// patch of the world instead.
constexpr float kMinOrthographicSize = 1e-3f;  // world units
}  // namespace

Camera::~Camera() {
    if (system_) system_->Unregister(this);
}

void Camera::OnEnable() { GetScene().GetEngine().GetRender().Register(this); }

void Camera::OnDisable() {
    if (system_) system_->Unregister(this);
}

// Falls back to the engine's renderer, so conversions also work while system_ is unset.
RenderSystem* Camera::OutputSystem() const { return system_ ? system_ : &GetScene().GetEngine().GetRender(); }

// orthographicSize is half the visible height: at size 5, an output 720 pixels high gives 720 / 10
// = 72 pixels per unit.
float Camera::PixelsPerUnit() const {
    return static_cast<float>(OutputSystem()->Height()) / (2 * std::max(orthographicSize, kMinOrthographicSize));
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const RenderSystem* out = OutputSystem();
    const float scale = PixelsPerUnit();
    const Vec3 centre = GetTransform().Position();
    // Screen y grows downwards while world y grows upwards, hence the subtraction.
    return {(world.x - centre.x) * scale + 0.5f * static_cast<float>(out->Width()),
            0.5f * static_cast<float>(out->Height()) - (world.y - centre.y) * scale};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const RenderSystem* out = OutputSystem();
    const float scale = PixelsPerUnit();
    const Vec3 centre = GetTransform().Position();
    return {centre.x + (screen.x - 0.5f * static_cast<float>(out->Width())) / scale,
            centre.y + (0.5f * static_cast<float>(out->Height()) - screen.y) / scale, 0};
}

static const auto kCameraType = ComponentType<Camera>("Camera")
                                    .Field("OrthographicSize", &Camera::orthographicSize)
                                    .Field("Background", &Camera::background);

}  // namespace sq
