#pragma once
// The checks behind the save-data fuzz targets, shared with the regression
// test that replays kept inputs (see FuzzChecks.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "platform/Storage.h"
#include "progression/GameRecordReader.h"
#include "progression/LevelFileFormat.h"
#include "../tests/progression/GameRecordWriter.h"
#include "../tests/progression/LevelElementFakes.h"

namespace sq::fuzz {

// A level file: what the reader accepts writes back as text that reads as
// the same records; and a level start on it (with a scene that has two
// elements of every kind, so short, long and missing arrays all meet it)
// leaves a file that parses and keeps every other level's record as it was,
// or keeps the unparsable file aside unchanged.
inline std::string CheckLevelRecords(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<LevelRecords> read = ReadLevelFile(text, "fuzz");
    std::string others;
    if (read.ok()) {
        const std::string written = WriteLevelFile(read.value());
        Result<LevelRecords> again = ReadLevelFile(written, "written");
        if (!again.ok()) return "the written file does not read back: " + again.error().Describe();
        if (WriteLevelFile(again.value()) != written) return "the written file reads back as different records";
        LevelRecords rest;
        bool first = true;
        for (const auto& level : read.value()) {
            if (level->Name == "World-1-1" && first) {
                first = false;
                continue;
            }
            rest.push_back(level);
        }
        others = WriteLevelFile(rest);
    }

    Engine& engine = World();
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    const std::string path = DataDir() + "/Data";
    WriteBytes(path, data, size);
    fakes::LevelScene scene = fakes::BuildLevelScene(engine.GetScene(), "World-1-1", {2, 2, 2, 2, 2, 2, 2});
    engine.Step(1.0f / 60.0f);  // the level start; nothing to draw
    for (auto* essence : scene.essences) essence->Collectible->Collected = true;
    const bool saved = scene.manager->SaveData();
    engine.GetScene().Clear();
    engine.GetScene().FlushDestroyed();

    if (!read.ok()) {
        Result<std::string> kept = ReadWholeFile(path + ".corrupt");
        if (!kept.ok() || kept.value() != text) return "an unparsable file was not kept aside as it was";
    } else if (!saved) {
        return "a save after a readable file failed";
    }
    Result<std::string> after = ReadWholeFile(path);
    if (!after.ok()) return "no level file after the save";
    Result<LevelRecords> reread = ReadLevelFile(after.value(), "after");
    if (!reread.ok()) return "the saved file does not parse: " + reread.error().Describe();
    LevelRecords rest;
    std::shared_ptr<Level> ours;
    for (const auto& level : reread.value()) {
        if (level->Name == "World-1-1" && !ours) ours = level;
        else rest.push_back(level);
    }
    if (!ours || ours->Collectibles.size() < 2 || !ours->Collectibles[1]->Collected)
        return "the level's own record was not saved with its change";
    if (read.ok() && WriteLevelFile(rest) != others) return "another level's record changed";
    return {};
}

// A binary game record: whatever the reader accepts, written again in the
// usual layout, reads back as the same record.
inline std::string CheckGameRecord(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Result<GameData> read = ReadGameRecord(bytes, "fuzz");
    if (!read.ok()) return {};
    const std::string written = fakes::GameRecordWriter().Write(read.value());
    if (written.size() > kMaxGameRecordBytes) return {};
    Result<GameData> again = ReadGameRecord(written, "written");
    if (!again.ok()) return "the record written again does not read: " + again.error().Describe();
    if (fakes::DescribeGameData(again.value()) != fakes::DescribeGameData(read.value()))
        return "the record written again reads differently";
    return {};
}

}  // namespace sq::fuzz
