// ValidateAssets (declared in LevelLoader.h): the offline check behind
// `squidge --validate`, so broken data is found before anyone plays it.
#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/AnimatorController.h"
#include "platform/AssetJson.h"
#include "platform/LevelLoader.h"
#include "platform/Prefabs.h"
#include "platform/SkeletonData.h"

namespace sq {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Yields an empty list when the folder is missing, so an assets tree without, say, skeletons
// reports nothing for it. The extension must include the dot and match in case. An error while
// stepping ends the walk and keeps the files found so far.
std::vector<fs::path> FilesWithExtension(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end && !ec; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == extension) files.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the errors come out in the same order
    // on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Expects checkedLevels to hold the canonical paths of levels validated already, and adds the ones
// it validates itself, so a level's own errors are reported once however many scenes use it.
void ValidateSceneList(const fs::path& assets, std::set<std::string>& checkedLevels, std::vector<Error>& errors) {
    const std::string path = (assets / "scenes.json").string();
    Result<json> document = asset::ReadJsonFile(path);
    if (!document.ok()) {
        errors.push_back(document.error());
        return;
    }
    const json& root = document.value();
    // The contains test has to come first: on a const json object, operator[] with an absent key
    // is undefined behaviour.
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        errors.push_back(Error{path, "key scenes", "expected {\"scenes\": [{\"name\": ..., \"path\": ...}, ...]}"});
        return;
    }
    std::set<std::string> names;
    const json& scenes = root["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const json& entry = scenes[i];
        const std::string place = "scene " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("path") ||
            !entry["path"].is_string()) {
            errors.push_back(Error{path, place, "a scene needs a string name and path, got " + asset::DescribeJson(entry)});
            // A malformed entry is skipped rather than ending the loop, so one run reports the
            // problems of the later scenes too.
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        const std::string levelPath = entry["path"].get<std::string>();
        const std::string named = place + " \"" + name + "\"";
        if (name.empty()) errors.push_back(Error{path, named, "the scene name is empty"});
        // With the names a, b, a the error lands on scene 2, the repeat, not on the first use.
        if (!names.insert(name).second) errors.push_back(Error{path, named, "the scene name is listed twice"});
        const fs::path level = assets / levelPath;
        std::error_code ec;
        if (!fs::is_regular_file(level, ec)) {
            errors.push_back(Error{path, named + ", key path", "no level file \"" + levelPath + "\""});
            continue;
        }
        // One spelling per file: "levels/./one.tmj" and "levels/one.tmj" both give the same key.
        const std::string key = fs::weakly_canonical(level, ec).string();
        if (checkedLevels.insert(key).second)
            for (Error& e : ValidateLevel(level.string(), assets.string())) errors.push_back(std::move(e));
    }
}

}  // namespace

// Collects errors from all the steps instead of stopping at the first; only a missing assets
// folder returns early. The levels folder is walked before the scene list because that walk fills
// checkedLevels.
std::vector<Error> ValidateAssets(const std::string& assetsDir) {
    std::vector<Error> errors;
    const fs::path assets(assetsDir);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return {Error{assetsDir, "", "no assets folder"}};

    const fs::path prefabs = assets / "prefabs";
    for (const fs::path& file : FilesWithExtension(prefabs, ".json")) {
        // The prefab name is the path below prefabs without its extension and with forward
        // slashes: prefabs/enemies/crab.json becomes "enemies/crab".
        std::string name = fs::relative(file, prefabs, ec).replace_extension().generic_string();
        for (Error& e : ValidatePrefab(assetsDir, name)) errors.push_back(std::move(e));
    }
    std::set<std::string> checkedLevels;
    for (const fs::path& file : FilesWithExtension(assets / "levels", ".tmj")) {
        checkedLevels.insert(fs::weakly_canonical(file, ec).string());
        for (Error& e : ValidateLevel(file.string(), assetsDir)) errors.push_back(std::move(e));
    }
    ValidateSceneList(assets, checkedLevels, errors);
    // Animator and skeleton files are read only for their errors; the parsed results are dropped.
    for (const fs::path& file : FilesWithExtension(assets / "animations", ".json"))
        if (auto read = ReadAnimatorController(file.string()); !read.ok()) errors.push_back(read.error());
    for (const fs::path& file : FilesWithExtension(assets / "skeletons", ".json"))
        if (auto read = ReadSkeleton(file.string()); !read.ok()) errors.push_back(read.error());
    return errors;
}

}  // namespace sq
