#pragma once
// The player on a tiny mechanism level (tests/fixtures/mechanisms/levels),
// with reads of where the blob's contour and the mechanisms' colliders are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character/PlayerScenario.h"
#include "platform/Collider.h"
#include "platform/Physics.h"

namespace sq::testing {

class MechanismScenario : public PlayerScenario {
protected:
    void LoadLevel(const std::string& level, Vec3 at) {
        LoadPath(std::string(SQUIDGE_FIXTURES) + "/mechanisms/levels/" + level + ".tmj", at);
    }

    template <class T>
    T* Find(const std::string& name) const {
        Object* o = engine->GetScene().FindObject(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Object* FindObject(const std::string& name) const { return engine->GetScene().FindObject(name); }

    // The blob's contour points, world space.
    std::vector<Vec2> Contour() const {
        std::vector<Vec2> points;
        const Vec3 origin = Position();
        for (const CharacterColliderPoint& p : physics->ColliderPoints())
            points.push_back(Vec2{origin.x, origin.y} + p.ContourPoint);
        return points;
    }
    float LowestContourY() const {
        float y = 1e9f;
        for (Vec2 p : Contour()) y = std::min(y, p.y);
        return y;
    }
    static Bounds BoundsOf(const Object& o) { return o.GetComponent<Collider>()->WorldBounds(); }
    // How deep the deepest contour point sits inside `o`'s collider (0: none inside).
    float DepthInside(const Object& o) const {
        const Collider* collider = o.GetComponent<Collider>();
        const Bounds b = collider->WorldBounds();
        float depth = 0;
        for (Vec2 p : Contour())
            if (collider->OverlapPoint(p))
                depth = std::max(depth, std::min({p.x - b.min.x, b.max.x - p.x, p.y - b.min.y, b.max.y - p.y}));
        return depth;
    }
};

}  // namespace sq::testing
