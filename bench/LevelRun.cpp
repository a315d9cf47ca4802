/*
 * Plays a level in a headless engine from scripted input, so that repeated runs get the same
 * events. The constructor picks a base script counted from frame 0, then Restart loads the scene
 * and attaches a copy moved to the engine's current frame count. Callers check Ok, then call Frame
 * until it returns false and Restart to play again. MeanTimedFrame stands apart and times an
 * engine its caller has already filled.
 */
#include "LevelRun.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "AllocationCounter.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sq::bench {
namespace {

constexpr float kDt = 1.0f / 60;
// Ten minutes of play before a restart: restarts stay rare in a measurement.
constexpr uint64_t kScriptFrames = 36000;
// One round of the pattern, in frames; a reset every fourth round.
constexpr uint64_t kRound = 240;
// After the last event of a solution replay: the thrown blob lands and the
// terrain settles before the level starts over.
constexpr uint64_t kReplayTail = 120;

// The script's events moved to start at `firstFrame` (scripts count engine frames).
std::string Shifted(const InputScript& script, uint64_t firstFrame) {
    // Each event is copied by value, so the base script stays unchanged for the next restart. With
    // firstFrame 500, an event at frame 40 is written out at 540.
    std::string text;
    for (InputScript::Event e : script.Events()) {
        e.frame += firstFrame;
        text += InputScript::Format(e) + "\n";
    }
    return text;
}

}  // namespace

double MeanTimedFrame(Engine& engine, int warmUpFrames, benchmark::State* state, uint64_t* allocations) {
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < warmUpFrames; ++i) engine.Step(dt);
    using Clock = std::chrono::steady_clock;
    // Read after the warm-up, so buffers that grow in those frames stay out of the count.
    const uint64_t allocations0 = Allocations();
    int frames = 0;
    const auto start = Clock::now();
    if (state) {
        for (auto _ : *state) {
            engine.Step(dt);
            ++frames;
        }
    } else {
        for (; frames < 600; ++frames) engine.Step(dt);
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (allocations) *allocations = Allocations() - allocations0;
    // The floor of 1 avoids dividing by zero when the benchmark loop ran no iteration.
    return us / std::max(1, frames);
}

EngineOptions HeadlessOptions(bool render) {
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.render = render;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = (std::filesystem::temp_directory_path() / ("squidge-bench-" + std::to_string(getpid()))).string();
    return options;
}

std::string WalkDashScript(uint64_t firstFrame, uint64_t frames) {
    std::string text;
    auto at = [&](uint64_t frame, const char* what) { text += std::to_string(frame) + " " + what + "\n"; };
    // Rounds are written whole: asking for 250 frames gives two rounds, 480 frames of pattern.
    for (uint64_t round = 0; round * kRound < frames; ++round) {
        const uint64_t f = firstFrame + round * kRound;
        at(f, "down right");
        at(f + 40, "down dash");
        at(f + 42, "up dash");
        at(f + 70, "down jump");
        at(f + 80, "up jump");
        at(f + 100, "up right");
        at(f + 120, "down left");
        at(f + 160, "down dash");
        at(f + 162, "up dash");
        at(f + 190, "down jump");
        at(f + 200, "up jump");
        at(f + 220, "up left");
        // Counted from frame 0, the first reset is pressed at 3 x 240 + 230 = 950.
        if (round % 4 == 3) {
            at(f + 230, "down reset");
            at(f + 232, "up reset");
        }
    }
    return text;
}

std::string BigLevel(const std::string& name) { return SQUIDGE_BIG_LEVELS "/levels/" + name + ".tmj"; }

std::string SolutionReplayPath(const std::string& level) {
    // Sandbox's session lives with the tests that replay it.
    if (level == "Sandbox") return SQUIDGE_SOURCE_DIR "/tests/fixtures/character/sandbox.input";
    const std::string beside = SQUIDGE_SOURCE_DIR "/assets/levels/" + level + ".input";
    return std::filesystem::exists(beside) ? beside : "";
}

LevelRun::LevelRun(const std::string& level, bool render, Script script, const std::string& replayOf)
    : level_(level), render_(render) {
    Log::SetPrinting(false);
    engine_ = std::make_unique<Engine>(HeadlessOptions(render));
    if (script == Script::Solution) {
        const std::string path = SolutionReplayPath(replayOf.empty() ? level : replayOf);
        auto loaded = InputScript::Load(path);
        // Leaves ok_ false and base_ null, so a later Restart fails too, without loading the
        // level.
        if (path.empty() || !loaded.ok()) return;
        base_ = std::make_unique<InputScript>(std::move(loaded.value()));
        runFrames_ = base_->LastFrame() + kReplayTail;
    } else {
        base_ = std::make_unique<InputScript>(InputScript::Parse(WalkDashScript(0, kScriptFrames), "walk-dash").value());
        runFrames_ = kScriptFrames;
    }
    Restart();
}

void LevelRun::Restart() {
    // The engine was given a raw pointer to script_, so it is detached before the old script is
    // destroyed below. Keys that script still held are released too, or they could carry over into
    // the new run.
    engine_->AttachInputScript(nullptr);
    engine_->GetInput().ReleaseAll();
    ok_ = base_ && engine_->LoadSceneNow(level_).ok();
    if (!ok_) return;
    // Taken after the load, so that event frames count from the start of the fresh scene.
    scriptStart_ = engine_->GetTime().frameCount;
    script_ = std::make_unique<InputScript>(InputScript::Parse(Shifted(*base_, scriptStart_), "script").value());
    engine_->AttachInputScript(script_.get());
}

uint64_t LevelRun::FrameInRun() const { return engine_->GetTime().frameCount - scriptStart_; }

bool LevelRun::Frame() {
    engine_->Step(kDt);
    if (render_) engine_->Render();
    // A replay whose last event is at frame 500 lasts 620 frames: the call that reaches 620
    // returns false.
    return FrameInRun() < runFrames_;
}

Vec2 LevelRun::Focus() {
    Scene& scene = engine_->GetScene();
    if (Object* player = scene.FindWithTag("Player")) {
        Vec3 p = player->GetTransform().Position();
        return {p.x, p.y};
    }
    std::vector<Collider*> colliders;
    scene.FindAll(colliders);
    Bounds all;
    bool any = false;
    for (Collider* c : colliders) {
        Bounds b = c->WorldBounds();
        // The first collider seeds the box, so the default Bounds never widens it. Spans of 0 to
        // 10 and 20 to 40 in x give 0 to 40.
        if (!any) all = b;
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y)};
        any = true;
    }
    return any ? all.Center() : Vec2{};
}

}  // namespace sq::bench
