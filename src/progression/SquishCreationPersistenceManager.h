#pragma once
// Keeps the squish-creation tutorial done once it has been: when the saved
// game says the player went through it, the tutorial's props are put away
// and its button's door is opened at the level's first frame.
#include <string>
#include <vector>

#include "platform/Object.h"

namespace sq {

class SquishCreationPersistenceManager : public Component {
public:
    // ---- designer fields ----
    Weak<Object> button;  // the object whose button (a level element) opens the way on
    // Names of the objects put away once the tutorial is done.
    std::vector<std::string> objectsToDisableOnCompletion;

    // ---- engine calls ----
    void OnFirstFrame() override;

    bool AppliedCompletion() const { return _applied; }

private:
    bool _applied = false;
};

}  // namespace sq
