/*
 * Reapplies a finished tutorial to a freshly loaded scene, reading the saved flag once at the
 * first frame. If the flag is set it disables the listed objects by name, then opens the door
 * through the button object's components.
 */
#include "progression/SquishCreationPersistenceManager.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "progression/GameManager.h"
#include "progression/LevelElements.h"

namespace sq {

void SquishCreationPersistenceManager::OnFirstFrame() {
    const GameManager* manager = GameManager::Instance(GetScene());
    // With no manager or an unset flag the scene stays as it was built, and a flag set later is
    // not noticed here.
    if (!manager || !manager->SavedGameData.HasGoneThroughSquishCreation) return;
    _applied = true;
    for (const std::string& name : objectsToDisableOnCompletion) {
        // A name that is not found is logged and the remaining ones are still handled.
        if (Object* o = GetScene().FindObject(name)) o->SetActive(false);
        else
            Log::Warning("SquishCreationPersistenceManager \"" + GetObject().Name() + "\": no object named \"" + name +
                         "\"");
    }
    if (Object* b = button.get())
        for (const auto& component : b->Components())
            if (auto* element = dynamic_cast<ILevelButton*>(component.get())) element->OpenDoor(true);
}

static const auto kSquishCreationPersistenceManagerRegistration =
    ComponentType<SquishCreationPersistenceManager>("SquishCreationPersistenceManager")
        .Field("button", &SquishCreationPersistenceManager::button)
        .Field("objectsToDisableOnCompletion", &SquishCreationPersistenceManager::objectsToDisableOnCompletion);

}  // namespace sq
