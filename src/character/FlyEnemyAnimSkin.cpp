/*
 * Picks one of five skins by the character at index 6 of the scene's name and puts it on the
 * skeleton of the same object, once, on the first frame. A name that is too short, or has no digit
 * from 1 to 5 there, leaves the skeleton as it is without a warning.
 */
#include "character/FlyEnemyAnimSkin.h"

#include <string>

#include "core/StringHelper.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"

namespace sq {

namespace {

// Scene names read "World-<digit>-<level>".
constexpr size_t kWorldDigitIndex = 6;

}  // namespace

void FlyEnemyAnimSkin::OnFirstFrame() {
    const std::string& scene = GetScene().Name();
    if (scene.size() <= kWorldDigitIndex) return;
    const std::string* skins[5] = {&StringHelper::Wave1FlyAnimSkin, &StringHelper::Wave2FlyAnimSkin,
                                   &StringHelper::Wave3FlyAnimSkin, &StringHelper::Wave4FlyAnimSkin,
                                   &StringHelper::Wave5FlyAnimSkin};
    const char digit = scene[kWorldDigitIndex];
    if (digit < '1' || digit > '5') return;
    auto* skeleton = GetComponent<SkeletonAnimation>();
    if (!skeleton) {
        Log::Warning("FlyEnemyAnimSkin on " + GetObject().Name() + ": no skeleton to dress");
        return;
    }
    // The range test above keeps this index within 0..4: "World-3-2" has '3' at index 6, and '3' -
    // '1' is 2, the third entry.
    const std::string& skin = *skins[digit - '1'];
    if (!skeleton->SetSkin(skin))
        Log::Warning("FlyEnemyAnimSkin on " + GetObject().Name() + ": the skeleton has no skin \"" + skin + "\"");
}

namespace {
const bool kFlyEnemyAnimSkinRegistration = [] {
    ComponentType<FlyEnemyAnimSkin>("FlyEnemyAnimSkin");
    return true;
}();
}  // namespace

}  // namespace sq
