#pragma once
// Math, random and raycast helpers shared by every gameplay folder.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace sq {

class Random;
struct Time;

class UtilityFunctions {
public:
    // Linear map of value from initialMin..initialMax onto destinationMin..
    // destinationMax; never leaves the destination range. An empty source
    // range maps everything to destinationMin.
    static float Map(float value, float initialMin, float initialMax, float destinationMin, float destinationMax);

    // v turned counter-clockwise by angle degrees.
    static Vec2 RotateVector(float angle, Vec2 v);

    // A uniform draw r in 0..99 from the engine's random; true when
    // r <= chance (so 0 still succeeds once in a hundred and 99 always does).
    static bool Chance(Random& random, int chance);
    // The same draw: +1 when r <= chanceForPositive, else -1.
    static int RandomSign(Random& random, int chanceForPositive);

    // Swings between from and to with a period of duration seconds; offset
    // shifts the phase by that many periods. Without lifeTime the engine's
    // scaled game time since start is used. 0 when duration is 0.
    static float BobWave(const Time& time, float from, float to, float duration, float offset);
    static float BobWave(float from, float to, float duration, float offset, float lifeTime);

    // (v.x * s.x, v.y * s.y, 0).
    static Vec3 ScaleTransformVector(Vec3 v, Vec3 s);

    // Strictly inside the rectangle of that size centred on inRectPoint: a
    // point exactly on an edge is outside. The debug form's colours are for
    // a debug overlay, which this build does not draw.
    static bool WithinPointRect(Vec3 pointEvaluate, Vec3 inRectPoint, Vec2 size);
    static bool WithinPointRect(Vec3 pointEvaluate, Vec3 inRectPoint, float width, float height, bool debug,
                                Color color, Color inColor);

    // LEFT <-> RIGHT, TOP <-> BOTTOM, anything else UNKNOWN.
    static COLLISIONSIDE GetOppositeCollisionSide(COLLISIONSIDE side);

    // "Levels/World-1-0.tmj" -> "World-1-0": the text between the last "/"
    // and the last "." (from the start without a "/", to the end without a
    // "." after it).
    static std::string GetSceneNameFromScenePath(std::string_view path);

    // One raycast into the caller's buffer (allocated once by the caller and
    // kept); returns the nearest hit, or an empty hit when nothing was hit.
    static RayHit Raycast(Physics& physics, Vec2 origin, Vec2 direction, std::span<RayHit> results, float distance,
                          uint32_t layerMask, bool debug = false, Color debugColor = Color::White(),
                          float minDepth = -std::numeric_limits<float>::infinity(),
                          float maxDepth = std::numeric_limits<float>::infinity());
    static RayHit RaycastWithDebugHit(Physics& physics, Vec2 origin, Vec2 direction, std::span<RayHit> results,
                                      float distance, uint32_t layerMask, bool debug = false, Color debugColor = Color::White(),
                                      Color hitColor = Color::White(),
                                      float minDepth = -std::numeric_limits<float>::infinity(),
                                      float maxDepth = std::numeric_limits<float>::infinity());
};

}  // namespace sq
