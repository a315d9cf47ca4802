/*
 * Runs a linear colour tween from the colour found at the first frame, pushing each step into the
 * particle system.
 */
#include "dressing/Utility_ParticleColorBlend.h"

#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Tween.h"

namespace sq {

void Utility_ParticleColorBlend::OnFirstFrame() {
    // Kept once, so a later StartBlend begins from this colour again and not from the one last
    // reached; without a particle system it stays white.
    if (const auto* particles = GetComponent<ParticleSystem>()) _startColor = particles->StartColor;
    if (BlendOnStart) StartBlend();
}

void Utility_ParticleColorBlend::StartBlend() { StartSequence(*this, Blend(), "blend"); }

Sequence Utility_ParticleColorBlend::Blend() {
    co_await TweenValue(_startColor, GoalColor, BlendTime, EaseType::Linear, [this](Color c) {
        // Looked up at each step, so a missing particle system is skipped.
        if (auto* particles = GetComponent<ParticleSystem>()) particles->SetStartColor(c);
    });
}

namespace {
const bool kParticleBlendRegistration = [] {
    ComponentType<Utility_ParticleColorBlend>("Utility_ParticleColorBlend")
        .Field("GoalColor", &Utility_ParticleColorBlend::GoalColor)
        .Field("BlendTime", &Utility_ParticleColorBlend::BlendTime)
        .Field("BlendOnStart", &Utility_ParticleColorBlend::BlendOnStart);
    return true;
}();
}  // namespace

}  // namespace sq
