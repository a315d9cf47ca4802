#pragma once
// The checks behind every fuzz target, shared with the regression test that
// replays kept inputs (tests/platform/fuzz_regressions_test.cpp). Each check
// feeds one input to one reader the way the game would and returns what went
// wrong, or an empty text; crashes and sanitizer reports speak for themselves.
//
// The level and prefab checks run in one small headless engine that lives for
// the whole process (an engine per input would spend the run opening
// renderers), over a scratch assets folder holding the shipped prefabs.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LevelLoader.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefabs.h"
#include "platform/Preferences.h"
#include "platform/Runner.h"
#include "platform/Scene.h"

namespace sq::fuzz {

// <tmp>/squidge-fuzz-<pid>/ with assets/ (the shipped prefabs, an empty scene
// list) and data/; removed when the process ends.
inline const std::string& ScratchDir() {
    namespace fs = std::filesystem;
    // Never freed: the clean-up at exit still needs it after static
    // destructors have run.
    static const std::string& dir = *new std::string([] {
        const fs::path tmp = fs::temp_directory_path();
        // Runs that stopped at a finding never reached their clean-up.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(tmp, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("squidge-fuzz-", 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + 13, nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
        }
        fs::path root = tmp / ("squidge-fuzz-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "levels");
        fs::create_directories(root / "assets" / "prefabs");
        fs::create_directories(root / "data");
        // The shipped prefabs, so fuzzed levels can place what real levels place.
        for (const auto& entry : fs::directory_iterator(fs::path(SQUIDGE_SOURCE_DIR) / "assets" / "prefabs", ec))
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), root / "assets" / "prefabs" / entry.path().filename());
        std::ofstream(root / "assets" / "scenes.json") << "{\"scenes\": []}\n";
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchDir(), ignored);
        });
        return root.string();
    }());
    return dir;
}

inline std::string AssetsDir() { return ScratchDir() + "/assets"; }
inline std::string DataDir() { return ScratchDir() + "/data"; }

// The process's engine: headless, 64x64 frames, no audio.
inline Engine& World() {
    static Engine* engine = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Broken inputs log an error each; printing millions of them would be
        // most of a fuzz run. SQUIDGE_FUZZ_LOG=1 shows them (replaying one
        // input by hand).
        const char* show = std::getenv("SQUIDGE_FUZZ_LOG");
        if (!(show && *show && *show != '0')) Log::SetPrinting(false);
        EngineOptions options;
        options.headless = true;
        options.audio = false;
        options.width = 64;
        options.height = 64;
        options.assetsDir = AssetsDir();
        options.dataDir = DataDir();
        return new Engine(options);  // lives as long as the process
    }();
    return *engine;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

// One frame of what was loaded, drawn: created and first-frame calls and the
// renderers see whatever the reader let through.
inline void RunOneFrame() {
    Engine& engine = World();
    engine.Step(1.0f / 60.0f);
    engine.Render();
}

// Frames a built level is played for: enough for a walk, a jump and a dash
// to reach the blob's physics and the soft terrain under it.
constexpr int kLevelFrames = 12;

// A level file: either built (and survives a few frames of play) or refused
// with error lines. The play comes from the input's own bytes, so what a
// mutation builds is also walked, jumped and dashed into.
inline std::string CheckLevel(const uint8_t* data, size_t size) {
    Engine& engine = World();
    const std::string path = AssetsDir() + "/levels/Fuzz.tmj";
    WriteBytes(path, data, size);
    if (engine.LoadSceneNow(path).ok()) {
        if (!DescribeLevel(path).ok()) return "the level built but cannot be described";
        // Held actions per frame from the input's bytes, as a script (the
        // engine feeds it after the frame's input begins, as in a replay).
        const uint64_t start = engine.GetTime().frameCount;
        std::string text;
        unsigned held = 0;
        for (int frame = 0; frame <= kLevelFrames; ++frame) {
            const unsigned bits = frame == kLevelFrames || size == 0 ? 0u : data[static_cast<size_t>(frame) * 7919 % size];
            for (int a = 0; a < std::min(ActionCount(), 8); ++a) {  // one byte's worth
                if (ActionName(ActionId(a)) == "pause") continue;  // a paused game plays nothing
                const unsigned bit = 1u << a;
                if ((bits ^ held) & bit)
                    text += std::to_string(start + static_cast<uint64_t>(frame)) + ((bits & bit) ? " down " : " up ") +
                            std::string(ActionName(ActionId(a))) + "\n";
            }
            held = bits;
        }
        Result<InputScript> script = InputScript::Parse(text, "fuzz play");
        if (!script.ok()) return "the play script does not parse: " + script.error().Describe();
        engine.AttachInputScript(&script.value());
        for (int frame = 0; frame <= kLevelFrames; ++frame) engine.Step(1.0f / 60.0f);
        engine.AttachInputScript(nullptr);
        engine.Render();
    }
    return {};
}

