#pragma once
// Switches a level object's busy components off while the object is off
// screen and back on when it comes into view, so pieces nobody can see
// (lasers, decorations riding soft terrain) cost nothing per frame. Added at
// run time by the components that want it (AddComponent). Only objects that
// draw something are culled: one without a renderer is never switched off.
#include <initializer_list>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Camera;
class RenderSystem;
class Scene;

class ComponentDisabler : public Component {
public:
    // ---- designer fields ----
    bool initialDisable = false;  // start switched off until the first look at the view
    // Units beyond the view's edges that still count as on screen: a piece
    // wakes a little before it shows, so its first drawn frame is up to date.
    static constexpr float kViewMargin = 120;
    // Frames between two looks at the view.
    static constexpr uint64_t kLookEvery = 4;
    // Units around the object's position it covers when no owner says more.
    static constexpr float kDefaultReach = 60;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;

    // ---- operations ----
    // Registers `components` with `object`'s disabler, adding one when it has
    // none; nothing when the object has no renderer. Returns the disabler (or null).
    static ComponentDisabler* AddComponent(Object& object, std::initializer_list<Component*> components);
    void AssignComponents(std::initializer_list<Component*> components);
    // The world area the object covers (a laser: emitter to beam end); it is
    // on screen when this meets the view.
    void Watch(const Bounds& area) {
        _area = area;
        _watching = true;
    }
    bool OnScreen() const { return _onScreen; }

    // Whether `area` meets what the scene's main camera shows, grown by
    // `margin`. True without a camera: nothing is culled then.
    static bool InView(Scene& scene, const Bounds& area, float margin);
    static bool InView(const Camera* camera, const RenderSystem& out, const Bounds& area, float margin);

private:
    void Apply(bool on);

    std::vector<Weak<Component>> components;
    Weak<Camera> _camera;
    uint64_t _cameraVersion = ~uint64_t{0};
    Bounds _area{};
    bool _watching = false;
    bool _onScreen = true;
    bool _applied = false;
};

}  // namespace sq
