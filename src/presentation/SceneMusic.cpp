/*
 * On the scene's first frame, sets the music manager's clip and only then starts or stops
 * playback, so that a start uses this scene's track.
 */
#include "presentation/SceneMusic.h"

#include "platform/Registry.h"
#include "platform/Scene.h"
#include "presentation/MusicManager.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<SceneMusic>("SceneMusic").Field("Clip", &SceneMusic::Clip).Field("Play", &SceneMusic::Play);

}  // namespace

void SceneMusic::OnFirstFrame() {
    MusicManager* manager = MusicManager::Instance(GetScene());
    if (!manager) return;
    manager->SetMusicClip(Clip.empty() ? MusicManager::MusicForScene(GetScene().Name()) : Clip);
    manager->PlayBgMusic(Play);
}

}  // namespace sq
