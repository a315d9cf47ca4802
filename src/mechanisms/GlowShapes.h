#pragma once
// The soft, glowing look of the lit mechanisms (laser beams and sparks, the
// vents' light, the no-dash glow): shapes whose vertex colours fade to clear
// at their rims, appended to a mesh so one renderer draws a whole piece.
#include "platform/Math.h"
#include "platform/Render.h"

namespace sq::glow {

// A disc bright at `centre` fading to `rim` (usually the same colour made
// clear) at `radius`.
void AppendDisc(Mesh& mesh, Vec2 centre, float radius, Color inner, Color rim, int segments = 24);

// A band from (0, 0) to (0, 1) along y, `halfWidth` either side of x = 0:
// a white-hot core inside a coloured glow that fades to clear at its edges.
// Stretched along y by its object's scale, it is a beam of any length.
void AppendBeam(Mesh& mesh, float halfWidth, Color color);

// A rounded rectangle with a soft rim `feather` wide around it.
void AppendSoftRect(Mesh& mesh, const Bounds& rect, float radius, float feather, Color color);

}  // namespace sq::glow
