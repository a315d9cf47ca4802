#pragma once
// The loaded scene: owns every object and drives the component calls.
//
// There is one Scene for the whole run; loading another scene clears it
// (except objects kept across loads) and builds the new content into it, so
// references to the Scene itself never dangle.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Services.h"

namespace sq {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }
    const std::string& Name() const { return name_; }
    // Build position in the scene list, -1 when loaded by path.
    int BuildIndex() const { return buildIndex_; }

    // A new, active, empty object. While a level is being built the created
    // calls wait until EndBuild; otherwise components added later get theirs at once.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Destroyed at the end of the frame (Weak refs read null at once).
    void Destroy(Object* object);
    void Destroy(Component* component);
    // Destroyed now, with OnDisable/OnDestroy calls.
    void DestroyImmediate(Object* object);

    // ---- pooled objects ----
    // Objects made again and again during play (effects) come from pools, so
    // that making one allocates nothing once its pool holds enough. A pooled
    // tree is destroyed as any other (Destroy; it goes at the end of the
    // frame) but rests in its pool instead of being freed: its components get
    // OnDisable, not OnDestroy, and it leaves every list the scene keeps, so
    // finds, frame calls and the state dump never see it. Taken again it
    // comes back as a new one would: a new id, last in the scene's order,
    // the transforms and active flags it was made with, OnEnable at once and
    // OnFirstFrame on the next frame. Its components keep their fields and
    // their state, so a pooled prefab's components must start over in
    // OnEnable or OnFirstFrame; references to it read null while it rests and
    // live again when it is back, so keep none. Destroying a part of the
    // tree on its own takes the whole tree out of its pool.
    //
    // A resting tree of `pool`, made live at `position` (its root's offset
    // from where it was first made is kept); null when none rests.
    Object* TakePooled(std::string_view pool, Vec3 position);
    // Puts `root` (a top-level object just made at `madeAt`, with its
    // descendants) in `pool`; false when the pool already has its most trees,
    // and then the tree stays an ordinary one.
    bool MakePooled(Object& root, std::string_view pool, Vec3 madeAt);
    // Trees of `pool` resting now (for tests and tools).
    size_t Resting(std::string_view pool) const;

    template <class T> T* FindFirst(bool includeInactive = false) const;
    template <class T> void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
    Object* FindObject(std::string_view name) const;  // first active object with that name
    Object* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
    // Objects in creation order, destroyed ones excluded.
    void AllObjects(std::vector<Object*>& out) const;
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }

    // ---- single-instance lookup ----
    // The one way to reach a single-instance component (the player, a
    // manager, the camera rig): ask the scene it lives in.
    //
    // FindFirst's answer, remembered until a component is added, destroyed,
    // enabled or disabled, or its object (de)activated, so asking every frame
    // scans the scene only after such a change.
    template <class T> T* First(bool includeInactive = false);
    // The T held for this scene: the first one that claimed the type, else
    // what First finds (which is then held). Null when the scene has none.
    template <class T> T* Single();
    // `component` becomes the held T unless another live T is held; true
    // when `component` is the held one afterwards.
    template <class T> bool Claim(T& component);
    // `component` becomes the held T whatever was held before.
    template <class T> void Hold(T& component);
    // Lets go of `component` if it is the held T.
    template <class T> void Release(const T& component);
    // Bumped by every change that can alter a FindFirst answer.
    uint64_t Changes() const { return changes_; }

    // ---- used by the engine and the loaders ----
    // While a batch is open, created/enabled calls wait, so loaders can set
    // designer fields and references first; they run, in creation order,
    // when the outermost batch closes. Batches nest.
    void BeginBatch();
    void EndBatch();
    bool Building() const { return batchDepth_ > 0; }
    // A scene load: sets the name and build index and opens a batch.
    void BeginBuild(std::string name, int buildIndex);
    void EndBuild() { EndBatch(); }
    // Throws away every object created since BeginBuild (a level that failed to load).
    void AbandonBuild();
    // Removes every object not kept across loads (with their disable/destroy calls).
    void Clear();
    void RunFirstFrames();
    void RunPhysicsStep();
    void RunFrame();
    void RunAfterFrame();
    void FlushDestroyed();
    void ForEachComponent(const std::function<void(Component&)>& fn, bool activeOnly = true) const;

    // Component bookkeeping (called by Object).
    void ComponentAdded(Component* component);
    void ActivationChanged(Object* object, bool nowActive);
    void ComponentEnabledChanged(Component* component);
    void WakeCalls(Component* component, uint8_t calls);

