/*
 * Keeps one process-wide table of named drawing functions and runs them on a canvas at a requested
 * scale. Define writes the table without a lock, so it must not overlap with lookups on other
 * threads. StepIndex and StepScale snap a scale to a fixed ladder, but Draw takes its scale as
 * given.
 */
#include "platform/GeneratedArt.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace sq {
namespace {

struct Definition {
    Vec2 size;
    GeneratedArt::Drawing draw;
};

// Built on first call, so Define also works from static initialisers, whatever their order across
// files.
std::map<std::string, Definition, std::less<>>& Definitions() {
    static std::map<std::string, Definition, std::less<>> definitions;
    return definitions;
}

// Steps of 2^(1/4), taken at or below the scale shown: a texture is shown
// at most 19 % larger than drawn. Never smaller: nearest sampling (the
// software renderer's) would skip texels, and the soft edge with them.
constexpr int kStepsPerOctave = 4;
constexpr int kMinStep = -3 * kStepsPerOctave;  // 1/8
constexpr int kMaxStep = 3 * kStepsPerOctave;   // 8

}  // namespace

void GeneratedArt::Define(std::string name, Vec2 size, Drawing draw) {
    Definitions().insert_or_assign(std::move(name), Definition{size, std::move(draw)});
}

bool GeneratedArt::Knows(std::string_view name) {
    const auto& d = Definitions();
    return d.find(name) != d.end();
}

Vec2 GeneratedArt::Size(std::string_view name) {
    const auto& d = Definitions();
    auto it = d.find(name);
    return it == d.end() ? Vec2{} : it->second.size;
}

std::vector<std::string> GeneratedArt::Names() {
    std::vector<std::string> names;
    for (const auto& [name, definition] : Definitions()) names.push_back(name);
    return names;
}

ArtImage GeneratedArt::Draw(std::string_view name, float scale) {
    const auto& d = Definitions();
    auto it = d.find(name);
    if (it == d.end() || !it->second.draw) return {};
    VectorCanvas canvas(it->second.size, scale);
    it->second.draw(canvas);
    return {canvas.Width(), canvas.Height(), canvas.Rgba()};
}

int GeneratedArt::StepIndex(float wanted) {
    if (!(wanted > 0) || !std::isfinite(wanted)) return 0;
    // A wanted scale of 1.5 gives about 2.34, so step 2 and a scale near 1.41. The small addend
    // keeps an exact step from rounding down to the one below.
    const int step = static_cast<int>(std::floor(std::log2(wanted) * kStepsPerOctave + 1e-3f));
    return std::clamp(step, kMinStep, kMaxStep);
}

float GeneratedArt::StepScale(int index) {
    return std::exp2(static_cast<float>(std::clamp(index, kMinStep, kMaxStep)) / kStepsPerOctave);
}

float GeneratedArt::ScaleStep(float wanted) { return StepScale(StepIndex(wanted)); }

}  // namespace sq
