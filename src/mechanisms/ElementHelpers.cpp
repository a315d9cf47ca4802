/*
 * Gives the level's elements shared helpers for state dumps, sounds, saving and a round glow mesh.
 * The sound and save helpers look up their service in the scene on each call and do nothing when
 * it has none.
 */
#include "mechanisms/ElementHelpers.h"

#include <cmath>

#include "core/ILevelProgress.h"
#include "core/ISoundPlayer.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sq::elements {

StateDump DumpEntry(StateDump& root, const Component& component, std::string_view kind, Vec3 velocity) {
    StateDump entry = root.Append("mechanisms");
    entry.Set("name", component.GetObject().Name());
    entry.Set("kind", kind);
    entry.Set("position", component.GetTransform().Position());
    entry.Set("velocity", velocity);
    // The entry is returned so that callers can go on adding their own values to it.
    return entry;
}

void PlaySound(Scene& scene, std::string_view clip, float volume) {
    if (clip.empty()) return;
    if (ISoundPlayer* player = scene.Single<ISoundPlayer>()) player->PlaySound(clip, volume);
}

void SaveProgress(Scene& scene) {
    if (ILevelProgress* progress = scene.Single<ILevelProgress>()) progress->SaveProgress();
}

void RadialGlow(Mesh& mesh, float radius, Color centre) {
    // Two rings: most of the light near the middle, a long faint falloff.
    constexpr int kSegments = 32;
    // With a radius of 100 and a centre alpha of 1, the inner ring lies at 45 with alpha 0.45 and
    // the outer one at 100 with alpha 0.
    constexpr float kInner = 0.45f;      // share of the radius
    constexpr float kInnerAlpha = 0.45f;  // share of the centre's alpha
    mesh.Clear();
    mesh.vertices.push_back({0, 0, 0});
    mesh.colors.push_back(centre);
    for (int ring = 0; ring < 2; ++ring) {
        const float r = ring == 0 ? radius * kInner : radius;
        const Color c = ring == 0 ? centre.WithAlpha(centre.a * kInnerAlpha) : centre.WithAlpha(0);
        for (int i = 0; i < kSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            mesh.vertices.push_back({r * std::cos(a), r * std::sin(a), 0});
            mesh.colors.push_back(c);
        }
    }
    for (int i = 0; i < kSegments; ++i) {
        // Vertex 0 is the centre, 1 to 32 the inner ring and 33 to 64 the outer. The modulo closes
        // the ring: for i = 31, a is 32 and b is 1, so c is 64 and d is 33.
        const int a = 1 + i, b = 1 + (i + 1) % kSegments;
        mesh.triangles.insert(mesh.triangles.end(), {0, a, b});
        const int c = a + kSegments, d = b + kSegments;
        mesh.triangles.insert(mesh.triangles.end(), {a, c, d, a, d, b});
    }
}

}  // namespace sq::elements
