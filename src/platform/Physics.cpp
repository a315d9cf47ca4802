#include "platform/Physics.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "platform/Collider.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace sq {
namespace {

// Rays given as "infinitely long" stop here: far past any level, short enough
// that the tree's segment maths stays finite.
constexpr float kMaxRayLength = 1e7f;  // world units
// Shapes beyond this are left out of the tree: float maths there is too
// coarse for exact tests, and the tree's fattening must stay finite.
constexpr float kWorldLimit = 1e15f;  // world units

b2AABB ToTree(const Bounds& b) {
    b2AABB aabb;
    aabb.lowerBound.Set(b.min.x, b.min.y);
    aabb.upperBound.Set(b.max.x, b.max.y);
    return aabb;
}

bool InWorld(const Bounds& b) {
    return IsFinite(b.min) && IsFinite(b.max) && b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.x >= -kWorldLimit &&
           b.min.y >= -kWorldLimit && b.max.x <= kWorldLimit && b.max.y <= kWorldLimit;
}

}  // namespace

struct Physics::Impl {
    enum class EventKind { Enter, Stay, Leave };

    struct Contact {
        uint64_t key = 0;  // (trigger serial << 32) | other serial: a deterministic order
        Weak<Collider> trigger;
        Weak<Collider> other;
        bool announced = false;  // Enter was delivered, so a Leave is owed
        bool stays = true;       // both sides' staysOnly let its stays through
    };

    struct Event {
        EventKind kind;
        uint64_t key;
        size_t contact;  // index into contacts (Enter only)
        Weak<Collider> trigger;
        Weak<Collider> other;
    };

    b2DynamicTree tree;
    // Colliders hold a weak copy: they may outlive the physics at shutdown.
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
    std::vector<Collider*> colliders;
    std::vector<Collider*> dirty;
    // Shapes rebuilt since the last trigger pass: only their pairs can change.
    std::vector<Collider*> moved;
    uint32_t nextSerial = 0;

    // Per-query scratch, reused so that steady-state queries never allocate.
    std::vector<Collider*> candidates;
    std::vector<RayHit> hits;
    std::vector<Contact> contacts;
    std::vector<Contact> current;
    std::vector<Contact> merged;
    std::vector<Event> events;

    // Ray state for the tree's callback.
    Vec2 rayOrigin, rayDir;
    float rayLength = 0;
    float rayRequested = 0;  // the caller's length (may be infinite): fractions use it
    bool rayNearestOnly = false;
    float rayBest = 0;
    const QueryFilter* rayFilter = nullptr;

    static bool Accept(Collider* c, const QueryFilter& filter) {
        if (!c->IsActiveAndEnabled()) return false;
        if (c->isTrigger && !filter.hitTriggers) return false;
        int layer = c->GetObject().Layer();
        if (layer < 0 || layer >= Layers::kCount || ((filter.layerMask >> layer) & 1u) == 0) return false;
        float z = c->Depth();
        return z >= filter.minDepth && z <= filter.maxDepth;
    }

    static bool HitLess(const RayHit& a, const RayHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->serial_ < b.collider->serial_;
    }

    static bool SerialLess(const Collider* a, const Collider* b) { return a->serial_ < b->serial_; }

