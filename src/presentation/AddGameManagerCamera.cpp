/*
 * At creation, places the object's canvas below the game manager's interface in the sort order.
 */
#include "presentation/AddGameManagerCamera.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/UiCanvas.h"
#include "progression/GameManager.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<AddGameManagerCamera>("AddGameManagerCamera");

}  // namespace

void AddGameManagerCamera::OnCreate() {
    auto* canvas = GetComponent<UiCanvas>();
    if (!canvas) {
        Log::Warning("AddGameManagerCamera on \"" + GetObject().Name() + "\": the object has no interface canvas");
        return;
    }
    GameManager* gm = GameManager::Instance(GetScene());
    if (!gm) return;  // a scene played on its own: nothing covers it
    // The order is only ever lowered: with the interface at 10, a canvas at 50 becomes 9 and one
    // at 3 stays 3.
    canvas->SortOrder = std::min(canvas->SortOrder, gm->InterfaceOrder() - 1);
}

}  // namespace sq
