#pragma once
// Outline checks for the level loader: bad shapes are rejected when a level
// loads, before they reach physics or the mesh fillers.
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sq {

// Signed area of the closed outline, counter-clockwise positive.
float PolygonSignedArea(std::span<const Vec2> points);

// Why `points` cannot be a collider outline, or empty when it can. A closed
// outline needs 3+ points, no repeated neighbours (the last point is a
// neighbour of the first), a non-zero area and no crossing or touching
// edges; an open line needs 2+ points and no repeated neighbours.
std::string PolygonProblem(std::span<const Vec2> points, bool closed);

}  // namespace sq
