/*
 * Hides the object's sprite on the first frame and afterwards allows squashing again whenever the
 * player enters its trigger.
 */
#include "terrain/LevelElementRestoreSquashing.h"

#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "terrain/TerrainPlayer.h"

namespace sq {

void LevelElementRestoreSquashing::OnFirstFrame() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
}

// Colliders other than the player's are ignored. Nothing is used up, so every new entry grants it
// again.
void LevelElementRestoreSquashing::OnTriggerEnter(Collider& other) {
    if (TerrainPlayer::IsPlayer(GetScene(), other)) TerrainPlayer::AllowSquashing(GetScene());
}

static const auto kLevelElementRestoreSquashingRegistration =
    ComponentType<LevelElementRestoreSquashing>("LevelElementRestoreSquashing");

}  // namespace sq
