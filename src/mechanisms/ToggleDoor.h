#pragma once
// A door opened by a row of toggles: each Toggle() lights the next lamp over
// the door, and the last one opens it. The toggles are the bursts of the
// breakables and critters named in ToggledBy (a critter burst in an earlier
// visit counts again at the start, so the door is open on the next visit
// too), or calls from anything else.
#include <string>
#include <vector>

#include "mechanisms/Door.h"

namespace sq {

class MeshRenderer;

class ToggleDoor : public Door {
public:
    // ---- designer fields ----
    std::vector<std::string> ToggledBy;  // names of breakable platforms or critters
    int NumToggles = 0;                  // lamps; 0: one per name in ToggledBy
    Color LampOff{0.25f, 0.22f, 0.3f, 0.9f};
    Color LampOn{1, 0.85f, 0.4f, 1};

    static constexpr float kLampRadius = 7;    // units
    static constexpr float kLampSpacing = 22;  // units
    static constexpr float kLampsAbove = 14;   // units above the door's first child

    // ---- engine calls ----
    void OnFirstFrame() override;
    void OnDestroy() override;

    // ---- operations ----
    void Toggle();
    int Count() const;
    int Toggled() const { return _numToggled; }

protected:
    const char* Kind() const override { return "ToggleDoor"; }
    void DumpMore(StateDump& entry) const override;

private:
    void DrawLamps();

    int _numToggled = 0;
    MeshRenderer* _lamps = nullptr;
    std::vector<std::pair<Weak<Component>, uint64_t>> _subscriptions;
};

}  // namespace sq
