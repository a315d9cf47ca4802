#pragma once
// What the level flow asks of the level scene's heads-up display, which
// lives a layer above: the row of essence icons. The level manager builds
// it when the level starts; collectibles pulse and redraw it.
#include "progression/Level.h"

namespace sq {

class ILevelHud {
public:
    virtual ~ILevelHud() = default;
    // A fresh row of `count` icons, none collected.
    virtual void SetupCollectibleUI(int count) = 0;
    // Every icon drawn collected or not from the record's essences.
    virtual void UpdateLevelCollectiblesUI(const Level& level) = 0;
    // The pulse that greets a level whose every essence is collected.
    virtual void CelebratePulseUINodes() = 0;
};

}  // namespace sq
