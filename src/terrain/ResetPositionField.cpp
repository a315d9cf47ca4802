/*
 * Kills the player when its collider enters this object's trigger, passing on the colour set for
 * the field; other colliders are ignored.
 */
#include "terrain/ResetPositionField.h"

#include "platform/Collider.h"
#include "platform/Registry.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

void ResetPositionField::OnTriggerEnter(Collider& other) {
    // Handled on entry alone, so staying inside does not repeat the call.
    if (TerrainPlayer::IsPlayer(GetScene(), other)) TerrainPlayer::Die(GetScene(), PlayerCrystalizeColor);
}

static const auto kResetPositionFieldRegistration =
    ComponentType<ResetPositionField>("ResetPositionField")
        .Field("PlayerCrystalizeColor", &ResetPositionField::PlayerCrystalizeColor)
        .Field("DisableSprites", &ResetPositionField::DisableSprites)
        .Field("RaycastCheck", &ResetPositionField::RaycastCheck);

}  // namespace sq
