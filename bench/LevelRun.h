#pragma once
// What the level benchmarks share: the shipped scene list, a headless engine
// set up as the game runs (1280 x 720 frames, no audio device), and the
// scripts the levels are played by, so every level is measured doing the
// same thing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
// ShippedLevels(): the scene names of assets/scenes.json, in order.
#include "../tests/ShippedLevels.h"

namespace benchmark {
class State;
}

namespace sq::bench {

// Headless options over the source tree's assets and a scratch data folder.
EngineOptions HeadlessOptions(bool render = true);

// Steps `engine` `warmUpFrames` frames, then times its frames: for as long
// as `state` runs (600 frames without one). The mean frame in
// microseconds; `allocations` (optional) gets the heap allocations of the
// timed frames.
double MeanTimedFrame(Engine& engine, int warmUpFrames, benchmark::State* state, uint64_t* allocations);

// Walk right, dash, jump, walk left, dash, jump ... from `firstFrame` for
// `frames` frames, with a reset every so often so the blob stays in play.
std::string WalkDashScript(uint64_t firstFrame, uint64_t frames);

// The large levels tools/make_big_levels.py writes at build time (a path to
// load, e.g. BigLevel("Playground-x100")).
std::string BigLevel(const std::string& name);

// A level's recorded solution, the session that plays through all of it
// (Playground's digs, dents and uses the beam and the pulse); empty when the
// level has none.
std::string SolutionReplayPath(const std::string& level);

// How a run plays its level.
enum class Script {
    WalkDash,  // WalkDashScript, ten minutes long
    Solution,  // the level's solution replay, then a little longer to let it settle
};

// One level loaded into its own engine, played by a script.
class LevelRun {
public:
    // `replayOf` names the level whose solution replay the Solution script
    // plays (default: `level` itself), so a large copy of Playground can be
    // played by Playground's session.
    LevelRun(const std::string& level, bool render = true, Script script = Script::WalkDash,
             const std::string& replayOf = "");
    bool Ok() const { return ok_; }
    Engine& GetEngine() { return *engine_; }
    // One whole frame: update, physics, after-update, and (when rendering)
    // the draw into the headless target. Returns false when the script ran
    // out; Restart() then loads the level again with a fresh script.
    bool Frame();
    void Restart();
    // Frames since the level was (re)loaded.
    uint64_t FrameInRun() const;
    // The blob's world position (the object tagged "Player"), or the
    // centre of the level's colliders when it has none.
    Vec2 Focus();

private:
    std::string level_;
    bool render_ = true;
    bool ok_ = false;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputScript> base_;    // the script from frame 0
    std::unique_ptr<InputScript> script_;  // the same from the frame the level loaded
    uint64_t scriptStart_ = 0;
    uint64_t runFrames_ = 0;
};

}  // namespace sq::bench
