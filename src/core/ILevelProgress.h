#pragma once
// The level's saved progress as the scene's elements see it: an element that
// changed its record entry (a door opened, a platform broken, a critter
// burst) asks for the record to be written at once, so a game killed right
// after keeps it. The level manager answers it; a scene without one keeps
// its progress in memory only.
namespace sq {

class ILevelProgress {
public:
    virtual ~ILevelProgress() = default;
    // Writes the level's record (the whole level file, atomically); false
    // when nothing reached the disk.
    virtual bool SaveProgress() = 0;
};

}  // namespace sq
