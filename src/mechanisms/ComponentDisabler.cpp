#include "mechanisms/ComponentDisabler.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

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
    const Camera* camera = scene.GetEngine().GetRender().MainCamera();
    if (!camera) return true;
    // The view's corners, from the screen's; the output's shape sets the width.
    const Vec3 a = camera->ScreenToWorld({0, 0});
    const RenderSystem& out = scene.GetEngine().GetRender();
    const Vec3 b = camera->ScreenToWorld({static_cast<float>(out.Width()), static_cast<float>(out.Height())});
    Bounds view{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    view.Expand(margin);
    return view.Overlaps(area);
}

void ComponentDisabler::OnFrame() {
    Bounds area = _area;
    if (!_watching) {
        const Vec3 p = GetTransform().Position();
        area = Bounds::FromCenterSize({p.x, p.y}, {2 * kDefaultReach, 2 * kDefaultReach});
    }
    const bool on = InView(GetScene(), area, kViewMargin);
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