private:
    template <class T> Component* FindFirstComponent(bool includeInactive) const;
    // The lookups take a component class or an interface that components
    // implement (the sound player and terrain's player, asked for by the
    // layers below the classes that provide them).
    template <class T> static T* ServiceCast(Component* c);
    template <class T> static Component* AsComponent(T& service);
    void DeliverEnable(Component* c);
    void DeliverDisable(Component* c);
    void DestroyNow(Object* object);
    // The object and its descendants, parents first, appended to walk_.
    // walk_ is the scratch of every walk over a tree: a walk that makes
    // component calls keeps to its own top part of it (those calls may walk
    // too), so walking allocates nothing once it has grown.
    void Walk(Object* root);
    bool Rests(const Object* object) const;
    void PutToRest(PooledTree& tree);
    void LeavePool(PooledTree& tree);
    size_t PoolIndex(std::string_view pool);
    // Runs `fn` on the live, started components of `list`; those whose
    // empty default of `call` ran leave the list afterwards.
    template <class Fn> void ForLive(std::vector<Component*>& list, uint8_t call, Fn&& fn);

    Engine& engine_;
    std::string name_;
    int buildIndex_ = -1;
    int batchDepth_ = 0;
    size_t buildFirstObject_ = 0;
    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Object>> objects_;
    // Every component in creation order; destroyed entries are removed in FlushDestroyed.
    std::vector<Component*> components_;
    // In creation order too: the components each repeating call still goes
    // to, and those not yet given their first frame.
    std::vector<Component*> frameCalls_;
    std::vector<Component*> afterFrameCalls_;
    std::vector<Component*> physicsStepCalls_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> pendingCreate_;
    bool hasPendingDestroy_ = false;
    uint64_t changes_ = 0;
    uint64_t nextOrder_ = 1;
    // The call list being walked and where, so that a component woken into
    // it during the walk is neither called twice nor skipped.
    struct ListWalk {
        std::vector<Component*>* list = nullptr;
        size_t index = 0;
    };
    ListWalk* walking_ = nullptr;
    std::vector<Object*> walk_;
    std::vector<Object*> walkStack_;
    // Pools by name; every pooled tree, live or resting, and those resting by pool.
    std::vector<std::string> poolNames_;
    std::vector<std::unique_ptr<PooledTree>> pooledTrees_;
    std::vector<std::vector<PooledTree*>> resting_;
    std::vector<size_t> poolTrees_;
    bool tearingDown_ = false;
    Services services_;
};

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
    return ServiceCast<T>(FindFirstComponent<T>(includeInactive));
}

template <class T>
Component* Scene::FindFirstComponent(bool includeInactive) const {
    for (Component* c : components_) {
        if (c->IsDestroyed()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<T*>(c)) return c;
    }
    return nullptr;
}

template <class T>
T* Scene::ServiceCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

template <class T>
Component* Scene::AsComponent(T& service) {
    if constexpr (std::is_base_of_v<Component, T>) return &service;
    else return dynamic_cast<Component*>(&service);
}

template <class T>
void Scene::FindAll(std::vector<T*>& out, bool includeInactive) const {
    for (Component* c : components_) {
        if (c->IsDestroyed()) continue;
        if (!includeInactive && !c->IsActiveAndEnabled()) continue;
        if (auto* typed = dynamic_cast<T*>(c)) out.push_back(typed);
    }
}

template <class T>
T* Scene::First(bool includeInactive) {
    Services::Search& search = services_.Remembered(&kServiceKey<T>, includeInactive);
    if (!search.valid || search.changes != changes_) {
        search.found = Weak<Component>(FindFirstComponent<T>(includeInactive));
        search.changes = changes_;
        search.valid = true;
    }
    return ServiceCast<T>(search.found.get());
}

template <class T>
T* Scene::Single() {
    if (Component* held = services_.Held(&kServiceKey<T>).get()) return ServiceCast<T>(held);
    T* found = First<T>();
    if (found) services_.Held(&kServiceKey<T>) = services_.Remembered(&kServiceKey<T>, false).found;
    return found;
}

template <class T>
bool Scene::Claim(T& component) {
    Weak<Component>& held = services_.Held(&kServiceKey<T>);
    Component* self = AsComponent(component);
    if (!held) held = Weak<Component>(self);
    return held.get() == self;
}

template <class T>
void Scene::Hold(T& component) {
    services_.Held(&kServiceKey<T>) = Weak<Component>(&component);
}

template <class T>
void Scene::Release(const T& component) {
    Weak<Component>& held = services_.Held(&kServiceKey<T>);
    if (held.get() == &component) held.reset();
}

}  // namespace sq
