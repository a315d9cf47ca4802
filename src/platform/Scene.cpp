#include "platform/Scene.h"

#include <algorithm>
#include <array>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sequence.h"

namespace sq {

// What a pool keeps of one tree: its objects and how they were made, and,
// while the tree rests, the objects themselves.
struct PooledTree {
    struct Pose {
        Vec3 position;  // the root's: its offset from where it was made
        float rotation = 0;
        Vec3 scale;
        bool active = true;
    };
    size_t pool = 0;
    std::vector<Object*> objects;  // root first, in creation order
    std::vector<Pose> poses;
    std::vector<std::unique_ptr<Object>> resting;
};

namespace {
// A pool holds at most this many trees, live and resting: enough for every
// burst one screen shows at once; a level that makes more gets ordinary ones.
constexpr size_t kMostPooledTrees = 64;

// The repeating call lists, each with the call it is for.
std::array<std::pair<uint8_t, std::vector<Component*>*>, 3> RepeatingLists(std::vector<Component*>& frame,
                                                                            std::vector<Component*>& afterFrame,
                                                                            std::vector<Component*>& physicsStep) {
    return {{{Component::kFrameCall, &frame},
             {Component::kAfterFrameCall, &afterFrame},
             {Component::kPhysicsStepCall, &physicsStep}}};
}
}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Disable and destroy everything, children before nothing else depends on them.
    tearingDown_ = true;
    for (auto& object : objects_)
        if (!object->destroyed_) DestroyNow(object.get());
    for (auto& tree : pooledTrees_)
        for (auto& object : tree->resting) DestroyNow(object.get());
    components_.clear();
    objects_.clear();
    pooledTrees_.clear();
}

