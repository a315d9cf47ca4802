// A level's saved progress through level starts: the file it writes, the
// states a second start shows, records that outgrew or fell behind their
// scene, and the file's failures.
#include "progression/LevelManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/StateDump.h"
#include "progression/LevelSceneTest.h"

namespace sq {
namespace {

using fakes::LevelScene;
using fakes::SceneShape;

class LevelManagerTest : public fakes::LevelSceneTest {
protected:
    void WriteFile(const std::string& text) { std::ofstream(FilePath(), std::ios::binary) << text; }
};

const SceneShape kEveryKind{2, 1, 1, 1, 1, 1, 1};

TEST_F(LevelManagerTest, FirstStartWritesAnEmptyFileThenTheSceneRecord) {
    LevelScene scene = Build("World-1-1", kEveryKind);
    scene.manager->LoadData();
    EXPECT_EQ(FileText(), R"({"Items":[]})");

    engine_->Step(1.0f / 60.0f);
    EXPECT_EQ(FileText(),
              R"({"Items":[{"Name":"World-1-1","HasPlayerPassedIntro":false,"HasRevealedCompletionToPlayer":false,)"
              R"("Collectibles":[{"ID":0,"Collected":false,"Revealed":false},{"ID":1,"Collected":false,"Revealed":false}],)"
              R"("VideoHints":[{"IsFreeVideo":false}],"Buttons":[{"ID":0,"HasOpened":false}],)"
              R"("Breakables":[{"ID":0,"Destroyed":false}],"InfectionLevel":1.0,"Secrets":[{"ID":0,"Found":false}],)"
              R"("Paintings":[{"ID":0,"Found":false}],"Critters":[{"ID":0,"Destroyed":false}]}]})");
    EXPECT_EQ(scene.essences[1]->Collectible, scene.manager->LevelData->Collectibles[1])
        << "the element's entry is the record's";
}

// A second start binds the stored entries and shows them: what each element
// was told, and that its later changes reach the file.
TEST_F(LevelManagerTest, SecondStartShowsTheStoredStates) {
    LevelScene first = Start("World-1-1", kEveryKind);
    first.essences[1]->Collectible->Collected = true;
    first.checkpoints[0]->VideoHint->IsFreeVideo = true;
    first.buttons[0]->Button->HasOpened = true;
    first.breakables[0]->Breakable->Destroyed = true;
    first.shrines[0]->Secret->Found = true;
    first.critters[0]->Critter->Destroyed = true;
    first.paintings[0]->Painting->Found = true;
    first.manager->LevelData->InfectionLevel = 0.5f;
    ASSERT_TRUE(first.manager->SaveData());

    Run();
    LevelScene second = Start("World-1-1", kEveryKind);
    EXPECT_EQ(second.manager->Records().size(), 1u) << "no second record for the same scene";
    EXPECT_EQ(second.essences[0]->shownCollected, 0);
    EXPECT_EQ(second.essences[1]->shownCollected, 1);
    EXPECT_TRUE(second.checkpoints[0]->VideoHint->IsFreeVideo);
    EXPECT_EQ(second.buttons[0]->setUps, 1);
    EXPECT_EQ(second.buttons[0]->opened, 1);
    EXPECT_FALSE(second.buttons[0]->withFlight) << "a stored door opens without the essence flight";
    EXPECT_EQ(second.breakables[0]->broken, 1);
    EXPECT_EQ(second.shrines[0]->found, 1);
    EXPECT_FALSE(second.shrines[0]->told);
    EXPECT_EQ(second.critters[0]->broken, 1);
    EXPECT_FALSE(second.critters[0]->saved);
    EXPECT_EQ(second.paintings[0]->found, 1);
    EXPECT_FLOAT_EQ(second.manager->LevelData->InfectionLevel, 1.0f) << "every start counts the infection afresh";

    second.essences[0]->Collectible->Collected = true;
    ASSERT_TRUE(second.manager->SaveData());
    Run();
    LevelScene third = Start("World-1-1", kEveryKind);
    EXPECT_EQ(third.essences[0]->shownCollected, 1);
    EXPECT_TRUE(third.manager->LevelData->CollectedAll());
}

// The tutorial's checkpoints have no hints: its record keeps default hint
// entries even when a checkpoint's own entry says otherwise.
TEST_F(LevelManagerTest, TutorialCheckpointsAreNotBoundToHints) {
    LevelScene scene = Build("World-1-0", {0, 2, 0, 0, 0, 0, 0});
    scene.checkpoints[0]->VideoHint->IsFreeVideo = true;
    engine_->Step(1.0f / 60.0f);
    EXPECT_NE(FileText().find(R"("VideoHints":[{"IsFreeVideo":false},{"IsFreeVideo":false}])"), std::string::npos)
        << FileText();

    Run();
    LevelScene again = Start("World-1-0", {0, 2, 0, 0, 0, 0, 0});
    EXPECT_NE(again.checkpoints[1]->VideoHint, again.manager->LevelData->VideoHints[1]);
}

// A level that gained elements after it was saved (and a record from before
// paintings existed): the short arrays grow with the new elements' own
// entries; a longer array keeps its extra entries.
TEST_F(LevelManagerTest, RecordsShorterOrLongerThanTheSceneAreMatched) {
    WriteFile(R"({"Items":[{"Name":"World-2-3","Collectibles":[{"ID":0,"Collected":true,"Revealed":false}],)"
              R"("Buttons":[{"ID":0,"HasOpened":false},{"ID":1,"HasOpened":true},{"ID":2,"HasOpened":true}]}]})");
    LevelScene scene = Build("World-2-3", {3, 0, 2, 0, 0, 0, 2});
    scene.paintings[1]->Painting->Found = true;  // a designer value: found from the start
    engine_->Step(1.0f / 60.0f);

    const Level& level = *scene.manager->LevelData;
    ASSERT_EQ(level.Collectibles.size(), 3u);
    EXPECT_TRUE(level.Collectibles[0]->Collected);
    EXPECT_EQ(level.Collectibles[2]->ID, 2);
    EXPECT_EQ(scene.essences[2]->Collectible, level.Collectibles[2]);
    EXPECT_EQ(level.Buttons.size(), 3u) << "the stored extra button entry is kept";
    EXPECT_EQ(scene.buttons[1]->opened, 1);
    ASSERT_EQ(level.Paintings.size(), 2u);
    EXPECT_EQ(level.Paintings[1]->ID, 1);
    EXPECT_EQ(scene.paintings[1]->found, 1);

    ASSERT_TRUE(scene.manager->SaveData());
    EXPECT_NE(FileText().find(R"("Paintings":[{"ID":0,"Found":false},{"ID":1,"Found":true}])"), std::string::npos)
        << FileText();
    EXPECT_NE(FileText().find(R"({"ID":2,"HasOpened":true}])"), std::string::npos) << FileText();
}

// Saving one level rewrites the others as they were read, and a save that
// comes before the level start (the world manager's, after a scene load)
// reads the file first instead of replacing it.
TEST_F(LevelManagerTest, LevelsSurviveEachOthersSaves) {
    LevelScene one = Start("World-1-1", {1, 0, 0, 0, 0, 0, 0});
    one.essences[0]->Collectible->Collected = true;
    ASSERT_TRUE(one.manager->SaveData());
    const std::string afterOne = FileText();

    Run();
    LevelScene two = Build("World-1-2", {0, 0, 1, 0, 0, 0, 0});
    EXPECT_FALSE(two.manager->SaveData()) << "no record of this level yet: nothing to store";
    EXPECT_EQ(FileText(), afterOne);
    engine_->Step(1.0f / 60.0f);
    two.buttons[0]->Button->HasOpened = true;
    ASSERT_TRUE(two.manager->SaveData());

    const std::string text = FileText();
    EXPECT_EQ(text.rfind(afterOne.substr(0, afterOne.size() - 2), 0), 0u) << "the first record is unchanged: " << text;
    Run();
    LevelScene oneAgain = Start("World-1-1", {1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(oneAgain.essences[0]->shownCollected, 1);
    EXPECT_EQ(oneAgain.manager->Records().size(), 2u);
}

// A file that does not parse is moved aside, never overwritten (a second
// bad file gets its own name), and play goes on with a fresh file.
TEST_F(LevelManagerTest, UnparsableFileIsKeptAsideAndPlayGoesOn) {
    const std::string broken = R"({"Items":[{"Name":"World-1-1","Collectibles":[{"ID":0,"Collected":tru)";
    WriteFile(broken);
    LogCapture log;
    LevelScene scene = Start("World-1-1", {1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(log.Contains(FilePath() + ": line 1, column")) << "the line names the file and the place";
    EXPECT_EQ(scene.manager->KeptAsideAs(), "Data.corrupt");
    Result<std::string> kept = ReadWholeFile(FilePath() + ".corrupt");
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value(), broken);
    EXPECT_EQ(scene.manager->Records().size(), 1u);
    EXPECT_EQ(FileText().rfind(R"({"Items":[{"Name":"World-1-1")", 0), 0u);
    Object* notice = engine_->GetScene().FindObject("Save Notice");
    ASSERT_NE(notice, nullptr) << "the player is told";
    ASSERT_NE(notice->GetComponent<TextRenderer>(), nullptr);
    EXPECT_NE(notice->GetComponent<TextRenderer>()->text.find("kept aside"), std::string::npos);
    for (int frame = 0; frame < 4 * 60 + 2; ++frame) engine_->Step(1.0f / 60.0f);
    EXPECT_EQ(engine_->GetScene().FindObject("Save Notice"), nullptr) << "and the notice goes by itself";

    WriteFile(R"({"Items":[{"Name":"World-1-1","InfectionLevel":"high"}]})");
    Run();
    LogCapture second;
    Start("World-1-1", {1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(second.Contains("Items[0].InfectionLevel")) << "a wrong type is named by its member";
    EXPECT_TRUE(FileExists(FilePath() + ".corrupt.1"));
    EXPECT_EQ(ReadWholeFile(FilePath() + ".corrupt").value(), broken) << "the first kept copy is untouched";
}

// A file that is there but cannot be read (here: a link to memory that has
// no readable first page, which fails the read with an input/output error)
// is reported and left alone: nothing is kept aside, nothing written over it.
TEST_F(LevelManagerTest, UnreadableFileIsLeftAlone) {
    std::filesystem::create_symlink("/proc/self/mem", FilePath());
    LogCapture log;
    LevelScene scene = Start("World-1-1", {1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(log.Contains("left as it is")) << "the reason is logged";
    EXPECT_FALSE(scene.manager->SaveData());
    EXPECT_TRUE(scene.manager->SavePending());
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath())) << "never written over";
    EXPECT_FALSE(FileExists(FilePath() + ".corrupt"));
    EXPECT_EQ(scene.manager->KeptAsideAs(), "");
}

// A write that fails (a full disk) is never reported as saved, leaves the
// old file whole, logs once and is done again at the next save.
TEST_F(LevelManagerTest, FailedSaveIsRetriedAtTheNextSave) {
    LevelScene scene = Start("World-1-1", {1, 0, 0, 0, 0, 0, 0});
    const std::string before = FileText();
    scene.essences[0]->Collectible->Collected = true;
    LogCapture log;
    InjectWriteFault(WriteFault::DuringWrite);
    EXPECT_FALSE(scene.manager->SaveData());
    EXPECT_TRUE(scene.manager->SavePending());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(FileText(), before);

    EXPECT_TRUE(scene.manager->SaveData());
    EXPECT_FALSE(scene.manager->SavePending());
    EXPECT_NE(FileText().find(R"("Collected":true)"), std::string::npos);
}

TEST_F(LevelManagerTest, DumpShowsTheActiveRecord) {
    LevelScene scene = Start("World-3-1", {1, 0, 0, 0, 0, 0, 0});
    scene.essences[0]->Collectible->Collected = true;
    StateDump root;
    engine_->Dump(root);
    const std::string dump = root.ToJson(-1);
    EXPECT_NE(dump.find(R"("level":{"Breakables":[],"Buttons":[],"Collectibles":[{"Collected":true,"ID":0,"Revealed":false}])"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"("levelFile":{"keptAsideAs":"","records":1,"savePending":false})"), std::string::npos)
        << dump;
}

// The game itself, on a level that holds a level manager: the first run
// makes the file with the level's record, the dump shows that record, and a
// second run adds none.
TEST_F(LevelManagerTest, HeadlessRunsKeepOneRecordAndDumpIt) {
    const std::string level = std::string(SQUIDGE_FIXTURES) + "/records/levels/World-1-1.tmj";
    const std::string dump = (dir_ / "dump.json").string();
    const std::string command = std::string(SQUIDGE_BINARY) + " --headless --frames 3 --data-dir " + dir_.string() +
                                " --level " + level + " --dump-state " + dump + " 2>/dev/null";
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(FileText().rfind(R"({"Items":[{"Name":"World-1-1","HasPlayerPassedIntro":false)", 0), 0u) << FileText();
        EXPECT_EQ(FileText().find("World-1-1", 30), std::string::npos) << "one record only: " << FileText();
        Result<std::string> state = ReadWholeFile(dump);
        ASSERT_TRUE(state.ok());
        EXPECT_NE(state.value().find(R"("Name": "World-1-1")"), std::string::npos) << state.value();
    }
}

}  // namespace
}  // namespace sq
