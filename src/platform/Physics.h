#pragma once
// 2D physics queries over the scene's colliders (no dynamics: gameplay moves
// everything itself). Broad phase: Box2D's dynamic AABB tree.
//
// Semantics gameplay relies on:
// - a ray whose origin lies inside a collider hits it at distance 0 with
//   normal = -direction;
// - a ray of zero length or zero direction hits nothing;
// - a disabled collider or an inactive object is invisible at once;
// - rays see trigger volumes too unless the filter says otherwise;
// - a collider's depth is its object's world z; the filter keeps
//   minDepth <= z <= maxDepth.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace sq {

class Collider;
class Scene;

struct RayHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // distance / ray length
    explicit operator bool() const { return collider != nullptr; }
};

struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    float minDepth = -std::numeric_limits<float>::infinity();
    float maxDepth = std::numeric_limits<float>::infinity();
    bool hitTriggers = true;
};

// One ray as it was asked for (see Physics::LogRays).
struct RayQuery {
    Vec2 origin;
    Vec2 direction;
    float distance = 0;
    QueryFilter filter;
    int maxHits = 1;  // 0: every hit
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Nearest hits first, at most results.size() of them; returns the count.
    int Raycast(Vec2 origin, Vec2 direction, float distance, std::span<RayHit> results, const QueryFilter& filter = {});
    // The nearest hit, or an empty one.
    RayHit Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter = {});
    // Every hit sorted by distance (out is cleared first; reuse it to avoid allocating).
    void RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RayHit>& out, const QueryFilter& filter = {});

    Collider* OverlapPoint(Vec2 point, const QueryFilter& filter = {});
    int OverlapPointAll(Vec2 point, std::vector<Collider*>& out, const QueryFilter& filter = {});
    int OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter = {});
    int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider*>& out, const QueryFilter& filter = {});

    // Once per physics step, after every OnPhysicsStep: brings the tree up to
    // date and raises trigger enter/stay/leave on both sides.
    void Step(Scene& scene);
    // Refreshes colliders whose transform or shape changed (queries call it).
    void SyncTransforms();
    // A count that moves on whenever a collider whose shape overlaps this
    // collider's box, before or after the change, changes shape, comes or
    // goes (this one included). While it stays, every query inside that box
    // answers as before, so a component may keep the answers of its last
    // queries there instead of asking again.
    uint64_t ChangesAround(const Collider& collider);
    // Forgets every trigger contact (scene cleared).
    void ResetContacts();

    // Rays cast since start (benchmarks report rays per frame).
    uint64_t RaysCast() const { return raysCast_; }
    // While set, every ray asked for is appended to `log` (null stops), so a
    // benchmark can time the very rays a component casts.
    void LogRays(std::vector<RayQuery>* log) { rayLog_ = log; }

    // Used by Collider.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void MarkDirty(Collider* collider);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t raysCast_ = 0;
    std::vector<RayQuery>* rayLog_ = nullptr;
};

}  // namespace sq
