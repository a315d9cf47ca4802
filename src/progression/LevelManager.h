#pragma once
// The level scene's keeper of its saved progress: at the start it finds or
// makes the scene's record in the level file, binds every persistent scene
// element to its entry (element i of a list to entry i of the record's
// matching array) and makes the scene show the stored states. Elements then
// change their entries directly; SaveData writes the whole file.
//
// A stored record with fewer entries than the scene has elements (the level
// gained some after it was saved) is grown with those elements' own entries;
// a longer one keeps its extra entries.
#include <memory>
#include <string>
#include <vector>

#include "core/ILevelProgress.h"
#include "core/Singleton.h"
#include "progression/Level.h"
#include "progression/LevelElements.h"
#include "progression/LevelFile.h"

namespace sq {

class LevelManager : public Singleton<LevelManager>, public ILevelProgress {
public:
    // ---- designer fields ----
    std::string SaveFilePath = "/Data";  // appended directly to the data folder
    // The scene's elements in record order (see FindPersistance).
    std::vector<ElementRef<ILevelCollectible>> TheCollectibles;
    std::vector<ElementRef<ILevelCheckpoint>> checkPoints;
    std::vector<ElementRef<ILevelButton>> TheButtons;
    std::vector<ElementRef<ILevelBreakable>> BreakablePlatforms;
    std::vector<ElementRef<ILevelSecret>> SecretShrines;
    std::vector<ElementRef<ILevelCritters>> BreakableCritters;
    std::vector<ElementRef<ILevelPainting>> WallPaintings;

    // The active level's record.
    std::shared_ptr<Level> LevelData = std::make_shared<Level>();

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnDestroy() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // Finds or makes the active scene's record and binds the scene to it.
    void LoadLevelData();
    // Reads the level file and picks the active scene's record.
    void LoadData();
    // Puts LevelData into the records and writes the whole file; false when
    // nothing reached the disk (a record with no name is never stored).
    bool SaveData();
    // A fresh record from the scene's element lists.
    void CreateLevelData();
    // Binds the scene's elements to the entries of a stored record.
    void SetUpLevelData();
    // Makes the scene show the stored states.
    void SetUpLevelState();
    // Fills the element lists by a search of the scene, in creation order.
    void FindPersistance();
    // ILevelProgress: the scene's elements ask for a save after a change.
    bool SaveProgress() override { return SaveData(); }

    bool PlayHasPassedIntro() const { return LevelData->HasPlayerPassedIntro; }
    void SetPlayHasPassedIntro(bool passed) { LevelData->HasPlayerPassedIntro = passed; }

    // Every record of the level file as last read or saved.
    const LevelRecords& Records() const;
    // The level file held a text that does not parse, now kept aside under
    // this name (for the notice the player sees); empty when not.
    std::string KeptAsideAs() const;
    // The last save did not reach the disk; the next one tries again.
    bool SavePending() const;

private:
    LevelFile& File();
    bool BindsVideoHints() const;

    std::unique_ptr<LevelFile> file_;
};

}  // namespace sq