    // Tree callbacks.
    bool QueryCallback(int32 proxyId) {
        candidates.push_back(static_cast<Collider*>(tree.GetUserData(proxyId)));
        return true;
    }

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* c = static_cast<Collider*>(tree.GetUserData(proxyId));
        if (!Accept(c, *rayFilter)) return -1.0f;  // ignore, keep the current length
        RayHit hit;
        float limit = rayNearestOnly ? rayBest : rayLength;
        if (!c->Raycast(rayOrigin, rayDir, limit, hit)) return -1.0f;
        hit.fraction = hit.distance / rayRequested;
        hits.push_back(hit);
        if (!rayNearestOnly) return input.maxFraction;
        rayBest = std::min(rayBest, hit.distance);
        // Clip the tree's segment just past the best hit; a small slack keeps
        // equally near colliders (ties) in play. Must stay above 0 (0 stops the walk).
        float fraction = rayBest / rayLength;
        return std::min(1.0f, fraction * (1.0f + 1e-4f) + 1e-6f);
    }

    void Moved(Collider* c) {
        if (c->queuedMoved_) return;
        c->queuedMoved_ = true;
        moved.push_back(c);
    }

    // Whether `trigger` reports `other` at all (shapes aside).
    static bool Pairs(const Collider* trigger, const Collider* other) {
        if (!trigger->isTrigger || other == trigger || &other->GetObject() == &trigger->GetObject()) return false;
        // Two triggers meet once, from the side registered first.
        if (other->isTrigger && other->serial_ < trigger->serial_) return false;
        if (trigger->meetsOnly && !trigger->meetsOnly(*other)) return false;
        if (other->isTrigger && other->meetsOnly && !other->meetsOnly(*trigger)) return false;
        return true;
    }

    bool InTree(const Collider* c) const {
        const size_t index = static_cast<size_t>(c->registeredIndex_);
        return c->proxyId_ >= 0 && index < colliders.size() && colliders[index] == c;
    }

    void AddContact(Collider* trigger, Collider* other) {
        if (!Pairs(trigger, other) || !trigger->Overlaps(*other)) return;
        Contact contact;
        contact.key = (uint64_t{trigger->serial_} << 32) | other->serial_;
        contact.trigger = Weak<Collider>(trigger);
        contact.other = Weak<Collider>(other);
        contact.stays = (!trigger->staysOnly || trigger->staysOnly(*other)) &&
                        (!other->isTrigger || !other->staysOnly || other->staysOnly(*trigger));
        current.push_back(std::move(contact));
    }

    void QueryBounds(const Bounds& b) {
        candidates.clear();
        tree.Query(this, ToTree(b));
    }

    // Every collider whose tree box touches `box` learns that something near
    // it changed (see Physics::ChangesAround).
    struct Stamper {
        const b2DynamicTree* tree;
        uint64_t clock;
        bool QueryCallback(int32 proxyId) {
            static_cast<Collider*>(tree->GetUserData(proxyId))->changedAround_ = clock;
            return true;
        }
    };
    uint64_t changeClock = 0;
    void StampAround(const b2AABB& box) {
        Stamper stamper{&tree, ++changeClock};
        tree.Query(&stamper, box);
    }

    void UpdateProxy(Collider* c) {
        // Where it was (the tree's box holds the old shape) and where it is.
        b2AABB around;
        const bool wasInTree = c->proxyId_ >= 0;
        if (wasInTree) around = tree.GetFatAABB(c->proxyId_);
        c->EnsureWorld();
        Bounds b = c->world_.bounds;
        const bool inWorld = c->world_.valid && InWorld(b);
        if (inWorld) around = wasInTree ? b2AABB{b2Min(around.lowerBound, ToTree(b).lowerBound),
                                                  b2Max(around.upperBound, ToTree(b).upperBound)}
                                        : ToTree(b);
        if (wasInTree || inWorld) StampAround(around);
        if (!inWorld) {
            if (c->proxyId_ >= 0) tree.DestroyProxy(c->proxyId_);
            c->proxyId_ = -1;
            // An empty outline is normal (points not set yet); anything else is a fault upstream.
            bool empty = c->world_.kind != geom::ShapeKind::Circle && c->world_.points.empty();
            if (!empty && !c->reportedBad_)
                Log::Warning("collider on \"" + c->GetObject().Name() +
                             "\" is not finite or lies outside the world; queries skip it");
            c->reportedBad_ = !empty;
            return;
        }
        c->reportedBad_ = false;
        Vec2 center = b.Center();
        if (c->proxyId_ < 0) {
            c->proxyId_ = tree.CreateProxy(ToTree(b), c);
        } else {
            Vec2 moved = center - c->proxyCenter_;
            Vec2 size = b.Size();
            // Predictive fattening helps steady movers; a jump (respawn, teleport)
            // would only leave a huge box behind.
            if (!IsFinite(moved) || std::fabs(moved.x) > size.x + 1 || std::fabs(moved.y) > size.y + 1) moved = {};
            tree.MoveProxy(c->proxyId_, ToTree(b), b2Vec2(moved.x, moved.y));
        }
        c->proxyCenter_ = center;
    }

    // Fills `hits` with the exact hits along a validated ray.
    void CastRay(Vec2 origin, Vec2 dir, float requested, const QueryFilter& filter, bool nearestOnly) {
        hits.clear();
        float length = std::min(requested, kMaxRayLength);
        rayRequested = requested;
        rayOrigin = origin;
        rayDir = dir;
        rayLength = length;
        rayNearestOnly = nearestOnly;
        rayBest = length;
        rayFilter = &filter;
        Vec2 end = origin + dir * length;
        if (IsFinite(end) && (end - origin).SqrLength() > 0) {
            b2RayCastInput input;
            input.p1.Set(origin.x, origin.y);
            input.p2.Set(end.x, end.y);
            input.maxFraction = 1.0f;
            tree.RayCast(this, input);
            return;
        }
        // Too short to register at this magnitude (the tree would assert on a
        // zero-length segment): test what lies around the origin instead.
        Bounds around{origin, origin};
        around.Expand(geom::BoundaryEpsilon(std::max(std::fabs(origin.x), std::fabs(origin.y))) + length);
        QueryBounds(around);
        for (Collider* c : candidates) {
            RayHit hit;
            if (Accept(c, filter) && c->Raycast(origin, dir, length, hit)) {
                hit.fraction = hit.distance / requested;
                hits.push_back(hit);
            }
        }
    }

    void Raise(EventKind kind, Object& target, Weak<Collider>& argument) {
        Collider* arg = argument.get();
        if (!arg) return;
        // Held for the whole call: a handler may destroy either side, which
        // clears these flags (the memory stays until the end of the frame).
        const std::shared_ptr<bool> targetAlive = target.Life(), argumentAlive = arg->Life();
        for (size_t i = 0;; ++i) {
            if (!*targetAlive || !*argumentAlive) return;
            const auto& components = target.Components();
            if (i >= components.size()) return;
            Component* component = components[i].get();
            if (component->IsDestroyed()) continue;
            if (kind == EventKind::Stay && (component->UnusedCalls() & Component::kTriggerStayCall)) continue;
            switch (kind) {
                case EventKind::Enter: component->OnTriggerEnter(*arg); break;
                case EventKind::Stay: component->OnTriggerStay(*arg); break;
                case EventKind::Leave: component->OnTriggerLeave(*arg); break;
            }
        }
    }

    void Dispatch(EventKind kind) {
        for (size_t e = 0; e < events.size(); ++e) {
            if (events[e].kind != kind) continue;
            Event ev = events[e];  // copy: handlers may start a new step via ResetContacts
            Collider* trigger = ev.trigger.get();
            Collider* other = ev.other.get();
            if (!trigger || !other) continue;
            if (kind != EventKind::Leave) {
                // A handler earlier in this step may have switched one side off.
                if (!trigger->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) continue;
                if (kind == EventKind::Enter) {
                    if (ev.contact >= contacts.size() || contacts[ev.contact].key != ev.key) continue;
                    contacts[ev.contact].announced = true;
                }
            }
            Raise(kind, trigger->GetObject(), ev.other);
            // The first side's handlers may have destroyed either collider.
            other = ev.other.get();
            if (other && ev.trigger.get()) Raise(kind, other->GetObject(), ev.trigger);
        }
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

Physics::~Physics() = default;

void Physics::Register(Collider* collider) {
    if (!collider || collider->physics_ == this) return;
    if (collider->physics_ && !collider->physicsLife_.expired()) collider->physics_->Unregister(collider);
    collider->physics_ = this;
    collider->physicsLife_ = impl_->life;
    if (collider->serial_ == 0) collider->serial_ = ++impl_->nextSerial;
    collider->registeredIndex_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(collider);
    collider->proxyId_ = -1;
    collider->queuedDirty_ = false;
    // The proxy is made at the next sync, so fields set right after the
    // component was added are already in place.
    MarkDirty(collider);
}

void Physics::Unregister(Collider* collider) {
    if (!collider || collider->physics_ != this) return;
    if (collider->proxyId_ >= 0) {
        impl_->StampAround(impl_->tree.GetFatAABB(collider->proxyId_));
        impl_->tree.DestroyProxy(collider->proxyId_);
    }
    collider->proxyId_ = -1;
    auto& list = impl_->colliders;
    size_t index = static_cast<size_t>(collider->registeredIndex_);
    if (index < list.size() && list[index] == collider) {
        list[index] = list.back();
        list[index]->registeredIndex_ = static_cast<int>(index);
        list.pop_back();
    }
    if (collider->queuedDirty_) std::erase(impl_->dirty, collider);
    collider->queuedDirty_ = false;
    if (collider->queuedMoved_) std::erase(impl_->moved, collider);
    collider->queuedMoved_ = false;
    collider->registeredIndex_ = -1;
    collider->physics_ = nullptr;
    collider->physicsLife_.reset();
    // Contacts stay: the next step raises Leave while the collider still
    // exists, and drops the contact silently once it is destroyed.
}

void Physics::MarkDirty(Collider* collider) {
    if (!collider || collider->physics_ != this || collider->queuedDirty_) return;
    collider->queuedDirty_ = true;
    impl_->dirty.push_back(collider);
}

void Physics::SyncTransforms() {
    auto& dirty = impl_->dirty;
    for (Collider* c : dirty) {
        c->queuedDirty_ = false;
        impl_->UpdateProxy(c);
        impl_->Moved(c);
    }
    dirty.clear();
}

uint64_t Physics::ChangesAround(const Collider& collider) {
    SyncTransforms();
    return collider.changedAround_;
}

void Physics::ResetContacts() {
    impl_->contacts.clear();
    impl_->current.clear();
    impl_->events.clear();
    // Every pair is found afresh, kept-across-loads colliders' too.
    for (Collider* c : impl_->colliders) impl_->Moved(c);
}

// ---- rays ----

namespace {

// Normalises the direction; false when the ray can hit nothing (zero or
// non-finite direction, zero, negative or NaN length).
bool PrepareRay(Vec2 origin, Vec2& direction, float distance) {
    if (!IsFinite(origin) || !IsFinite(direction) || !(distance > 0)) return false;
    float largest = std::max(std::fabs(direction.x), std::fabs(direction.y));
    if (largest == 0) return false;
    Vec2 d = direction / largest;  // avoids underflow for tiny directions
    direction = d / d.Length();
    return true;
}

}  // namespace

int Physics::Raycast(Vec2 origin, Vec2 direction, float distance, std::span<RayHit> results, const QueryFilter& filter) {
    ++raysCast_;
    if (rayLog_) rayLog_->push_back({origin, direction, distance, filter, static_cast<int>(results.size())});
    if (results.empty() || !PrepareRay(origin, direction, distance)) return 0;
    SyncTransforms();
    auto& hits = impl_->hits;
    impl_->CastRay(origin, direction, distance, filter, results.size() == 1);
    size_t count = std::min(results.size(), hits.size());
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), hits.end(), Impl::HitLess);
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

RayHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter) {
    RayHit hit;
    Raycast(origin, direction, distance, std::span<RayHit>(&hit, 1), filter);
    return hit;
}

void Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RayHit>& out, const QueryFilter& filter) {
    ++raysCast_;
    if (rayLog_) rayLog_->push_back({origin, direction, distance, filter, 0});
    out.clear();
    if (!PrepareRay(origin, direction, distance)) return;
    SyncTransforms();
    impl_->CastRay(origin, direction, distance, filter, false);
    std::sort(impl_->hits.begin(), impl_->hits.end(), Impl::HitLess);
    out.assign(impl_->hits.begin(), impl_->hits.end());
}

// ---- overlaps ----

Collider* Physics::OverlapPoint(Vec2 point, const QueryFilter& filter) {
    if (!IsFinite(point)) return nullptr;
    SyncTransforms();
    impl_->QueryBounds(Bounds{point, point});
    Collider* best = nullptr;
    for (Collider* c : impl_->candidates)
        if ((!best || c->serial_ < best->serial_) && Impl::Accept(c, filter) && c->OverlapPoint(point)) best = c;
    return best;
}

int Physics::OverlapPointAll(Vec2 point, std::vector<Collider*>& out, const QueryFilter& filter) {
    out.clear();
    if (!IsFinite(point)) return 0;
    SyncTransforms();
    impl_->QueryBounds(Bounds{point, point});
    for (Collider* c : impl_->candidates)
        if (Impl::Accept(c, filter) && c->OverlapPoint(point)) out.push_back(c);
    std::sort(out.begin(), out.end(), Impl::SerialLess);
    return static_cast<int>(out.size());
}

