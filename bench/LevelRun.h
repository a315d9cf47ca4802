#pragma once
// What the level benchmarks share: the shipped scene list, a headless engine
// set up as the game runs (1280 x 720 frames, no audio device), and a fixed
// walking-and-dashing script, so every level is measured doing the same thing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
// ShippedLevels(): the scene names of assets/scenes.json, in order.
#include "../tests/ShippedLevels.h"

namespace sq::bench {

// Headless options over the source tree's assets and a scratch data folder.
EngineOptions HeadlessOptions(bool render = true);

// Walk right, dash, jump, walk left, dash, jump ... from `firstFrame` for
// `frames` frames, with a reset every so often so the blob stays in play.
std::string WalkDashScript(uint64_t firstFrame, uint64_t frames);

// One level loaded into its own engine, played by the script.
class LevelRun {
public:
    explicit LevelRun(const std::string& level, bool render = true);
    bool Ok() const { return ok_; }
    Engine& GetEngine() { return *engine_; }
    // One whole frame: update, physics, after-update, and (when rendering)
    // the draw into the headless target. Returns false when the script ran
    // out; Restart() then loads the level again with a fresh script.
    bool Frame();
    void Restart();
    // The blob's world position (the object tagged "Player"), or the
    // centre of the level's colliders when it has none.
    Vec2 Focus();

private:
    std::string level_;
    bool render_ = true;
    bool ok_ = false;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputScript> script_;
    uint64_t scriptEnd_ = 0;
};

}  // namespace sq::bench
