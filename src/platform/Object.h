#pragma once
// Objects, their transforms and their components: the scene graph every
// gameplay class lives on.
//
// Ownership: a Scene owns its Objects; an Object owns its Components. Nobody
// else holds owning pointers. Code that keeps a pointer to another object
// across frames holds a Weak<T>, which reads as null once the target is gone.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sq {

class Object;
class Component;
class Scene;
class Collider;
class StateDump;
class Engine;
struct Time;
struct PooledTree;

// A weak reference to an object or component: null once it is destroyed
// (destruction requested counts, even before the end of the frame).
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target);
    T* get() const { return life_.expired() || !*life_.lock() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Weak& o) const { return get() == o.get(); }
    void reset() { life_.reset(); ptr_ = nullptr; }

private:
    std::weak_ptr<bool> life_;
    T* ptr_ = nullptr;
};

// Position (z = depth), rotation about z in degrees and scale, local to the
// parent. World values are computed on read (the hierarchy is shallow).
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    float LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    float Rotation() const;
    // Product of the scales up the hierarchy (no shear: rotations and
    // non-uniform scales are assumed not to mix on one branch).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(float degrees);
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;  // rotation only
    Vec3 TransformVector(Vec3 local) const;     // rotation and scale
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }
    Vec3 Up() const { return TransformDirection({0, 1, 0}); }

    Object& GetObject() const { return owner_; }
    Transform* Parent() const;
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // "Anchor/ImpactParticles/MovingParticles": one name per level below this.
    Transform* Find(std::string_view path) const;

    // Bumped on every change of this transform or of an ancestor; cheap to
    // compare for code that caches world-space geometry.
    uint64_t Version() const;

private:
    friend class Object;
    void Changed();
    Object& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 1;
};

// Names of object layers; a collider's layer is its object's. Masks are bit
// sets of layer indices.
class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kCount = 32;
    // -1 when unknown. The engine's own layers are Default 0,
    // TransparentFX 1, IgnoreRaycast 2 and UI 5; the game names the rest in
    // its Project.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Own flag; ActiveInHierarchy also needs every ancestor active.
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    uint64_t Id() const { return id_; }
    bool IsDestroyed() const { return destroyed_; }

    // Components. AddComponent runs the created call at once when the
    // object is already live in a scene (not while a level is being built).
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;    // self, then ancestors
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;  // self, then descendants
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Children in order.
    const std::vector<Object*>& Children() const { return children_; }
    Object* Parent() const { return parent_; }

    // Drawn only: play never reads where it is (the blob's eyes, level
    // dressing). The state dump lists such objects, and their children,
    // apart from the rest and leaves them out of the hash, so a look that
    // moves never changes what a replay is checked against.
    void SetCosmetic(bool cosmetic) { cosmetic_ = cosmetic; }
    bool Cosmetic() const;  // this object or an ancestor is cosmetic

    // Keeps the object (and its children) when another scene loads.
    void KeepAcrossLoads() { keepAcrossLoads_ = true; }
    bool KeptAcrossLoads() const { return keepAcrossLoads_; }

    std::shared_ptr<bool> Life() const { return life_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void NotifyTransformChanged();
    void PropagateActive(bool wasActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = Layers::kDefault;
    bool active_ = true;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    bool cosmetic_ = false;
    uint64_t id_;
    PooledTree* pooled_ = nullptr;  // the pool's record of the tree this object belongs to
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

// Base of every component. Every engine call has an empty default; a
// component overrides what it needs. Calls come in this order each frame:
// physics steps (OnPhysicsStep, then trigger calls), OnFrame, timed
// sequences, OnAfterFrame. The empty defaults of the per-step and per-frame
// calls also tell the engine that the component has no use for them, so a
// level full of objects that never update costs nothing per frame.
class Component {
public:
    // The repeating engine calls, as bits of UnusedCalls().
    enum Call : uint8_t { kFrameCall = 1, kAfterFrameCall = 2, kPhysicsStepCall = 4, kTriggerStayCall = 8 };

    virtual ~Component();

    Object& GetObject() const { return *object_; }
    // False for a component made on its own, outside any object (the mixer's
    // own tests and tools); such a component has no scene and no engine.
    bool OnObject() const { return object_ != nullptr; }
    Transform& GetTransform() const { return object_->GetTransform(); }
    Scene& GetScene() const { return object_->GetScene(); }
    // The engine this component's scene belongs to: its services, and the
    // time of the call being made (inside a physics step the fixed step).
    Engine& GetEngine() const;
    const Time& GetTime() const;
    // Scaled seconds of this call: the frame's, or the fixed step inside a
    // physics step. The one frame-time accessor gameplay reads.
    float DeltaTime() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy() && !destroyed_; }
    bool IsDestroyed() const { return destroyed_ || object_->IsDestroyed(); }

    template <class T> T* GetComponent() const { return object_->GetComponent<T>(); }
    template <class T> T* GetComponentInParent() const { return object_->GetComponentInParent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return object_->GetComponentInChildren<T>(includeInactive);
    }

    // Engine calls.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // An override never calls this default: it tells the engine that the
    // component ignores stays.
    virtual void OnTriggerStay(Collider& /*other*/) { unusedCalls_ |= kTriggerStayCall; }
    virtual void OnTriggerLeave(Collider& /*other*/) {}
    virtual void OnDestroy() {}
    // Called when this object's (or an ancestor's) transform changed.
    virtual void OnTransformChanged() {}
    // Adds this component's part to the state dump (see StateDump).
    virtual void DumpState(StateDump& /*root*/) const {}

    std::shared_ptr<bool> Life() const { return life_; }
    // The repeating calls whose empty default ran: the engine skips them from then on.
    uint8_t UnusedCalls() const { return unusedCalls_; }

    // ---- sleeping ----
    // A settled component leaves the repeating calls it has no use for now
    // (bits of Call: frame, after-frame, physics step) and costs nothing
    // per frame until it wakes. Waking puts it back in creation order, so
    // whether it slept never changes the order of calls: one woken during a
    // pass of its call gets it in that pass when it comes after the caller,
    // as it would have awake. Sleep only while the call would do nothing,
    // and wake from whatever gives it work again.
    void SleepCalls(uint8_t calls);
    void WakeCalls(uint8_t calls);
    uint8_t SleepingCalls() const { return sleepingCalls_; }

private:
    friend class Object;
    friend class Scene;
    // The repeating engine calls (see the order above). Their defaults are
    // private so that an override cannot call them (Base::OnFrame() does
    // not compile): reaching one means the component has no use for it.
    virtual void OnFrame() { unusedCalls_ |= kFrameCall; }
    virtual void OnAfterFrame() { unusedCalls_ |= kAfterFrameCall; }
    virtual void OnPhysicsStep() { unusedCalls_ |= kPhysicsStepCall; }

    Object* object_ = nullptr;
    uint64_t order_ = 0;  // creation order, which the call lists keep
    uint8_t unusedCalls_ = 0;
    uint8_t sleepingCalls_ = 0;
    uint8_t listedCalls_ = 0;  // the repeating call lists it is in
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyedDelivered_ = false;  // OnDestroy ran
    bool enableNotified_ = false;  // OnEnable delivered without a matching OnDisable
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

// ---- template implementations ----

template <class T>
Weak<T>::Weak(T* target) : ptr_(target) {
    if (target) life_ = target->Life();
}

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return raw;
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Object* child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void Object::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents(out);
    for (const Object* child : children_) child->GetComponentsInChildren(out, includeInactive);
}

}  // namespace sq
