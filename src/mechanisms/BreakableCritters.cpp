/*
 * Bursts a critter once, either when a dashing blob is inside its trigger or on the first frame
 * when its level record already says destroyed. Both paths meet in BreakCritter, whose _burst
 * latch keeps the save and the event from happening twice. The touch path asks for a save and adds
 * particles, sound and camera shake; the stored path just hides the body, stops the hover trail
 * and raises OnBreak.
 */
#include "mechanisms/BreakableCritters.h"

#include "core/IPassenger.h"
#include "mechanisms/ElementHelpers.h"
#include "platform/CameraShake.h"
#include "platform/Collider.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"

namespace sq {

namespace {

ParticleSystem* ParticlesOf(const Weak<Object>& o) { return o ? o.get()->GetComponent<ParticleSystem>() : nullptr; }

}  // namespace

void BreakableCritters::OnCreate() {
    _collider = GetComponent<Collider>();
    // Limits contacts to passengers, so other colliders do not reach the trigger calls.
    if (_collider) _collider->meetsOnly = [](const Collider& other) { return IPassenger::Of(&other) != nullptr; };
    if (Object* glow = _impactGlow.get()) {
        if (auto* mesh = glow->GetComponent<MeshRenderer>(); mesh && mesh->mesh.vertices.empty())
            elements::RadialGlow(mesh->mesh, kFlashRadius, Color(1, 1, 1, 0.9f));
        glow->SetActive(false);
    }
}

void BreakableCritters::OnFirstFrame() {
    if (IsBroken() && !_burst) BreakCritter(false);
}

void BreakableCritters::OnTriggerStay(Collider& other) {
    if (_burst) return;
    IPassenger* player = IPassenger::Of(&other);
    // Tested on every stay and not just on entry, so a dash begun while already inside the trigger
    // also bursts it.
    if (!player || !player->IsDashing()) return;
    BreakCritter(true);
    if (ParticleSystem* shatter = ParticlesOf(_shatterEffect)) shatter->Play();
    elements::PlaySound(GetScene(), BreakSound, kBurstVolume);
    if (CameraShake* shake = CameraShake::Main(GetScene())) shake->Shake(0.4f, {10, 10}, 14, 0.8f, 0, {}, 0);
}

void BreakableCritters::BreakCritter(bool save) {
    if (_burst) return;
    _burst = true;
    // Marked before SaveProgress below, so that the save finds the critter destroyed.
    if (Critter) Critter->Destroyed = true;
    if (Object* body = sprite.get()) body->SetActive(false);
    if (_collider) _collider->SetEnabled(false);
    if (ParticleSystem* hover = ParticlesOf(_hoverParticles)) hover->Stop();
    if (save) {
        if (Object* glow = _impactGlow.get()) {
            glow->SetActive(true);
            StartSequence(*this, ShrinkGlow(), "glow");
        }
        elements::SaveProgress(GetScene());
    }
    // Raised last: listeners find the body hidden and the collider off.
    OnBreak.Raise();
}

Sequence BreakableCritters::ShrinkGlow() {
    Object* glow = _impactGlow.get();
    if (!glow) co_return;
    // Unscaled time keeps the flash shrinking at its normal pace while game time is slowed or
    // stopped.
    co_await ScaleTo(glow->GetTransform(), {0, 0, 1}, kGlowShrinkTime, EaseType::QuadIn, TweenTime::Unscaled);
    glow->SetActive(false);
}

void BreakableCritters::DumpState(StateDump& root) const {
    StateDump entry = elements::DumpEntry(root, *this, "BreakableCritters");
    entry.Set("state", _burst ? "burst" : "hovering");
    entry.Set("destroyed", IsBroken());
}

static const auto kBreakableCrittersRegistration = ComponentType<BreakableCritters>("BreakableCritters")
                                                       .Field("sprite", &BreakableCritters::sprite)
                                                       .Field("_shatterEffect", &BreakableCritters::_shatterEffect)
                                                       .Field("_hoverParticles", &BreakableCritters::_hoverParticles)
                                                       .Field("_impactGlow", &BreakableCritters::_impactGlow)
                                                       .Field("BreakSound", &BreakableCritters::BreakSound);

}  // namespace sq
