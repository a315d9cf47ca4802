#include "LevelRun.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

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

}  // namespace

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
        if (round % 4 == 3) {
            at(f + 230, "down reset");
            at(f + 232, "up reset");
        }
    }
    return text;
}

LevelRun::LevelRun(const std::string& level, bool render) : level_(level), render_(render) {
    Log::SetPrinting(false);
    engine_ = std::make_unique<Engine>(HeadlessOptions(render));
    Restart();
}

void LevelRun::Restart() {
    engine_->AttachInputScript(nullptr);
    engine_->GetInput().ReleaseAll();
    ok_ = engine_->LoadSceneNow(level_).ok();
    const uint64_t first = engine_->GetTime().frameCount;
    auto parsed = InputScript::Parse(WalkDashScript(first, kScriptFrames), "walk-dash");
    script_ = std::make_unique<InputScript>(std::move(parsed.value()));
    scriptEnd_ = first + kScriptFrames;
    engine_->AttachInputScript(script_.get());
}

bool LevelRun::Frame() {
    engine_->Step(kDt);
    if (render_) engine_->Render();
    return engine_->GetTime().frameCount < scriptEnd_;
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
        if (!any) all = b;
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y)};
        any = true;
    }
    return any ? all.Center() : Vec2{};
}

}  // namespace sq::bench
