#include "mechanisms/ElementHelpers.h"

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
    return entry;
}

void PlaySound(Scene& scene, std::string_view clip, float volume) {
    if (clip.empty()) return;
    if (ISoundPlayer* player = scene.Single<ISoundPlayer>()) player->PlaySound(clip, volume);
}

void SaveProgress(Scene& scene) {
    if (ILevelProgress* progress = scene.Single<ILevelProgress>()) progress->SaveProgress();
}

}  // namespace sq::elements
