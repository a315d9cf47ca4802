#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sq {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Disable and destroy everything, children before nothing else depends on them.
    for (auto& object : objects_)
        if (!object->destroyed_) DestroyNow(object.get());
    components_.clear();
    objects_.clear();
}

Object* Scene::CreateObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    object->id_ = nextId_++;
    Object* raw = object.get();
    objects_.push_back(std::move(object));
    if (parent) raw->GetTransform().SetParent(&parent->GetTransform(), false);
    return raw;
}

void Scene::ComponentAdded(Component* component) {
    ++changes_;
    components_.push_back(component);
    frameCalls_.push_back(component);
    afterFrameCalls_.push_back(component);
    physicsStepCalls_.push_back(component);
    unstarted_.push_back(component);
    if (Building()) {
        pendingCreate_.push_back(component);
        return;
    }
    if (component->object_->ActiveInHierarchy()) {
        component->created_ = true;
        component->OnCreate();
        if (component->enabled_ && !component->IsDestroyed()) DeliverEnable(component);
    }
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ > 0) return;
    // Created calls first for the whole batch, then enables: every object of
    // the batch exists and has its fields when any created call runs.
    std::vector<Component*> pending;
    pending.swap(pendingCreate_);
    for (Component* c : pending) {
        if (c->IsDestroyed() || c->created_ || !c->object_->ActiveInHierarchy()) continue;
        c->created_ = true;
        c->OnCreate();
        if (c->enabled_ && !c->IsDestroyed() && c->object_->ActiveInHierarchy()) DeliverEnable(c);
    }
}

void Scene::BeginBuild(std::string name, int buildIndex) {
    name_ = std::move(name);
    buildIndex_ = buildIndex;
    buildFirstObject_ = objects_.size();
    BeginBatch();
}

void Scene::AbandonBuild() {
    ++changes_;
    for (size_t i = buildFirstObject_; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        o->destroyed_ = true;
        *o->life_ = false;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            *c->life_ = false;
        }
    }
    pendingCreate_.clear();
    batchDepth_ = 0;
    hasPendingDestroy_ = true;
    FlushDestroyed();
}

void Scene::DeliverEnable(Component* c) {
    if (c->enableNotified_) return;
    c->enableNotified_ = true;
    c->OnEnable();
}

void Scene::DeliverDisable(Component* c) {
    if (!c->enableNotified_) return;
    c->enableNotified_ = false;
    c->OnDisable();
}

void Scene::ActivationChanged(Object* object, bool nowActive) {
    ++changes_;
    // The object and every descendant whose own flag lets it follow.
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        if (o != object && !o->active_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            if (nowActive) {
                if (Building()) continue;  // the batch delivers it
                if (!c->created_) {
                    c->created_ = true;
                    c->OnCreate();
                }
                if (c->enabled_ && !c->IsDestroyed() && o->ActiveInHierarchy()) DeliverEnable(c);
            } else {
                DeliverDisable(c);
            }
        }
        for (Object* child : o->children_) stack.push_back(child);
    }
}

void Scene::ComponentEnabledChanged(Component* c) {
    ++changes_;
    if (c->IsDestroyed() || !c->created_) return;
    if (c->enabled_ && c->object_->ActiveInHierarchy())
        DeliverEnable(c);
    else
        DeliverDisable(c);
}

void Scene::Destroy(Object* object) {
    ++changes_;
    if (!object || object->destroyed_) return;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        *o->life_ = false;
        for (auto& c : o->components_) *c->life_ = false;
        for (Object* child : o->children_) stack.push_back(child);
    }
    hasPendingDestroy_ = true;
}

void Scene::Destroy(Component* component) {
    ++changes_;
    if (!component || component->destroyed_) return;
    *component->life_ = false;
    component->destroyed_ = true;
    hasPendingDestroy_ = true;
    // Its engine calls stop now; OnDisable/OnDestroy come at the flush.
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    if (!object->destroyed_) Destroy(object);
    DestroyNow(object);
}

