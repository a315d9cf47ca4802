#include "mechanisms/ComponentDisabler.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sq {

void ComponentDisabler::OnCreate() { _onScreen = !initialDisable; }

ComponentDisabler* ComponentDisabler::AddComponent(Object& object, std::initializer_list<Component*> list) {
    if (!object.GetComponent<Renderer>()) return nullptr;
    auto* disabler = object.GetComponent<ComponentDisabler>();
    if (!disabler) disabler = object.AddComponent<ComponentDisabler>();
    disabler->AssignComponents(list);
    return disabler;
}

void ComponentDisabler::AssignComponents(std::initializer_list<Component*> list) {
    for (Component* c : list)
        if (c) components.emplace_back(c);
    _applied = false;
}

bool ComponentDisabler::InView(Scene& scene, const Bounds& area, float margin) {
    RenderSystem& out = scene.GetEngine().GetRender();
    return InView(out.MainCamera(), out, area, margin);
}

bool ComponentDisabler::InView(const Camera* camera, const RenderSystem& out, const Bounds& area, float margin) {
    if (!camera) return true;
    // The view: the camera's half height, and as wide as the output's shape makes it.
    const float h = camera->orthographicSize;
    const float w = out.Height() > 0 ? h * static_cast<float>(out.Width()) / static_cast<float>(out.Height()) : h;
    const Vec3 c = camera->GetTransform().Position();
    const Bounds view{{c.x - w - margin, c.y - h - margin}, {c.x + w + margin, c.y + h + margin}};
    return view.Overlaps(area);
}

void ComponentDisabler::OnFrame() {
    // A look every few frames is enough: the margin round the view covers
    // what moves in between, and the looks of many pieces spread over the frames.
    if (_applied && (GetTime().frameCount + GetObject().Id()) % kLookEvery != 0) return;
    Bounds area = _area;
    if (!_watching) {
        const Vec3 p = GetTransform().Position();
        area = Bounds::FromCenterSize({p.x, p.y}, {2 * kDefaultReach, 2 * kDefaultReach});
    }
    // The camera is looked up again only when the scene's cameras change.
    RenderSystem& out = GetEngine().GetRender();
    const uint64_t cameras = out.CameraVersion();
    if (cameras != _cameraVersion) {
        _camera = out.MainCamera();
        _cameraVersion = cameras;
    }
    const bool on = InView(_camera.get(), out, area, kViewMargin);
    if (_applied && on == _onScreen) return;
    Apply(on);
}

void ComponentDisabler::Apply(bool on) {
    _onScreen = on;
    _applied = true;
    for (const Weak<Component>& c : components)
        if (Component* component = c.get()) component->SetEnabled(on);
}

static const auto kComponentDisablerRegistration =
    ComponentType<ComponentDisabler>("ComponentDisabler").Field("initialDisable", &ComponentDisabler::initialDisable);

}  // namespace sq
