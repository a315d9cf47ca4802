#pragma once
// One level scene's saved progress, holding the entries of the scene's
// persistent elements (core/LevelEntries.h). Field names and their order are
// the level file's member names and order; they never change.
//
// Entries are shared: after a level starts, an element's entry and the
// record's slot are one object, so an element changes the record directly
// and the next save stores it. A slot may be empty (no element was bound to
// it); it is written as an entry with default values.
//
// Fields(self, visit) calls visit(name, field) for each field in the stored
// order; the readers and writers of both save formats go through it.
#include <memory>
#include <string>
#include <vector>

#include "core/LevelEntries.h"

namespace sq {

template <class Entry>
using Entries = std::vector<std::shared_ptr<Entry>>;

struct Level {
    std::string Name;  // the scene name, e.g. "World-1-0"; the record's key
    bool HasPlayerPassedIntro = false;
    bool HasRevealedCompletionToPlayer = false;
    Entries<Collectible> Collectibles;  // one per essence
    Entries<VideoHint> VideoHints;      // one per checkpoint
    Entries<Button> Buttons;
    Entries<Breakable> Breakables;
    float InfectionLevel = 1;  // 1 - collected / total essences of the last play
    Entries<Findable> Secrets;
    Entries<Findable> Paintings;
    Entries<FloatingCritters> Critters;

    // Every essence collected (true for a level without any).
    bool CollectedAll() const;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("Name", self.Name);
        visit("HasPlayerPassedIntro", self.HasPlayerPassedIntro);
        visit("HasRevealedCompletionToPlayer", self.HasRevealedCompletionToPlayer);
        visit("Collectibles", self.Collectibles);
        visit("VideoHints", self.VideoHints);
        visit("Buttons", self.Buttons);
        visit("Breakables", self.Breakables);
        visit("InfectionLevel", self.InfectionLevel);
        visit("Secrets", self.Secrets);
        visit("Paintings", self.Paintings);
        visit("Critters", self.Critters);
    }
};

}  // namespace sq
