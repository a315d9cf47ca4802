/*
 * Plays a rain loop and runs a timer that may add thunder and then starts itself again. SFX does
 * the playing, and this component holds only weak references to the sounds.
 */
#include "dressing/RainControl.h"

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "platform/AudioSource.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "presentation/SFX.h"

namespace sq {

namespace {
constexpr float kThunderMin = 5, kThunderMax = 20;  // seconds between chances of thunder
}  // namespace

void RainControl::OnCreate() {
    GetObject().SetCosmetic(true);
    random_ = DressingRandom(GetObject(), 8);
}

void RainControl::OnFirstFrame() {
    if (SFX* sfx = SFX::Instance(GetScene()); sfx && !RainSounds.empty())
        _audio = sfx->PlayAt(RainSounds[0], GetTransform().Position().xy(), 1.0f, true);
    if (auto* drops = GetComponent<ParticleSystem>()) drops->Play();
    // Started even when no loop could be played.
    CheckToThunder(random_.Range(kThunderMin, kThunderMax));
}

void RainControl::OnDestroy() {
    // The loop is played through SFX and is stopped here so that it does not outlast the rain. A
    // clap of thunder is left to finish.
    if (AudioSource* loop = _audio.get()) loop->Stop();
}

void RainControl::CheckToThunder(float seconds) { StartSequence(*this, ThunderTimer(seconds), "thunder"); }

Sequence RainControl::ThunderTimer(float seconds) {
    co_await Wait(seconds);
    // The chance is drawn first, so each round uses up a random number even while an earlier clap
    // still exists and blocks a new one.
    if (UtilityFunctions::Chance(random_, ThunderChance) && !_thunder.get() && RainSounds.size() > 1) {
        // Counted before SFX is looked up, so the count rises in a silent scene too.
        ++thunders_;
        if (SFX* sfx = SFX::Instance(GetScene()))
            _thunder = sfx->PlayAt(RainSounds[1], GetTransform().Position().xy(), ThunderVolume, false);
    }
    CheckToThunder(random_.Range(kThunderMin, kThunderMax));
}

namespace {
const bool kRainRegistration = [] {
    ComponentType<RainControl>("RainControl")
        .Field("RainSounds", &RainControl::RainSounds)
        .Field("ThunderVolume", &RainControl::ThunderVolume)
        .Field("ThunderChance", &RainControl::ThunderChance);
    return true;
}();
}  // namespace

}  // namespace sq
