/*
 * Finds a type's entry by linear search and appends an empty one on a miss; a returned reference
 * can dangle once a later miss grows the same vector.
 */
#include "platform/Services.h"

namespace sq {

Weak<Component>& Services::Held(const void* key) {
    for (HeldSlot& slot : held_)
        if (slot.key == key) return slot.held;
    held_.push_back({key, {}});
    return held_.back().held;
}

Services::Search& Services::Remembered(const void* key, bool includeInactive) {
    for (Search& search : searches_)
        if (search.key == key && search.includeInactive == includeInactive) return search;
    Search& added = searches_.emplace_back();
    added.key = key;
    added.includeInactive = includeInactive;
    return added;
}

}  // namespace sq
