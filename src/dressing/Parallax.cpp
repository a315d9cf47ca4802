/*
 * Moves a layer opposite to the player's velocity, using only its direction.
 */
#include "dressing/Parallax.h"

#include "character/Character2DPhysics.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void Parallax::OnCreate() { GetObject().SetCosmetic(true); }

// Looked up once and held weakly: if the player is destroyed, the layer stops.
void Parallax::OnFirstFrame() { _player = GetScene().FindFirst<Character2DPhysics>(); }

void Parallax::OnFrame() {
    const Character2DPhysics* player = _player.get();
    if (!player) return;
    Vec3 d = -player->Velocity.Normalized();
    // Axes are dropped after normalising, so the rest is not stretched back to full Speed: a
    // velocity of (300, 400) without TranslateY moves the layer at 12 units per second, not 20.
    if (!TranslateX) d.x = 0;
    if (!TranslateY) d.y = 0;
    d.z = 0;
    GetTransform().Translate(d * (Speed * DeltaTime()));
}

namespace {
const bool kParallaxRegistration = [] {
    ComponentType<Parallax>("Parallax")
        .Field("Speed", &Parallax::Speed)
        .Field("TranslateX", &Parallax::TranslateX)
        .Field("TranslateY", &Parallax::TranslateY);
    return true;
}();
}  // namespace

}  // namespace sq
