/*
 * Runs a barrier through three states: Closed, Vanishing while the opening animation plays, and
 * Open once HideAnim has removed the body and the collision. OpenDoor starts the animation, and
 * the skeleton's Complete event, subscribed in SetUp, leads to HideAnim. CloseDoor undoes all of
 * this from any state. The _isOpen flag is kept apart from the state, so a door can be marked open
 * while it still stands and blocks.
 */
#include "mechanisms/Door.h"

#include "mechanisms/ElementHelpers.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/StateDump.h"

namespace sq {

namespace {

// Level scenes are named "World-" + world digit + "-" + level digit.
constexpr size_t kWorldDigit = 6;

const char* StateName(Door::DoorState state) {
    switch (state) {
        case Door::DoorState::Closed: return "closed";
        case Door::DoorState::Vanishing: return "vanishing";
        case Door::DoorState::Open: return "open";
    }
    return "closed";
}

}  // namespace

void Door::OnFirstFrame() { SetUp(); }

void Door::OnDestroy() {
    // The subscribed callback captures this door, so it must be removed before the door goes, in
    // case the skeleton outlives it.
    if (SkeletonAnimation* skeleton = Skeleton(); skeleton && _completeToken) skeleton->Complete.Unsubscribe(_completeToken);
    _completeToken = 0;
}

SkeletonAnimation* Door::Skeleton() const {
    Object* body = anim.get();
    return body ? body->GetComponent<SkeletonAnimation>() : nullptr;
}

void Door::SetUp() {
    if (_setUp) return;
    // Set before the early return below, so a door without a skeleton warns once and not at each
    // opening or closing.
    _setUp = true;
    _collider = GetComponent<Collider>();
    if (!disapearEffect) Log::Warning("Door " + GetObject().Name() + ": no disapearEffect; it vanishes without motes");
    SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) {
        Log::Warning("Door " + GetObject().Name() + ": no skeleton (anim); it opens without showing it");
        return;
    }
    const std::string& scene = GetScene().Name();
    // The size test guards the index, and names without a digit from 1 to 5 there keep the skin
    // they have. For "World-3-2" the character at index 6 is '3', which gives kWorldSkins[2],
    // "map3".
    if (scene.size() > kWorldDigit && scene[kWorldDigit] >= '1' && scene[kWorldDigit] <= '5')
        skeleton->SetSkin(kWorldSkins[scene[kWorldDigit] - '1']);
    _completeToken = skeleton->Complete.Subscribe([this](const std::string& animation) {
        // The state is checked as well as the name: if the door was closed again during the
        // animation, a late completion must not hide it.
        if (animation == kOpenAnimation && _state == DoorState::Vanishing) HideAnim();
    });
}

void Door::OpenDoor(bool onlyMark) {
    SetUp();
    _isOpen = true;
    // Marking leaves the state at Closed, so a later call without onlyMark can still play the
    // opening. A door already vanishing or open does not restart its animation or sound.
    if (onlyMark || _state != DoorState::Closed) return;
    _state = DoorState::Vanishing;
    PlaySFX();
    // Without a skeleton no completion would ever arrive, so the door goes straight to its open
    // state.
    if (SkeletonAnimation* skeleton = Skeleton()) skeleton->SetAnimation(0, kOpenAnimation, false);
    else HideAnim();
}

void Door::HideAnim() {
    _state = DoorState::Open;
    if (Object* body = anim.get()) body->SetActive(false);
    DecollisionDoor();
    if (Object* effect = disapearEffect.get())
        if (auto* motes = effect->GetComponent<ParticleSystem>()) motes->Play();
}

void Door::DecollisionDoor() {
    if (_collider) _collider->SetEnabled(false);
}

void Door::CloseDoor(bool /*animate*/) {
    SetUp();
    _isOpen = false;
    _state = DoorState::Closed;
    if (_collider) _collider->SetEnabled(true);
    // HideAnim switched the body off, so it is made active again before the idle loop starts.
    if (Object* body = anim.get()) body->SetActive(true);
    if (SkeletonAnimation* skeleton = Skeleton()) skeleton->SetAnimation(0, kIdleAnimation, true);
}

void Door::Reset() { CloseDoor(false); }

void Door::PlaySFX() { elements::PlaySound(GetScene(), OpenDoorSoundEvent); }
void Door::PlayCloseSFX() { elements::PlaySound(GetScene(), CloseDoorSoundEvent); }
void Door::PlayDashIntoSFX() { elements::PlaySound(GetScene(), DashIntoDoorSoundEvent, kDashIntoVolume); }

Vec3 Door::Target() const {
    if (Transform* first = GetTransform().GetChild(0)) return first->Position();
    return GetTransform().Position();
}

void Door::DumpState(StateDump& root) const {
    StateDump entry = elements::DumpEntry(root, *this, Kind());
    // The two entries can differ: a door that was only marked open reports state "closed" with
    // isOpen true.
    entry.Set("state", StateName(_state));
    entry.Set("isOpen", _isOpen);
    entry.Set("solid", _collider && _collider->Enabled());
    if (const SkeletonAnimation* skeleton = Skeleton()) {
        entry.Set("skin", skeleton->Skin);
        entry.Set("animation", skeleton->CurrentAnimation());
    }
    DumpMore(entry);
}

static const auto kDoorRegistration = ComponentType<Door>("Door")
                                          .Field("anim", &Door::anim)
                                          .Field("disapearEffect", &Door::disapearEffect)
                                          .Field("OpenDoorSoundEvent", &Door::OpenDoorSoundEvent)
                                          .Field("CloseDoorSoundEvent", &Door::CloseDoorSoundEvent)
                                          .Field("DashIntoDoorSoundEvent", &Door::DashIntoDoorSoundEvent);

}  // namespace sq