void Scene::Walk(Object* root) {
    const size_t first = walk_.size();
    walk_.push_back(root);
    for (size_t i = first; i < walk_.size(); ++i)
        for (Object* child : walk_[i]->children_) walk_.push_back(child);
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
    component->order_ = nextOrder_++;
    component->listedCalls_ = Component::kFrameCall | Component::kAfterFrameCall | Component::kPhysicsStepCall;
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
    // The object and every descendant whose own flag lets it follow. The
    // walk's stack is the top of walk_: the calls made below may nest.
    const size_t base = walk_.size();
    walk_.push_back(object);
    while (walk_.size() > base) {
        Object* o = walk_.back();
        walk_.pop_back();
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
        for (Object* child : o->children_) walk_.push_back(child);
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
    // A part of a pooled tree destroyed on its own: the tree is no longer
    // what its pool hands out.
    if (object->pooled_ && object != object->pooled_->objects.front()) LeavePool(*object->pooled_);
    const size_t base = walk_.size();
    walk_.push_back(object);
    while (walk_.size() > base) {
        Object* o = walk_.back();
        walk_.pop_back();
        o->destroyed_ = true;
        *o->life_ = false;
        for (auto& c : o->components_) *c->life_ = false;
        for (Object* child : o->children_) walk_.push_back(child);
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

bool Scene::Rests(const Object* object) const { return object->pooled_ && !tearingDown_; }

// Delivers the disable/destroy calls and unhooks the object from its parent;
// memory is freed by FlushDestroyed, so loops over the scene never see a
// dangling pointer. A pooled tree gets its disable calls only and stays
// whole, ready to rest.
void Scene::DestroyNow(Object* object) {
    ++changes_;
    // The objects in the order of a depth-first walk that takes the last
    // child first, gathered before any call is made; calls made below may
    // destroy more, on top of walk_.
    const size_t base = walk_.size();
    walkStack_.push_back(object);
    while (!walkStack_.empty()) {
        Object* o = walkStack_.back();
        walkStack_.pop_back();
        walk_.push_back(o);
        for (Object* child : o->children_) walkStack_.push_back(child);
    }
    const size_t last = walk_.size();
    for (size_t i = base; i < last; ++i) {
        Object* o = walk_[i];
        o->destroyed_ = true;
        *o->life_ = false;
        const bool rests = Rests(o);
        for (auto& c : o->components_) {
            if (rests) {
                if (c->created_) DeliverDisable(c.get());
                engine_.GetSequences().StopAll(*c);
                *c->life_ = false;
                continue;
            }
            if (c->created_ && !c->destroyedDelivered_) {
                c->destroyedDelivered_ = true;
                DeliverDisable(c.get());
                c->OnDestroy();
            }
            c->destroyed_ = true;
            *c->life_ = false;
        }
    }
    walk_.resize(base);
    if (object->parent_ && !Rests(object)) {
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
    // Children go before parents are freed: detach every destroyed object
    // first (a resting tree keeps its own).
    for (auto& o : objects_)
        if (o->destroyed_ && o->parent_ && !Rests(o.get())) {
            std::erase(o->parent_->children_, o.get());
            o->parent_ = nullptr;
        }
    for (auto& o : objects_)
        if (o->destroyed_ && Rests(o.get())) {
            PooledTree& tree = *o->pooled_;
            tree.resting.push_back(std::move(o));
            if (tree.resting.size() == tree.objects.size()) resting_[tree.pool].push_back(&tree);
        }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o || o->destroyed_; });
    if (hasPendingDestroy_) FlushDestroyed();
}

size_t Scene::PoolIndex(std::string_view pool) {
    for (size_t i = 0; i < poolNames_.size(); ++i)
        if (poolNames_[i] == pool) return i;
    poolNames_.emplace_back(pool);
    resting_.emplace_back();
    poolTrees_.push_back(0);
    return poolNames_.size() - 1;
}

size_t Scene::Resting(std::string_view pool) const {
    for (size_t i = 0; i < poolNames_.size(); ++i)
        if (poolNames_[i] == pool) return resting_[i].size();
    return 0;
}

bool Scene::MakePooled(Object& root, std::string_view pool, Vec3 madeAt) {
    if (root.parent_ || root.destroyed_ || root.pooled_) return false;
    const size_t index = PoolIndex(pool);
    if (poolTrees_[index] >= kMostPooledTrees) return false;
    auto tree = std::make_unique<PooledTree>();
    tree->pool = index;
    const size_t base = walk_.size();
    Walk(&root);
    tree->objects.assign(walk_.begin() + static_cast<std::ptrdiff_t>(base), walk_.end());
    walk_.resize(base);
    // Creation order, which ids follow: the order a new tree is made in.
    std::sort(tree->objects.begin(), tree->objects.end(), [](const Object* a, const Object* b) { return a->id_ < b->id_; });
    for (Object* o : tree->objects) {
        const Transform& t = o->transform_;
        tree->poses.push_back({t.LocalPosition() - (o == &root ? madeAt : Vec3{}), t.LocalRotation(), t.LocalScale(),
                               o->active_});
        o->pooled_ = tree.get();
    }
    tree->resting.reserve(tree->objects.size());
    ++poolTrees_[index];
    pooledTrees_.push_back(std::move(tree));
    return true;
}

void Scene::LeavePool(PooledTree& tree) {
    if (!tree.resting.empty()) return;  // a resting tree is not in the scene to be taken apart
    for (Object* o : tree.objects)
        if (o->pooled_ == &tree) o->pooled_ = nullptr;
    --poolTrees_[tree.pool];
    std::erase_if(pooledTrees_, [&](const std::unique_ptr<PooledTree>& t) { return t.get() == &tree; });
}

Object* Scene::TakePooled(std::string_view pool, Vec3 position) {
    const size_t index = PoolIndex(pool);
    if (resting_[index].empty()) return nullptr;
    PooledTree& tree = *resting_[index].back();
    resting_[index].pop_back();
    ++changes_;
    // Back into the scene's order in creation order, with new ids, as a tree
    // made now would be.
    for (Object* o : tree.objects) {
        for (auto& r : tree.resting)
            if (r.get() == o) objects_.push_back(std::move(r));
        o->destroyed_ = false;
        *o->life_ = true;
        o->id_ = nextId_++;
        for (auto& c : o->components_) {
            c->destroyed_ = false;
            c->started_ = false;
            *c->life_ = true;
            c->order_ = nextOrder_++;
            c->sleepingCalls_ = 0;
            c->listedCalls_ = 0;
            components_.push_back(c.get());
            for (auto [call, list] : RepeatingLists(frameCalls_, afterFrameCalls_, physicsStepCalls_))
                if (!(c->unusedCalls_ & call)) {
                    list->push_back(c.get());
                    c->listedCalls_ |= call;
                }
            unstarted_.push_back(c.get());
        }
    }
    tree.resting.clear();
    for (size_t i = 0; i < tree.objects.size(); ++i) {
        Object* o = tree.objects[i];
        const PooledTree::Pose& pose = tree.poses[i];
        o->active_ = pose.active;
        o->transform_.SetLocalPosition(i == 0 ? position + pose.position : pose.position);
        o->transform_.SetLocalRotation(pose.rotation);
        o->transform_.SetLocalScale(pose.scale);
    }
    for (Object* o : tree.objects) {
        if (!o->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->IsDestroyed()) continue;
            if (!c->created_) {
                c->created_ = true;
                c->OnCreate();
            }
            if (c->enabled_ && !c->IsDestroyed() && o->ActiveInHierarchy()) DeliverEnable(c);
        }
    }
    return tree.objects.front();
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
    // until they have had their first frame; one woken into the list moves
    // the index along when it goes in before it.
    ListWalk walk{&list, 0};
    ListWalk* outer = walking_;
    walking_ = &walk;
    bool leaving = false;
    for (; walk.index < list.size(); ++walk.index) {
        Component* c = list[walk.index];
        if (c->started_ && !(c->sleepingCalls_ & call) && c->IsActiveAndEnabled()) fn(c);
        leaving |= ((c->unusedCalls_ | c->sleepingCalls_) & call) != 0;
    }
    walking_ = outer;
    if (leaving)
        std::erase_if(list, [call](Component* c) {
            if (!((c->unusedCalls_ | c->sleepingCalls_) & call)) return false;
            c->listedCalls_ &= static_cast<uint8_t>(~call);
            return true;
        });
}

void Scene::WakeCalls(Component* c, uint8_t calls) {
    calls &= c->sleepingCalls_;
    if (!calls) return;
    c->sleepingCalls_ &= static_cast<uint8_t>(~calls);
    if (c->IsDestroyed()) return;
    for (auto [call, list] : RepeatingLists(frameCalls_, afterFrameCalls_, physicsStepCalls_)) {
        if (!(calls & call) || (c->listedCalls_ & call) || (c->unusedCalls_ & call)) continue;
        const auto at = std::lower_bound(list->begin(), list->end(), c,
                                         [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        const size_t index = static_cast<size_t>(at - list->begin());
        list->insert(at, c);
        c->listedCalls_ |= call;
        if (walking_ && walking_->list == list && index <= walking_->index) ++walking_->index;
    }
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
