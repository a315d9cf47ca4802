/*
 * Stateless math, chance, path and raycast helpers: the random source, the clock and the physics
 * world are passed in by the caller. The shorter overloads forward to the fuller ones, so each
 * rule lives in one place. An empty source range, a zero duration or an empty hit buffer gives a
 * fixed result instead of an error.
 */
#include "core/UtilityFunctions.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Random.h"

namespace sq {

float UtilityFunctions::Map(float value, float initialMin, float initialMax, float destinationMin, float destinationMax) {
    // The sign of range is kept, so either range may run backwards: 15 in 10..20 mapped onto
    // 100..0 gives t = 0.5 and returns 50.
    const float range = initialMax - initialMin;
    // An empty source range has no position inside it; dividing by it would
    // hand NaN or infinity to every caller.
    const float t = range != 0.0f ? Clamp01((value - initialMin) / range) : 0.0f;
    return Lerp(destinationMin, destinationMax, t);
}

Vec2 UtilityFunctions::RotateVector(float angle, Vec2 v) {
    const float a = angle * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Equality counts as success, so chance 25 succeeds on 26 of the 100 draws (0..25), and a negative
// chance never does.
bool UtilityFunctions::Chance(Random& random, int chance) { return random.Range(0, 100) <= chance; }

int UtilityFunctions::RandomSign(Random& random, int chanceForPositive) {
    return random.Range(0, 100) <= chanceForPositive ? 1 : -1;
}

float UtilityFunctions::BobWave(const Time& time, float from, float to, float duration, float offset) {
    return BobWave(from, to, duration, offset, static_cast<float>(time.time));
}

float UtilityFunctions::BobWave(float from, float to, float duration, float offset, float lifeTime) {
    if (duration == 0.0f) return 0.0f;
    // h is half the swing and h + from its centre: from 2 to 6 gives 4 ± 2. At lifeTime 0 with
    // offset 0 the wave starts at the centre, not at from; an offset of 0.25 starts it at to.
    const float h = (to - from) / 2.0f;
    return h + from + h * std::sin(2.0f * kPi * (duration * offset + lifeTime) / duration);
}

Vec3 UtilityFunctions::ScaleTransformVector(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, 0.0f}; }

bool UtilityFunctions::WithinPointRect(Vec3 pointEvaluate, Vec3 inRectPoint, Vec2 size) {
    return WithinPointRect(pointEvaluate, inRectPoint, size.x, size.y, false, Color::White(), Color::White());
}

bool UtilityFunctions::WithinPointRect(Vec3 p, Vec3 c, float width, float height, bool /*debug*/, Color /*color*/,
                                       Color /*inColor*/) {
    // Both comparisons on an axis are strict, so a zero or negative size contains no point at all.
    return c.x - width / 2 < p.x && p.x < c.x + width / 2 && c.y - height / 2 < p.y && p.y < c.y + height / 2;
}

COLLISIONSIDE UtilityFunctions::GetOppositeCollisionSide(COLLISIONSIDE side) {
    switch (side) {
        case COLLISIONSIDE::LEFT: return COLLISIONSIDE::RIGHT;
        case COLLISIONSIDE::RIGHT: return COLLISIONSIDE::LEFT;
        case COLLISIONSIDE::TOP: return COLLISIONSIDE::BOTTOM;
        case COLLISIONSIDE::BOTTOM: return COLLISIONSIDE::TOP;
        default: return COLLISIONSIDE::UNKNOWN;
    }
}

std::string UtilityFunctions::GetSceneNameFromScenePath(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    // The last dot may belong to a folder: in "Worlds.v2/Intro" it is at 6, before start at 10, so
    // the name runs to the end and "Intro" is returned.
    size_t end = path.rfind('.');
    // A path without an extension (or with a dot only in a folder name)
    // keeps its whole last part instead of failing.
    if (end == std::string_view::npos || end < start) end = path.size();
    return std::string(path.substr(start, end - start));
}

RayHit UtilityFunctions::Raycast(Physics& physics, Vec2 origin, Vec2 direction, std::span<RayHit> results,
                                 float distance, uint32_t layerMask, bool /*debug*/, Color /*debugColor*/,
                                 float minDepth, float maxDepth) {
    if (results.empty()) return {};
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.minDepth = minDepth;
    filter.maxDepth = maxDepth;
    const int count = physics.Raycast(origin, direction, distance, results, filter);
    // The count decides, not the buffer's content, since a reused buffer can still hold hits from
    // an earlier cast. Taking results[0] as the nearest relies on the query putting the closest
    // hit first.
    return count > 0 ? results[0] : RayHit{};
}

RayHit UtilityFunctions::RaycastWithDebugHit(Physics& physics, Vec2 origin, Vec2 direction, std::span<RayHit> results,
                                             float distance, uint32_t layerMask, bool debug, Color debugColor,
                                             Color /*hitColor*/, float minDepth, float maxDepth) {
    return Raycast(physics, origin, direction, results, distance, layerMask, debug, debugColor, minDepth, maxDepth);
}

}  // namespace sq
