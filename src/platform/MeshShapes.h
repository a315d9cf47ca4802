#pragma once
// Filled shapes appended to a Mesh, for generated art (level shapes, the HUD,
// placeholder sprites). Every function appends: vertices go after the ones
// already there and triangles index the new ones, so shapes compose into one
// mesh and one draw. Colours are written per vertex; a mesh that had no
// colours gets white ones for its earlier vertices.
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace sq::MeshShapes {

// A simple polygon (no self-crossings), convex or concave, either winding,
// by ear clipping. Repeated and collinear points are fine. Returns false,
// adding nothing, when the outline has under three distinct corners, no
// area, or no ear left to clip. Self-crossing outlines are not supported:
// they fail or fill only roughly.
bool FillPolygon(Mesh& mesh, const Vec2* points, int count, Color color = Color::White());

// The ear clipping behind FillPolygon, on its own: appends to `triangles`
// three indices into `points` per triangle, in the outline's own winding;
// `work` is a scratch buffer (reused, so repeated calls allocate nothing).
// Returns false when the outline has under three points, no area, or no ear
// left to clip (it crosses itself); the triangles found so far stay.
bool Triangulate(std::span<const Vec2> points, std::vector<int>& triangles, std::vector<int>& work);
bool FillPolygon(Mesh& mesh, const std::vector<Vec2>& points, Color color = Color::White());

// Triangle fan around the centre; `segments` is clamped to at least 3.
void FillCircle(Mesh& mesh, Vec2 center, float radius, Color color = Color::White(), int segments = 32);

void FillRect(Mesh& mesh, const Bounds& rect, Color color = Color::White());

// Corners rounded by `radius` (clamped to half the shorter side), each
// corner made of `cornerSegments` segments.
void FillRoundedRect(Mesh& mesh, const Bounds& rect, float radius, Color color = Color::White(),
                     int cornerSegments = 6);

// A band of `width` centred on the polyline, mitred at the corners (sharp
// corners are clamped so the band never spikes). Returns false, adding
// nothing, with fewer than two distinct points.
bool Outline(Mesh& mesh, const Vec2* points, int count, float width, bool loop, Color color = Color::White());
bool Outline(Mesh& mesh, const std::vector<Vec2>& points, float width, bool loop, Color color = Color::White());

// The band's edge vertices, for code that fills its own vertex buffers
// (LineRenderer): two per point (left then right of the direction of
// travel), plus a closing pair equal to the first when `loop`. `along`
// (optional) gets each pair's distance fraction 0..1 along the line. Buffers
// are cleared and refilled, so callers that keep them allocate nothing.
// Returns false with fewer than two distinct points.
bool StripEdges(const Vec2* points, int count, float width, bool loop, std::vector<Vec2>& edges,
                std::vector<float>* along = nullptr);
// Indices for `pairs` consecutive edge pairs starting at vertex `base`: two
// triangles per step. Appends to `indices`.
void StripIndices(int pairs, int base, std::vector<int>& indices);

}  // namespace sq::MeshShapes
