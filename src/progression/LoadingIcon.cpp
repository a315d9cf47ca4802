#include "progression/LoadingIcon.h"

#include <cmath>

#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/UiRect.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<LoadingIcon>("LoadingIcon").Field("TurnsPerSecond", &LoadingIcon::TurnsPerSecond);

// A resting dot and one at the top of its swell.
constexpr float kRestScale = 0.55f;
constexpr float kSwellScale = 1.0f;

}  // namespace

void LoadingIcon::OnEnable() { _phase = 0; }

void LoadingIcon::OnFrame() {
    _phase += GetTime().unscaledDeltaTime * TurnsPerSecond;
    _phase -= std::floor(_phase);
    const size_t count = Dots.size();
    for (size_t i = 0; i < count; ++i) {
        UiRect* dot = Dots[i].get();
        if (!dot) continue;
        // Each dot peaks as the turn passes it and falls off over a third of a turn.
        double offset = _phase - static_cast<double>(i) / static_cast<double>(count);
        offset -= std::floor(offset);
        const float near = static_cast<float>(std::max(0.0, 1.0 - offset * 3.0));
        dot->Scale = kRestScale + (kSwellScale - kRestScale) * near * near;
    }
}

}  // namespace sq