int Physics::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter) {
    out.clear();
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0) return 0;
    SyncTransforms();
    Bounds b{center, center};
    b.Expand(radius);
    impl_->QueryBounds(b);
    for (Collider* c : impl_->candidates)
        if (Impl::Accept(c, filter) && c->OverlapCircle(center, radius)) out.push_back(c);
    std::sort(out.begin(), out.end(), Impl::SerialLess);
    return static_cast<int>(out.size());
}

int Physics::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider*>& out, const QueryFilter& filter) {
    out.clear();
    if (!IsFinite(center) || !IsFinite(size) || !std::isfinite(angleDegrees)) return 0;
    SyncTransforms();
    Vec2 corners[4];
    geom::BoxCorners(center, size, angleDegrees, corners);
    Bounds b{corners[0], corners[0]};
    for (Vec2 p : corners) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    impl_->QueryBounds(b);
    for (Collider* c : impl_->candidates)
        if (Impl::Accept(c, filter) && c->OverlapPolygon(corners)) out.push_back(c);
    std::sort(out.begin(), out.end(), Impl::SerialLess);
    return static_cast<int>(out.size());
}

// ---- triggers ----

void Physics::Step(Scene& /*scene*/) {
    Impl& m = *impl_;
    SyncTransforms();

    m.current.clear();
    // A pair whose two shapes stayed as they were keeps its overlap.
    for (const Impl::Contact& old : m.contacts) {
        Collider* trigger = old.trigger.get();
        Collider* other = old.other.get();
        if (!trigger || !other || trigger->queuedMoved_ || other->queuedMoved_) continue;
        if (!m.InTree(trigger) || !m.InTree(other) || !trigger->isTrigger) continue;
        if (!trigger->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) continue;
        m.current.push_back(old);
    }
    // Pairs with a changed shape on either side are tested again.
    const size_t kept = m.current.size();
    for (Collider* c : m.moved) {
        if (c->proxyId_ < 0 || !c->IsActiveAndEnabled()) continue;
        m.QueryBounds(c->world_.bounds);
        for (Collider* o : m.candidates) {
            if (o == c || !o->IsActiveAndEnabled()) continue;
            if (c->isTrigger) m.AddContact(c, o);
            if (o->isTrigger) m.AddContact(o, c);
        }
    }
    for (Collider* c : m.moved) c->queuedMoved_ = false;
    m.moved.clear();
    // The kept pairs are in key order already; the retested ones may come
    // twice (when both sides changed, each found the other).
    if (m.current.size() > kept) {
        auto byKey = [](const Impl::Contact& a, const Impl::Contact& b) { return a.key < b.key; };
        const auto retested = m.current.begin() + static_cast<std::ptrdiff_t>(kept);
        std::sort(retested, m.current.end(), byKey);
        m.current.erase(std::unique(retested, m.current.end(),
                                    [](const Impl::Contact& a, const Impl::Contact& b) { return a.key == b.key; }),
                        m.current.end());
        m.merged.clear();
        std::merge(m.current.begin(), m.current.begin() + static_cast<std::ptrdiff_t>(kept),
                   m.current.begin() + static_cast<std::ptrdiff_t>(kept), m.current.end(), std::back_inserter(m.merged),
                   byKey);
        m.current.swap(m.merged);
    }

    // Merge last step's contacts with this step's (both sorted by key).
    m.events.clear();
    size_t i = 0, j = 0;
    while (i < m.contacts.size() || j < m.current.size()) {
        bool oldOnly = j == m.current.size() || (i < m.contacts.size() && m.contacts[i].key < m.current[j].key);
        bool newOnly = !oldOnly && (i == m.contacts.size() || m.current[j].key < m.contacts[i].key);
        if (oldOnly) {
            Impl::Contact& gone = m.contacts[i++];
            if (gone.announced && gone.trigger && gone.other)
                m.events.push_back({Impl::EventKind::Leave, gone.key, 0, gone.trigger, gone.other});
        } else if (newOnly) {
            Impl::Contact& fresh = m.current[j];
            m.events.push_back({Impl::EventKind::Enter, fresh.key, j, fresh.trigger, fresh.other});
            ++j;
        } else {
            Impl::Contact& still = m.current[j];
            still.announced = m.contacts[i].announced;
            // An Enter skipped last step (a side was switched off mid-dispatch) is retried.
            if (!still.announced || still.stays)
                m.events.push_back({still.announced ? Impl::EventKind::Stay : Impl::EventKind::Enter, still.key, j,
                                    still.trigger, still.other});
            ++i;
            ++j;
        }
    }
    m.contacts.swap(m.current);

    m.Dispatch(Impl::EventKind::Enter);
    m.Dispatch(Impl::EventKind::Stay);
    m.Dispatch(Impl::EventKind::Leave);
}

}  // namespace sq
