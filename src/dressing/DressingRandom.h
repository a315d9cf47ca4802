#pragma once
// The random source of a piece of dressing: its own, seeded from where the
// piece stands, so dressing looks the same on every run and never draws
// from the scene's source (play would change with the decoration).
#include <cstdint>

#include "platform/Object.h"
#include "platform/Random.h"

namespace sq {

inline Random DressingRandom(const Object& object, uint64_t salt = 0) {
    const Vec3 p = object.GetTransform().Position();
    const uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(p.x * 8));
    const uint64_t y = static_cast<uint64_t>(static_cast<int64_t>(p.y * 8));
    return Random(x * 0x9e3779b97f4a7c15ULL ^ (y + 0x632be59bd9b4e019ULL) ^ salt);
}

}  // namespace sq