// A prefab file: the checker and the builder agree, and what builds runs a frame.
inline std::string CheckPrefab(const uint8_t* data, size_t size) {
    Engine& engine = World();
    WriteBytes(AssetsDir() + "/prefabs/Fuzz.json", data, size);
    ClearPrefabCache();
    const bool valid = ValidatePrefab(AssetsDir(), "Fuzz").empty();
    Scene& scene = engine.GetScene();
    auto built = InstantiatePrefab(AssetsDir(), "Fuzz", scene, nullptr, {10, 20, 0});
    std::string problem;
    if (built.ok() != valid) problem = valid ? "a valid prefab did not build" : "an invalid prefab built";
    if (built.ok()) {
        // A second copy under the first: nesting and the cached plan.
        (void)InstantiatePrefab(AssetsDir(), "Fuzz", scene, built.value(), {0, 0, 0});
        RunOneFrame();
    }
    scene.Clear();
    scene.FlushDestroyed();
    return problem;
}

// A preferences file: the store comes up whatever is on the disk, and every
// value it accepted survives a save and a fresh read unchanged.
inline std::string CheckPrefs(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    World();  // the same quiet log as the other checks
    const fs::path dir = fs::path(DataDir()) / "prefs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();
    WriteBytes(path, data, size);

    Preferences first(path);
    first.SetInt("fuzz-marker", 1);
    first.Save();  // a save of everything loaded
    Preferences second(path);
    if (second.GetInt("fuzz-marker") != 1) return "a set value did not reach the file";

    // The keys the file names, read independently of the store.
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {};
    auto sameFloat = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "fuzz-marker") continue;
        if (first.HasKey(key) != second.HasKey(key) || first.GetInt(key, -7) != second.GetInt(key, -7) ||
            !sameFloat(first.GetFloat(key, -7.5f), second.GetFloat(key, -7.5f)) ||
            first.GetString(key, "?") != second.GetString(key, "?"))
            return "key \"" + key + "\" changed on the way through the file";
    }
    // Entries of no type the store holds are written back as they were.
    const nlohmann::json saved = nlohmann::json::parse(std::ifstream(path), nullptr, false);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "fuzz-marker" || it->is_number() || it->is_string()) continue;
        if (!saved.is_object() || !saved.contains(it.key()) || saved[it.key()] != *it)
            return "key \"" + it.key() + "\" of another type was not kept";
    }
    return {};
}

// An input script: every accepted event is usable, and the script written
// back with Format (as --record does) reads in as the same events, so a
// recording replays exactly.
inline std::string CheckInputScript(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = InputScript::Parse(text, "fuzz.txt");
    if (!parsed.ok()) return {};
    InputScript& script = parsed.value();
    std::string written;
    for (const auto& e : script.Events()) {
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))
            return "accepted a touch position that is not finite: " + InputScript::Format(e);
        written += InputScript::Format(e) + "\n";
    }
    auto reread = InputScript::Parse(written, "written.txt");
    if (!reread.ok()) return "the written script does not parse: " + reread.error().Describe();
    const auto& before = script.Events();
    const auto& after = reread.value().Events();
    if (before.size() != after.size()) return "the written script has a different number of events";
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& a = before[i];
        const auto& b = after[i];
        if (a.frame != b.frame || a.kind != b.kind || a.key != b.key || a.touchId != b.touchId ||
            std::memcmp(&a.position, &b.position, sizeof a.position) != 0)
        {
            char positions[96];
            std::snprintf(positions, sizeof positions, " (position %.9g %.9g became %.9g %.9g)", a.position.x,
                          a.position.y, b.position.x, b.position.y);
            return "event " + std::to_string(i) + " changed: \"" + InputScript::Format(a) + "\" read back as \"" +
                   InputScript::Format(b) + "\"" + positions;
        }
    }
    // Fed as a run would (only the frames that hold events).
    Input input;
    for (const auto& e : before) {
        input.BeginFrame();
        script.Apply(e.frame, input);
    }
    return {};
}

// A scene list: the engine comes up whatever the file holds, and when the
// validator finds nothing wrong the engine lists exactly the file's scenes,
// in order.
inline std::string CheckSceneList(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    World();  // the same quiet log as the other checks
    const fs::path assets = fs::path(ScratchDir()) / "scene-list";
    fs::create_directories(assets / "levels");
    WriteBytes((assets / "scenes.json").string(), data, size);
    const bool valid = ValidateAssets(assets.string()).empty();
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.width = 64;
    options.height = 64;
    options.assetsDir = assets.string();
    Engine engine(options);
    if (!valid) return {};
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    std::vector<std::string> names;
    for (const auto& entry : doc["scenes"]) names.push_back(entry["name"].get<std::string>());
    if (names != engine.SceneNames()) return "a valid scene list reads as other scenes";
    return {};
}

// The command line. The input is the words, one a line, up to a line that
// is only "--"; the bytes after it are a file the words may name. Whatever
// the words, the runner answers with 0, 1 or 2, and a run that answers 0
// has written every output it was asked for. So that a mutation can neither
// read nor write outside the scratch folder, every path a word gives is
// taken into it by its first byte ('i' the given file, 'o' a new file in an
// output folder, 'd' an existing folder, 'm' a place that cannot exist; any
// other byte picks one of them too), and a level is
// a plain scene name or such a path; the assets and the data are always
// the scratch ones. Frames and sizes are kept small so that an input runs
// in a moment, and a window run without a frame count gets one.
constexpr uint64_t kCommandLineFrames = 3;
constexpr int kCommandLinePixels = 96 * 96;

