/*
 * Counts toggles up to Count() and shows the count as lamps above the door. OnFirstFrame
 * subscribes Toggle to the break event of each named source, and OnDestroy takes those
 * subscriptions back. Each Toggle redraws the lamps, and the one that reaches the count opens the
 * door through Door.
 */
#include "mechanisms/ToggleDoor.h"

#include "mechanisms/BreakableCritters.h"
#include "mechanisms/BreakablePlatform.h"
#include "platform/Log.h"
#include "platform/MeshShapes.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {

void ToggleDoor::OnFirstFrame() {
    Door::OnFirstFrame();
    for (const std::string& name : ToggledBy) {
        Object* source = GetScene().FindObject(name);
        Event<>* burst = nullptr;
        // The owner is kept beside the event because OnDestroy must find the same OnBreak again to
        // unsubscribe.
        Component* owner = nullptr;
        if (source) {
            if (auto* platform = source->GetComponent<BreakablePlatform>()) {
                burst = &platform->OnBreak;
                owner = platform;
            } else if (auto* critter = source->GetComponent<BreakableCritters>()) {
                burst = &critter->OnBreak;
                owner = critter;
            }
        }
        if (!burst) {
            Log::Warning("ToggleDoor " + GetObject().Name() + ": ToggledBy \"" + name +
                         "\" is no breakable platform or critter in the level");
            continue;
        }
        _subscriptions.emplace_back(Weak<Component>(owner), burst->Subscribe([this] { Toggle(); }));
        // A critter burst in an earlier visit counts at once.
        if (auto* critter = dynamic_cast<BreakableCritters*>(owner); critter && critter->IsBroken()) Toggle();
    }
    // The lamps are made after the loop, so toggles counted during it found no renderer and drew
    // nothing; the DrawLamps call below shows them.
    Object* lamps = GetScene().CreateObject("Lamps", &GetObject());
    _lamps = lamps->AddComponent<MeshRenderer>();
    _lamps->sortingLayer = "Platform";
    _lamps->sortingOrder = 5;
    DrawLamps();
}

void ToggleDoor::OnDestroy() {
    // The callbacks capture this, so they must not outlive the door. A source that is already gone
    // gives null from its weak reference, fails both casts and is skipped.
    for (auto& [owner, token] : _subscriptions) {
        if (auto* platform = dynamic_cast<BreakablePlatform*>(owner.get())) platform->OnBreak.Unsubscribe(token);
        else if (auto* critter = dynamic_cast<BreakableCritters*>(owner.get())) critter->OnBreak.Unsubscribe(token);
    }
    _subscriptions.clear();
    Door::OnDestroy();
}

int ToggleDoor::Count() const { return NumToggles > 0 ? NumToggles : static_cast<int>(ToggledBy.size()); }

void ToggleDoor::Toggle() {
    // Further toggles are ignored, so the door is opened once. A count of 0 makes every call
    // return here.
    if (_numToggled >= Count()) return;
    ++_numToggled;
    DrawLamps();
    // The last toggle opens the door for the player to see, not only marks it.
    if (_numToggled == Count()) OpenDoor(false);
}

void ToggleDoor::DrawLamps() {
    if (!_lamps) return;
    Mesh& m = _lamps->mesh;
    m.Clear();
    const int n = Count();
    // The lamps hang on a child of the door, so the target is brought into the door's own space.
    const Vec3 local = GetTransform().InverseTransformPoint(Target());
    // The row is centred: three lamps span 44 units and sit at -22, 0 and +22 from the target.
    const float width = static_cast<float>(n - 1) * kLampSpacing;
    for (int i = 0; i < n; ++i) {
        const Vec2 at{local.x - width / 2 + static_cast<float>(i) * kLampSpacing, local.y + kLampsAbove};
        const bool on = i < _numToggled;
        // The faint halo, 12.6 units in radius, goes into the mesh before the lamp's own disc.
        if (on) MeshShapes::FillCircle(m, at, kLampRadius * 1.8f, LampOn.WithAlpha(0.25f), 20);
        MeshShapes::FillCircle(m, at, kLampRadius, on ? LampOn : LampOff, 20);
    }
}

void ToggleDoor::DumpMore(StateDump& entry) const {
    entry.Set("toggled", _numToggled);
    entry.Set("toggles", Count());
}

// The casts are needed because the address of an inherited member has the base class's type, not
// ToggleDoor's.
static const auto kToggleDoorRegistration = ComponentType<ToggleDoor>("ToggleDoor")
                                                .Field("anim", static_cast<Weak<Object> ToggleDoor::*>(&ToggleDoor::anim))
                                                .Field("disapearEffect", static_cast<Weak<Object> ToggleDoor::*>(&ToggleDoor::disapearEffect))
                                                .Field("OpenDoorSoundEvent", static_cast<std::string ToggleDoor::*>(&ToggleDoor::OpenDoorSoundEvent))
                                                .Field("DashIntoDoorSoundEvent", static_cast<std::string ToggleDoor::*>(&ToggleDoor::DashIntoDoorSoundEvent))
                                                .Field("ToggledBy", &ToggleDoor::ToggledBy)
                                                .Field("NumToggles", &ToggleDoor::NumToggles)
                                                .Field("LampOff", &ToggleDoor::LampOff)
                                                .Field("LampOn", &ToggleDoor::LampOn);

}  // namespace sq
