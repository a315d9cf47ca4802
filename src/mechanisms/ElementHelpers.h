#pragma once
// What the level's elements (water, doors, buttons, breakables, critters)
// all do the same way: their entry in the dump's "mechanisms", a one-shot
// sound through the scene's sound player, and a save of the level's record.
#include <string_view>

#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/StateDump.h"

namespace sq {

class Component;
class Scene;

namespace elements {

// A new entry of the dump's "mechanisms" with the component's object name,
// `kind`, its position and `velocity`; the caller adds "state" and the rest.
StateDump DumpEntry(StateDump& root, const Component& component, std::string_view kind, Vec3 velocity = {});
// Nothing in a scene without a sound player or for an empty name.
void PlaySound(Scene& scene, std::string_view clip, float volume = 1.0f);
// Writes the level's record when the scene keeps one.
void SaveProgress(Scene& scene);
// A soft round light into `mesh` (cleared first): `centre` in the middle
// fading to clear at `radius` units.
void RadialGlow(Mesh& mesh, float radius, Color centre);

}  // namespace elements
}  // namespace sq
