/*
 * Checks whether a level's essences are all collected; an empty slot counts as not collected.
 */
#include "progression/Level.h"

#include <algorithm>

namespace sq {

bool Level::CollectedAll() const {
    return std::all_of(Collectibles.begin(), Collectibles.end(),
                       [](const std::shared_ptr<Collectible>& entry) { return entry && entry->Collected; });
}

}  // namespace sq
