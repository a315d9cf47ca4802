#pragma once
// The single-instance components of one scene (the player, the managers, the
// camera rig), kept by type. Each Scene owns one, and a Scene lives as long
// as its Engine, so two engines in one process never share an entry. Code
// reaches it through the Scene's Single/First/Claim (Scene.h); this class is
// only the storage behind them.
#include <cstdint>
#include <vector>

#include "platform/Object.h"

namespace sq {

// One address per type, with no run-time type information needed.
template <class T>
inline constexpr char kServiceKey = 0;

class Services {
public:
    // The component held for a type; empty until one is held.
    Weak<Component>& Held(const void* key);

    // A remembered scene search: `found` is valid while `changes` equals the
    // scene's change count.
    struct Search {
        const void* key = nullptr;
        bool includeInactive = false;
        uint64_t changes = 0;
        bool valid = false;
        Weak<Component> found;
    };
    Search& Remembered(const void* key, bool includeInactive);

private:
    struct HeldSlot {
        const void* key;
        Weak<Component> held;
    };
    // A handful of types per scene: a linear search beats hashing, and the
    // entries are made once, on the first lookup of each type.
    std::vector<HeldSlot> held_;
    std::vector<Search> searches_;
};

}  // namespace sq
