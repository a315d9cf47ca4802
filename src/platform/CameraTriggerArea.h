#pragma once
// Base of the camera's trigger areas: a trigger collider on the same object
// marks the area, and the area counts as entered while a collider of an
// object tagged TriggerTag (or of its children) overlaps it. Derived areas
// extend EnteredTrigger / ExitedTrigger, calling the base first.
//
// A switched-off area ignores what comes in; if it was entered, it still
// hears the exit so that nothing it changed is left behind.
#include <string>

#include "platform/Object.h"
#include "platform/Project.h"

namespace sq {

class CameraFollow;

class CameraTriggerArea : public Component {
public:
    std::string TriggerTag = Project::Get().triggerTag;

    // ---- engine calls ----
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerLeave(Collider& other) override;

    // ---- operations ----
    virtual void EnteredTrigger() {}
    virtual void ExitedTrigger() {}
    // Switches the area on or off.
    void Toggle(bool on) { SetEnabled(on); }
    bool Inside() const { return _overlaps > 0; }

protected:
    // The rig the area acts on: its scene's follow camera (may be null).
    CameraFollow* Follow() const;

private:
    bool Counts(const Collider& other) const;
    int _overlaps = 0;
    bool _entered = false;
};

}  // namespace sq
