#pragma once
// The entries a level's record keeps for the scene's persistent elements
// (essences, checkpoints, buttons, breakables, shrines and paintings,
// critters). The elements themselves live in several layers, so their
// entries sit here where all of them see them. Field names and their order
// are the level file's member names and order; they never change.
//
// Fields(self, visit) calls visit(name, field) for each field in the stored
// order; the readers and writers of both save formats go through it.
namespace sq {

struct Collectible {
    int ID = 0;  // index in the level
    bool Collected = false;
    bool Revealed = false;  // its collection has been shown on the overworld

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("ID", self.ID);
        visit("Collected", self.Collected);
        visit("Revealed", self.Revealed);
    }
};

struct VideoHint {
    bool IsFreeVideo = false;  // the checkpoint's hint no longer needs a rewarded advert

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("IsFreeVideo", self.IsFreeVideo);
    }
};

struct Button {
    int ID = 0;
    bool HasOpened = false;  // the button has opened its door

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("ID", self.ID);
        visit("HasOpened", self.HasOpened);
    }
};

struct Breakable {
    int ID = 0;
    bool Destroyed = false;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("ID", self.ID);
        visit("Destroyed", self.Destroyed);
    }
};

struct Findable {
    int ID = 0;
    bool Found = false;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("ID", self.ID);
        visit("Found", self.Found);
    }
};

struct FloatingCritters {
    int ID = 0;
    bool Destroyed = false;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit) {
        visit("ID", self.ID);
        visit("Destroyed", self.Destroyed);
    }
};

}  // namespace sq
