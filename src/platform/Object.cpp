/*
 * Implements a scene graph whose transforms store only parent-local values and work out world
 * values by recursing through the parents on each read. A local change stamps the transform from
 * one shared counter, then notifies the object's components and its descendants'. Parent links
 * live on the objects, so transforms reach each other through their owners. Changes to activity,
 * component lists and enabled state are written here first and then reported to the scene.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Project.h"
#include "platform/Scene.h"

namespace sq {
namespace {

// One counter serves all transforms, so a new stamp is larger than every earlier one. Version()
// depends on this: with separate counters, a child going from 3 to 4 would stay hidden behind a
// parent at 5.
uint64_t& TransformEpoch() {
    static uint64_t epoch = 1;
    return epoch;
}

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An axis scaled to zero can't be inverted; returning 0 collapses it to the local origin instead
// of spreading infinities or NaNs.
float SafeInverse(float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; }

// The engine's own layers; the game names the rest in its Project.
struct EngineLayer {
    int index;
    std::string_view name;
};
constexpr EngineLayer kEngineLayers[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "IgnoreRaycast"}, {5, "UI"}};

}  // namespace

// ---- Layers ----

int Layers::NameToLayer(std::string_view name) {
    // Engine names are searched first, so they win over a project layer of the same name.
    for (const auto& entry : kEngineLayers)
        if (entry.name == name) return entry.index;
    for (const LayerDefinition& entry : Project::Get().layers)
        if (entry.name == name) return entry.index;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    for (const auto& entry : kEngineLayers)
        if (entry.index == layer) return entry.name;
    for (const LayerDefinition& entry : Project::Get().layers)
        if (entry.index == layer) return entry.name;
    return {};
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // Skips the -1 of an unknown name, since a negative shift is undefined. "Default" and "UI"
        // give 1 | 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

// ---- Transform ----

void Transform::Changed() {
    // Stamped before notifying, so a component that reads Version() in OnTransformChanged already
    // sees the new value.
    version_ = ++TransformEpoch();
    owner_.NotifyTransformChanged();
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    Changed();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    Changed();
}

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    // Angles add up without wrapping: 350 under a parent at 20 reads 370.
    return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(float degrees) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? degrees - parent->Rotation() : degrees);
}

// Scales, rotates, moves, then hands the result to the parent. With scale 2, rotation 90 and
// position (5, 0), local (1, 0) becomes (2, 0), (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 rotated = Rotate(scaled, localRotation_);
    Vec3 inParent{rotated.x + localPosition_.x, rotated.y + localPosition_.y, local.z * localScale_.z + localPosition_.z};
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the recursion peels off the outermost ancestor first, and each
// level removes position, rotation, then scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = Parent();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec2 moved{inParent.x - localPosition_.x, inParent.y - localPosition_.y};
    Vec2 unrotated = Rotate(moved, -localRotation_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            (inParent.z - localPosition_.z) * SafeInverse(localScale_.z)};
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    Vec2 rotated = Rotate(local.xy(), Rotation());
    return {rotated.x, rotated.y, local.z};
}

Vec3 Transform::TransformVector(Vec3 local) const {
    // Subtracting the transformed origin cancels every translation in the chain.
    return TransformPoint(local) - TransformPoint(Vec3{});
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    Object* newParent = parent ? &parent->owner_ : nullptr;
    if (newParent == owner_.parent_) return;
    // Starts at the new parent itself, so parenting an object to itself is refused too.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == &owner_) return;  // would make a cycle
    // World values and activity must be read before the links change, because they are computed
    // through the old parent.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool wasActive = owner_.ActiveInHierarchy();
    if (owner_.parent_) std::erase(owner_.parent_->children_, &owner_);
    owner_.parent_ = newParent;
    if (newParent) newParent->children_.push_back(&owner_);
    if (keepWorldPosition) {
        // Fields are written directly so that listeners hear one change, after all three are set.
        // World rotation 90 under a parent at 30 becomes 60; world scale 2 under scale 4 becomes
        // 0.5.
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? worldRot - parent->Rotation() : worldRot;
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y), worldScale.z * SafeInverse(ps.z)};
    }
    // Needed even when the local values stay the same, since the new parent can alter the world
    // ones.
    Changed();
    owner_.PropagateActive(wasActive);
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

// An empty path returns this transform. Each level takes the first live child with the name and
// never backtracks, so a later sibling of the same name isn't tried. Inactive children are found
// too.
Transform* Transform::Find(std::string_view path) const {
    const Object* current = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Object* next = nullptr;
        for (const Object* child : current->children_)
            if (!child->IsDestroyed() && child->Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&current->transform_);
}

// Moving an ancestor stamps only that ancestor, so the newest stamp up the chain is the one that
// counts.
uint64_t Transform::Version() const {
    const Transform* parent = Parent();
    return parent ? std::max(version_, parent->Version()) : version_;
}

// ---- Object ----

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), id_(0), transform_(*this) {}

// Clears the shared flag, so a Weak reads null even if someone still holds the pointer from
// Life().
Object::~Object() { *life_ = false; }

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

bool Object::Cosmetic() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->cosmetic_) return true;
    return false;
}

void Object::SetActive(bool active) {
    if (active == active_) return;
    // Read before the flag changes. Activating a child of an inactive parent gives false both
    // times, so the scene isn't told.
    bool wasActive = ActiveInHierarchy();
    active_ = active;
    PropagateActive(wasActive);
}

void Object::PropagateActive(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now != wasActive) scene_->ActivationChanged(this, now);
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the scene hears of the component, which reaches its object, scene and engine
    // through this pointer.
    raw->object_ = this;
    components_.push_back(std::move(component));
    scene_->ComponentAdded(raw);
    return raw;
}

// Reaches inactive objects and disabled components too. Handlers must not add or remove entries in
// the lists being walked, which would invalidate the loops.
void Object::NotifyTransformChanged() {
    for (const auto& c : components_)
        if (!c->destroyed_) c->OnTransformChanged();
    for (Object* child : children_) child->NotifyTransformChanged();
}

// ---- Component ----

Component::~Component() { *life_ = false; }

Engine& Component::GetEngine() const { return object_->GetScene().GetEngine(); }

const Time& Component::GetTime() const { return GetEngine().GetTime(); }

float Component::DeltaTime() const { return GetTime().deltaTime; }

void Component::SleepCalls(uint8_t calls) {
    // Drops bits outside these three, so a trigger-stay bit is ignored: 9 stores only 1.
    sleepingCalls_ |= calls & (kFrameCall | kAfterFrameCall | kPhysicsStepCall);
}

void Component::WakeCalls(uint8_t calls) {
    // Clears no bits itself but passes the request to the scene; without an object it does
    // nothing.
    if (object_) object_->GetScene().WakeCalls(this, calls);
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    object_->GetScene().ComponentEnabledChanged(this);
}

}  // namespace sq
