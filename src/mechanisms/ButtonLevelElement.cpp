/*
 * Runs a button that opens one door, moving from Unpressed through Flying to Pressed. A touch
 * calls OpenDoor with animation: progress is saved, the bubble pops, and EssenceFlight carries the
 * essence to the door before FinishOpening opens it. A stored opening skips the flight and goes
 * straight to FinishOpening. SetUp must come before either, because it records where the essence
 * starts, and both EssenceBack and Reset return it there.
 */
#include "mechanisms/ButtonLevelElement.h"

#include "core/IPassenger.h"
#include "mechanisms/Door.h"
#include "mechanisms/ElementHelpers.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"

namespace sq {

namespace {

const char* StateName(ButtonLevelElement::ButtonState state) {
    switch (state) {
        case ButtonLevelElement::ButtonState::Unpressed: return "unpressed";
        case ButtonLevelElement::ButtonState::Flying: return "flying";
        case ButtonLevelElement::ButtonState::Pressed: return "pressed";
    }
    return "unpressed";
}

// The weights add up to 1, so t = 0 gives a and t = 1 gives b exactly; at 0.5 they are 1/4, 1/2
// and 1/4.
Vec3 QuadraticBezier(Vec3 a, Vec3 control, Vec3 b, float t) {
    const float u = 1 - t;
    return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

}  // namespace

void ButtonLevelElement::OnCreate() {
    _collider = GetComponent<Collider>();
    if (_collider) _collider->meetsOnly = [](const Collider& other) { return IPassenger::Of(&other) != nullptr; };
}

void ButtonLevelElement::OnFirstFrame() { SetUp(); }

// May be called repeatedly and from several places, since a stored opening can arrive before the
// first frame. The button's own part runs once, so the start position is not read again after the
// essence has moved.
void ButtonLevelElement::SetUp() {
    if (!_setUp) {
        _setUp = true;
        if (Object* essence = EssenceTransform.get()) _essenceStartPosition = essence->GetTransform().Position();
        if (Renderer* glow = Glow(); glow && _state == ButtonState::Unpressed) glow->color = GlowColor;
        // A glow given only a mesh renderer gets the soft round light.
        if (Object* o = _glowRenderer.get())
            if (auto* mesh = o->GetComponent<MeshRenderer>(); mesh && mesh->mesh.vertices.empty())
                elements::RadialGlow(mesh->mesh, kGlowRadius, Color::White());
        if (!LinkedDoor()) Log::Warning("ButtonLevelElement " + GetObject().Name() + ": no DoorToOpen; it opens nothing");
    }
    if (Door* door = LinkedDoor()) door->SetUp();
}

Door* ButtonLevelElement::LinkedDoor() const {
    Object* o = DoorToOpen.get();
    return o ? o->GetComponent<Door>() : nullptr;
}

Renderer* ButtonLevelElement::Glow() const {
    Object* o = _glowRenderer.get();
    return o ? o->GetComponent<Renderer>() : nullptr;
}

ParticleSystem* ButtonLevelElement::Essence() const {
    Object* o = EssenceTransform.get();
    return o ? o->GetComponent<ParticleSystem>() : nullptr;
}

void ButtonLevelElement::OnTriggerEnter(Collider& other) {
    // Leaving Unpressed blocks further touches, so a flight cannot be started twice.
    if (_state != ButtonState::Unpressed || !IPassenger::Of(&other)) return;
    OpenDoor(true);
}

// Picture and collider switch together, so a hidden bubble cannot be touched.
void ButtonLevelElement::SetBubbleShown(bool shown) {
    if (Object* bubble = sprite.get()) bubble->SetActive(shown);
    if (_collider) _collider->SetEnabled(shown);
}

void ButtonLevelElement::OpenDoor(bool animate) {
    SetUp();
    // Set before the save below, which has to find the button opened.
    if (Button) Button->HasOpened = true;
    SetBubbleShown(false);
    if (animate) {
        _state = ButtonState::Flying;
        // Kept at once: a game killed during the flight finds the door open.
        elements::SaveProgress(GetScene());
        if (Object* burst = BurstParticles.get())
            if (auto* particles = burst->GetComponent<ParticleSystem>()) particles->Play();
        elements::PlaySound(GetScene(), BubblePopSoundEvent);
        if (Glow()) StartSequence(*this, FadeGlow(GlowDisappearTime), "glow");
        StartSequence(*this, EssenceFlight(), "flight");
        return;
    }
    // A flight still under way would otherwise go on moving the essence and finish the opening a
    // second time.
    StopSequence(*this, "flight");
    if (Glow()) StartSequence(*this, FadeGlow(kQuickGlowFade), "glow");
    FinishOpening();
}

Sequence ButtonLevelElement::FadeGlow(float seconds) {
    Renderer* glow = Glow();
    if (!glow) co_return;
    co_await FadeTo(glow->color, 0, seconds, EaseType::QuadInOut);
}

// Carries the essence to the door and then finishes the opening. Each way through ends in
// FinishOpening, so a missing essence or door still leaves the button Pressed.
Sequence ButtonLevelElement::EssenceFlight() {
    Object* essence = EssenceTransform.get();
    Door* door = LinkedDoor();
    if (!essence || !door) {
        FinishOpening();
        co_return;
    }
    elements::PlaySound(GetScene(), EssenceFlyToDoorSoundEvent);
    const Vec3 origin = essence->GetTransform().Position();
    // Read once at the start: the flight does not follow a door that moves meanwhile.
    const Vec3 target = door->Target();
    const float distance = Vec3::Distance(origin, target);
    // An essence already at the door needs no flight, and a TravelSpeed of 0 would divide by zero;
    // in both cases the door opens at once.
    if (distance > kArrival && TravelSpeed > 0) {
        // An arc that rises over the straight line, as a thrown light would.
        const Vec3 control = (origin + target) * 0.5f + Vec3{0, distance * ArcHeight, 0};
        Transform& moved = essence->GetTransform();
        // The time comes from the straight distance, not the longer arc: 1000 units at 500 units/s
        // take 2 seconds. With ArcHeight 0.35 the control point lies 350 above the midpoint, and
        // the curve itself peaks 175 above the line, half as high.
        co_await Tween(distance / TravelSpeed, EaseCurve,
                       [&moved, origin, control, target](float k) { moved.SetPosition(QuadraticBezier(origin, control, target, k)); });
    }
    FinishOpening();
}

// Shared end of the animated and the stored opening. The door opens only here, so on a touch it
// stays shut until the essence arrives.
void ButtonLevelElement::FinishOpening() {
    _state = ButtonState::Pressed;
    if (Door* door = LinkedDoor()) door->OpenDoor(false);
    EssenceBack();
}

void ButtonLevelElement::EssenceBack() {
    // The essence went into the door: it rests unseen where it started.
    if (Object* essence = EssenceTransform.get()) {
        essence->GetTransform().SetPosition(_essenceStartPosition);
        essence->SetActive(false);
    }
}

// Puts button and door back as they were before the touch, and clears the record without saving.
// It relies on SetUp having stored the essence's start position. Once set in stone, nothing here
// changes.
void ButtonLevelElement::Reset() {
    if (setInStone) return;
    // Comes first, or a running flight would open the door again after the reset and a running
    // fade would dim the restored glow.
    StopSequences(*this);
    SetBubbleShown(true);
    if (Renderer* glow = Glow()) glow->color = GlowColor;
    if (Object* essence = EssenceTransform.get()) {
        // EssenceBack left it inactive, so it is activated before its particles are played again.
        essence->SetActive(true);
        essence->GetTransform().SetPosition(_essenceStartPosition);
    }
    if (ParticleSystem* particles = Essence()) particles->Play();
    if (Door* door = LinkedDoor()) door->Reset();
    _state = ButtonState::Unpressed;
    if (Button) Button->HasOpened = false;
}

void ButtonLevelElement::DumpState(StateDump& root) const {
    StateDump entry = elements::DumpEntry(root, *this, "ButtonLevelElement");
    entry.Set("state", StateName(_state));
    // Already true while the state is still "flying", because the record is written at the touch;
    // false when there is no record.
    entry.Set("hasOpened", Button && Button->HasOpened);
    entry.Set("setInStone", setInStone);
    if (const Object* essence = EssenceTransform.get()) entry.Set("essence", essence->GetTransform().Position());
}

static const auto kButtonLevelElementRegistration =
    ComponentType<ButtonLevelElement>("ButtonLevelElement")
        .Field("DoorToOpen", &ButtonLevelElement::DoorToOpen)
        .Field("sprite", &ButtonLevelElement::sprite)
        .Field("BurstParticles", &ButtonLevelElement::BurstParticles)
        .Field("EssenceTransform", &ButtonLevelElement::EssenceTransform)
        .Field("TravelSpeed", &ButtonLevelElement::TravelSpeed)
        .EnumField("EaseCurve", &ButtonLevelElement::EaseCurve, EaseTypeNames())
        .Field("ArcHeight", &ButtonLevelElement::ArcHeight)
        .Field("_glowRenderer", &ButtonLevelElement::_glowRenderer)
        .Field("GlowColor", &ButtonLevelElement::GlowColor)
        .Field("GlowDisappearTime", &ButtonLevelElement::GlowDisappearTime)
        .Field("setInStone", &ButtonLevelElement::setInStone)
        .Field("BubblePopSoundEvent", &ButtonLevelElement::BubblePopSoundEvent)
        .Field("EssenceFlyToDoorSoundEvent", &ButtonLevelElement::EssenceFlyToDoorSoundEvent);

}  // namespace sq
