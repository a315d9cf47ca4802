#pragma once
// Plays an AnimatorController on its object: the current state's clip moves
// the object (offsets from where it rests), tints its renderer and swaps its
// sprite; triggers move between states; events fire at their times and
// StateFinished when a clip that does not loop reaches its end.
//
// A state that leaves position, rotation or scale alone puts back the rest
// value of any that another state moves. A trigger is heard on the next frame call; one the current state has no
// use for is dropped then, so it cannot fire a transition much later.
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimatorController.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace sq {

class Renderer;
class SpriteRenderer;

class Animator : public Component {
public:
    // ---- designer fields ----
    std::string Controller;    // assets/animations/NAME.json, or a path to a .json
    float Speed = 1;
    bool UnscaledTime = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    void SetTrigger(std::string_view trigger);
    // Starts a state from its beginning; false (logged) for an unknown name.
    bool Play(std::string_view state);
    // Uses this controller instead of the file (tests, generated content).
    void SetController(AnimatorController controller);
    // Advances by `seconds` (the frame call does this with the frame's time).
    void Advance(double seconds);

    const std::string& State() const;
    double StateTime() const { return time_; }

    Event<const std::string&> EventFired;     // the event's name
    Event<const std::string&> StateFinished;  // the state's name

private:
    void Apply();
    void FireEvents(double from, double to, bool includeStart);
    const AnimatorState* Current() const;

    AnimatorController controller_;
    int state_ = -1;
    double time_ = 0;
    bool finished_ = false;
    std::vector<std::string> triggers_;
    Vec3 restPosition_;
    float restRotation_ = 0;
    Vec3 restScale_{1, 1, 1};
    bool movesPosition_ = false, movesRotation_ = false, movesScale_ = false;
    Renderer* renderer_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
};

}  // namespace sq