inline std::string CheckCommandLine(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    World();  // the same quiet log as the other checks
    const fs::path root = fs::path(ScratchDir()) / "command-line";
    const fs::path out = root / "out", folder = root / "folder", given = root / "given.tmj";
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    fs::create_directories(folder);
    fs::create_directories(root / "data");

    std::vector<std::string> words;
    size_t at = 0;
    bool fileFollows = false;
    while (at < size) {
        const size_t end = std::find(data + at, data + size, '\n') - data;
        std::string word(reinterpret_cast<const char*>(data) + at, end - at);
        at = end + 1;
        if (word == "--") {
            fileFollows = true;
            break;
        }
        words.push_back(std::move(word));
    }
    WriteBytes(given.string(), fileFollows && at < size ? data + at : data, fileFollows && at < size ? size - at : 0);

    auto confine = [&](const std::string& path) -> std::string {
        if (path.empty()) return path;
        std::string name;
        for (char c : path.substr(1))
            if (std::isalnum(static_cast<unsigned char>(c)) && name.size() < 16) name += c;
        if (name.empty()) name = "x";
        switch (path[0] == 'i' ? 0 : path[0] == 'o' ? 1 : path[0] == 'd' ? 2 : path[0] == 'm' ? 3
                                                                                   : static_cast<unsigned char>(path[0]) % 4) {
            case 0: return given.string();
            case 1: return (out / name).string();
            case 2: return folder.string();
            default: return (root / "missing" / name).string();
        }
    };
    auto plainName = [](const std::string& v) {
        return !v.empty() && v.size() <= 32 && std::all_of(v.begin(), v.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_';
        });
    };
    auto number = [](const std::string& v, uint64_t& n) {
        const char* end = v.data() + v.size();
        auto [ptr, err] = std::from_chars(v.data(), end, n);
        return err == std::errc() && ptr == end;
    };

    // The words as the runner reads them (each option with its values), up
    // to the first it refuses.
    std::map<std::string, std::string> outputs;  // option -> file a successful run must leave (the last one given)
    bool frames = false, headless = false, answersAtOnce = false, sized = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto value = [&](size_t k) -> std::string* { return i + k < words.size() ? &words[i + k] : nullptr; };
        if (w == "--help" || w == "-h" || w == "--version") {
            answersAtOnce = true;
            break;
        } else if (w == "--headless") {
            headless = true;
        } else if (w == "--validate") {
            answersAtOnce = true;
        } else if (w == "--level" || w == "--input" || w == "--record" || w == "--screenshot" || w == "--dump-state" ||
                   w == "--data-dir" || w == "--assets") {
            std::string* v = value(1);
            if (!v) break;
            if (w == "--assets") *v = AssetsDir();
            else if (w == "--data-dir") *v = (root / "data").string();
            else if (!(w == "--level" && plainName(*v))) *v = confine(*v);
            if (w == "--record" || w == "--screenshot" || w == "--dump-state") outputs[w] = *v;
            ++i;
        } else if (w == "--frames" || w == "--seed") {
            std::string* v = value(1);
            if (!v) break;
            uint64_t n = 0;
            if (w == "--frames") {
                frames = true;
                if (number(*v, n) && n > kCommandLineFrames) *v = std::to_string(kCommandLineFrames);
            }
            ++i;
        } else if (w == "--screenshot-every") {
            std::string* n = value(1);
            std::string* dir = value(2);
            if (!n || !dir) break;
            uint64_t every = 0;
            if (number(*n, every) && every > kCommandLineFrames) *n = "1";
            *dir = confine(*dir);
            i += 2;
        } else if (w == "--size") {
            std::string* v = value(1);
            if (!v) break;
            sized = true;
            const size_t x = v->find('x');
            uint64_t width = 0, height = 0;
            if (x != std::string::npos && number(v->substr(0, x), width) && number(v->substr(x + 1), height) &&
                width * height > static_cast<uint64_t>(kCommandLinePixels))
                *v = "64x64";
            ++i;
        } else {
            break;  // refused: nothing after it is read
        }
    }
    std::vector<std::string> args = {"squidge", "--assets", AssetsDir(), "--data-dir", (root / "data").string()};
    if (!sized) args.insert(args.end(), {"--size", "64x64"});
    if (!frames && !headless) args.insert(args.end(), {"--frames", std::to_string(kCommandLineFrames)});
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int code = RunMain(static_cast<int>(args.size()), argv.data());
    if (code < 0 || code > 2) return "the runner answered " + std::to_string(code);
    if (code == 0 && !answersAtOnce)
        for (const auto& [option, file] : outputs)
            if (!file.empty() && !fs::is_regular_file(file, ec)) return "a run that succeeded did not write " + file;
    return {};
}

}  // namespace sq::fuzz
