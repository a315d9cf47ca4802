#pragma once
// The soak bot: a seeded random player and the checks it makes on every
// frame. Header-only so the soak test (and a developer's scratch test
// reproducing a failure) can share it.
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "character/Character2DPhysics.h"
#include "mechanisms/Platform.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq::soak {

// Screen the touches land on (the headless default output).
constexpr float kScreenWidth = 1280;
constexpr float kScreenHeight = 720;

// `frames` frames of random play as an input script: walks, jumps (tapped
// and held), dashes (alone and with a direction), squashes and stretches
// (down / up held, with or without a dash), resets, and touch swipes, with
// pauses between. The same seed gives the same script.
inline std::string RandomScript(uint64_t seed, uint64_t frames) {
    Random rng(seed);
    std::string text;
    auto at = [&](uint64_t frame, const std::string& what) {
        if (frame < frames) text += std::to_string(frame) + " " + what + "\n";
    };
    auto span = [&](int lo, int hi) { return static_cast<uint64_t>(rng.Range(lo, hi + 1)); };
    uint64_t f = 0;
    while (f < frames) {
        const int pick = rng.Range(0, 100);
        if (pick < 30) {  // walk
            const char* dir = rng.Range(0, 2) ? "right" : "left";
            const uint64_t until = f + span(5, 120);
            at(f, std::string("down ") + dir);
            at(until, std::string("up ") + dir);
        } else if (pick < 45) {  // jump, tapped or held
            at(f, "down jump");
            at(f + span(1, 25), "up jump");
        } else if (pick < 58) {  // dash, maybe aimed
            static const char* const kAims[] = {"left", "right", "up", "down"};
            const char* aim = rng.Range(0, 3) ? kAims[rng.Range(0, 4)] : nullptr;
            if (aim) at(f, std::string("down ") + aim);
            at(f + 1, "down dash");
            at(f + span(2, 6), "up dash");
            if (aim) at(f + span(3, 20), std::string("up ") + aim);
        } else if (pick < 68) {  // squash flat or stretch tall
            const char* way = rng.Range(0, 2) ? "down" : "up";
            at(f, std::string("down ") + way);
            at(f + span(5, 60), std::string("up ") + way);
        } else if (pick < 72) {  // reset
            at(f, "down reset");
            at(f + span(1, 4), "up reset");
        } else if (pick < 85) {  // a touch swipe
            const int id = rng.Range(0, 3);
            float x = rng.Range(0.0f, kScreenWidth), y = rng.Range(0.0f, kScreenHeight);
            const float dx = rng.Range(-60.0f, 60.0f), dy = rng.Range(-60.0f, 60.0f);
            auto touch = [&](const char* phase, uint64_t frame) {
                char buffer[96];
                std::snprintf(buffer, sizeof buffer, "%s %d %.1f %.1f", phase, id, x, y);
                at(frame, buffer);
            };
            touch("touch-down", f);
            const uint64_t moves = span(1, 8);
            for (uint64_t i = 1; i <= moves; ++i) {
                x += dx;
                y += dy;
                touch("touch-move", f + i);
            }
            touch("touch-up", f + moves + 1);
        }
        // Actions overlap: the next one often starts while this one is held.
        f += span(1, 40);
    }
    return text;
}

// A number that went bad, with where.
struct Bad {
    std::string where;
    explicit operator bool() const { return !where.empty(); }
};

inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Every object's world position and the blob's velocities and contour.
inline Bad CheckFinite(Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (object->IsDestroyed()) continue;
        if (!Finite(object->GetTransform().Position())) return {"position of \"" + object->Name() + "\""};
    }
    std::vector<Character2DPhysics*> blobs;
    scene.FindAll(blobs, true);
    for (Character2DPhysics* blob : blobs) {
        if (!Finite(blob->Velocity)) return {"Character2DPhysics.Velocity"};
        if (!Finite(blob->LastVelocity)) return {"Character2DPhysics.LastVelocity"};
        for (const auto& p : blob->ColliderPoints())
            if (!Finite(p.ContourPoint) || !Finite(p.BasePoint) || !Finite(p.Normal)) return {"a contour point of the blob"};
    }
    return {};
}

// Every number of the --dump-state document (what components report about
// themselves, velocities included).
inline Bad CheckDump(Engine& engine) {
    StateDump root;
    engine.Dump(root);
    std::vector<std::pair<std::string, const nlohmann::json*>> stack = {{"", static_cast<const nlohmann::json*>(root.Raw())}};
    while (!stack.empty()) {
        auto [path, node] = stack.back();
        stack.pop_back();
        if (node->is_number_float() && !std::isfinite(node->get<double>())) return {"state dump " + path};
        if (node->is_object())
            for (auto it = node->begin(); it != node->end(); ++it) stack.push_back({path + "/" + it.key(), &it.value()});
        else if (node->is_array())
            for (size_t i = 0; i < node->size(); ++i) stack.push_back({path + "/" + std::to_string(i), &(*node)[i]});
    }
    return {};
}

// The blob's centre inside solid terrain (one-way platforms are walked
// through from below, so they do not count).
inline bool CentreInsideTerrain(Engine& engine, Character2DPhysics& blob, std::vector<Collider*>& scratch) {
    if (!blob.IsActiveAndEnabled()) return false;
    const Vec3 centre = blob.GetTransform().Position() + blob.GetCenterOfMass();
    QueryFilter filter;
    filter.layerMask = Layers::Mask({"Platform"});
    filter.hitTriggers = false;
    scratch.clear();
    engine.GetPhysics().OverlapPointAll(Vec2(centre), scratch, filter);
    for (Collider* c : scratch) {
        const Platform* platform = c->GetObject().GetComponent<Platform>();
        if (!platform || platform->Type != PlatformType::ONE_WAY) return true;
    }
    return false;
}

// Large blocks are always mapped on their own and so never counted below:
// glibc otherwise moves its mapping threshold up after a mapped block is
// freed, and whether a drawn image (3.5 MiB) was counted then hung on what
// the heap held before, so a new component anywhere could turn a steady run
// into one that "grew" by a whole image. Leaks of small blocks, the ones a
// frame makes, are what the figure watches.
inline void FixLargeBlockThreshold() {
#if !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Bytes the allocator has handed out and not taken back. Under
// AddressSanitizer the allocator is not glibc's and this reads 0, so the
// memory check is left to the plain builds.
inline size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 0;
#else
    return mallinfo2().uordblks;
#endif
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace sq::soak
