#pragma once
// A scene's music binding: which track the scene plays and whether the music
// starts with it. Without one a scene keeps the music manager's track for its
// name (see MusicManager) and leaves playing or not as it was.
#include <string>

#include "platform/Object.h"

namespace sq {

class SceneMusic : public Component {
public:
    // ---- designer fields ----
    std::string Clip;   // bank name ("music/world1"); empty: the track for the scene's name
    bool Play = true;   // start the music on the scene's first frame; false stops it

    // ---- engine calls ----
    void OnFirstFrame() override;
};

}  // namespace sq