// Delivers the disable/destroy calls and unhooks the object from its parent;
// memory is freed by FlushDestroyed, so loops over the scene never see a
// dangling pointer.
void Scene::DestroyNow(Object* object) {
    ++changes_;
    std::vector<Object*> order;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Object* child : o->children_) stack.push_back(child);
    }
    for (Object* o : order) {
        o->destroyed_ = true;
        *o->life_ = false;
        for (auto& c : o->components_) {
            if (c->created_ && !c->destroyedDelivered_) {
                c->destroyedDelivered_ = true;
                DeliverDisable(c.get());
                c->OnDestroy();
            }
            c->destroyed_ = true;
            *c->life_ = false;
        }
    }
    if (object->parent_) {
        std::erase(object->parent_->children_, object);
        object->parent_ = nullptr;
    }
    hasPendingDestroy_ = true;
}

void Scene::FlushDestroyed() {
    if (!hasPendingDestroy_) return;
    hasPendingDestroy_ = false;
    // Calls first (they may destroy more), then free.
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (o->destroyed_) {
            DestroyNow(o);
        } else {
            for (auto& c : o->components_)
                if (c->destroyed_ && c->created_ && !c->destroyedDelivered_) {
                    c->destroyedDelivered_ = true;
                    DeliverDisable(c.get());
                    c->OnDestroy();
                }
        }
    }
    auto gone = [](Component* c) { return c->destroyed_ || c->object_->destroyed_; };
    for (auto* list : {&components_, &frameCalls_, &afterFrameCalls_, &physicsStepCalls_, &unstarted_, &pendingCreate_})
        std::erase_if(*list, gone);
    for (auto& o : objects_)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    // Children go before parents are freed: detach every destroyed object first.
    for (auto& o : objects_)
        if (o->destroyed_ && o->parent_) {
            std::erase(o->parent_->children_, o.get());
            o->parent_ = nullptr;
        }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
    if (hasPendingDestroy_) FlushDestroyed();
}

void Scene::Clear() {
    for (auto& o : objects_) {
        if (o->destroyed_ || o->parent_) continue;
        if (!o->keepAcrossLoads_) Destroy(o.get());
    }
    FlushDestroyed();
    name_.clear();
    buildIndex_ = -1;
}

template <class Fn>
void Scene::ForLive(std::vector<Component*>& list, uint8_t call, Fn&& fn) {
    // Index loop: components added during the calls are appended and skipped
    // until they have had their first frame.
    bool unused = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->IsActiveAndEnabled()) continue;
        fn(c);
        unused |= (c->unusedCalls_ & call) != 0;
    }
    if (unused) std::erase_if(list, [call](Component* c) { return (c->unusedCalls_ & call) != 0; });
}

void Scene::RunFirstFrames() {
    bool started = false;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || !c->created_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        started = true;
        c->OnFirstFrame();
    }
    if (started) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Scene::RunPhysicsStep() {
    ForLive(physicsStepCalls_, Component::kPhysicsStepCall, [](Component* c) { c->OnPhysicsStep(); });
}
void Scene::RunFrame() { ForLive(frameCalls_, Component::kFrameCall, [](Component* c) { c->OnFrame(); }); }
void Scene::RunAfterFrame() {
    ForLive(afterFrameCalls_, Component::kAfterFrameCall, [](Component* c) { c->OnAfterFrame(); });
}

void Scene::ForEachComponent(const std::function<void(Component&)>& fn, bool activeOnly) const {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->IsDestroyed()) continue;
        if (activeOnly && !c->IsActiveAndEnabled()) continue;
        fn(*c);
    }
}

Object* Scene::FindObject(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->ActiveInHierarchy() && o->name_ == name) return o.get();
    return nullptr;
}

Object* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->ActiveInHierarchy() && o->tag_ == tag) return o.get();
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->ActiveInHierarchy() && o->tag_ == tag) out.push_back(o.get());
}

void Scene::AllObjects(std::vector<Object*>& out) const {
    for (const auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
}

}  // namespace sq
