#pragma once
// One per-frame input state for the whole game. Devices (keyboard, mouse,
// touch, game controllers) and scripted input all feed it; gameplay reads
// actions, the stick and touches, never devices.
//
// Screen coordinates are pixels of the output, origin top-left, y down.
// The mouse acts as one finger (touch id 0) while its left button is held.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Result.h"

namespace sq {

// An input action by its number. The game names its actions with an
// enumeration of its own and gives each its name and default bindings in
// the Project; any enumeration converts.
class ActionId {
public:
    constexpr ActionId() = default;
    template <class E>
        requires std::is_enum_v<E>
    constexpr ActionId(E action) : value_(static_cast<int>(action)) {}
    constexpr explicit ActionId(int value) : value_(value) {}
    constexpr int Value() const { return value_; }
    bool operator==(const ActionId&) const = default;

private:
    int value_ = 0;
};
// Room for the game's actions; the project defines at most this many.
constexpr int kMaxActions = 32;
// The actions the project defines, numbered 0..ActionCount()-1.
int ActionCount();
std::string_view ActionName(ActionId action);  // "?" for a number the project does not define
bool ActionFromName(std::string_view name, ActionId& out);

enum class TouchPhase { Began, Moved, Stationary, Ended };
enum class InputDevice { None, Touch, Keyboard, Controller };

// One change of the input within a frame: an action going down or up, or a
// finger going down, moving or up.
struct InputChange {
    enum class Kind { Down, Up, TouchDown, TouchMove, TouchUp } kind = Kind::Down;
    ActionId action;               // Down, Up
    int touchId = 0;               // touches
    Vec2 position;                 // touches, screen pixels
};

struct Touch {
    int id = 0;
    Vec2 position;       // screen pixels
    Vec2 startPosition;  // where it went down
    Vec2 delta;          // since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    Input();

    // ---- reading (gameplay) ----
    bool Held(ActionId a) const { return held_[Index(a)]; }
    bool Pressed(ActionId a) const { return pressed_[Index(a)]; }    // went down this frame
    bool Released(ActionId a) const { return released_[Index(a)]; }  // went up this frame
    // Controller stick (or d-pad) in -1..1, y up, dead zone applied.
    Vec2 Stick() const { return stick_; }
    // Active touches this frame; an ended touch is listed once, in phase Ended.
    const std::vector<Touch>& Touches() const { return touches_; }
    InputDevice LastDevice() const { return lastDevice_; }
    bool ControllerConnected() const { return controllers_ > 0; }
    bool KeyHeld(std::string_view keyName) const;  // raw key by name, e.g. "F1"
    bool KeyPressed(std::string_view keyName) const;  // went down this frame
    bool ButtonHeld(std::string_view buttonName) const;  // raw controller button, e.g. "a"
    // This frame's changes in the order they came. Pressed and Released
    // alone cannot tell a key let go and pressed again within a frame from
    // one pressed and let go; a recording written from these replays the same.
    const std::vector<InputChange>& Changes() const { return changes_; }

    // ---- the input gate: closed while a screen transition runs and while a
    // modal panel is open. Menus and the player's controls ignore presses
    // while it is closed; a finger or key that is lifted is always heard, so
    // nothing stays held across a transition. Open at start. A transition
    // sets its part; modal panels hold it shut in turn (each CloseGate is
    // undone by one OpenGate), so neither opens it under the other. ----
    bool GateOpen() const { return gateOpen_ && gateClosers_ == 0; }
    void SetGateOpen(bool open) { gateOpen_ = open; }
    void CloseGate() { ++gateClosers_; }
    void OpenGate() { if (gateClosers_ > 0) --gateClosers_; }

    // ---- bindings: key names as SDL spells them ("Left", "A", "Space"),
    // controller buttons as "a", "b", "x", "y", "dpleft", "start" ... ----
    void Bind(ActionId a, std::vector<std::string> keyNames);
    void BindButtons(ActionId a, std::vector<std::string> buttonNames);
    const std::vector<std::string>& Bindings(ActionId a) const { return keys_[Index(a)]; }
    const std::vector<std::string>& ButtonBindings(ActionId a) const { return buttons_[Index(a)]; }
    void ResetBindings();  // the project's default keys and buttons

    // ---- feeding (devices, scripts, tests) ----
    // Starts a new frame: clears pressed/released, ages touches.
    void BeginFrame();
    // Logical action, bypassing bindings (scripts, tests).
    void SetAction(ActionId a, bool down, InputDevice from = InputDevice::Keyboard);
    void KeyEvent(std::string_view keyName, bool down);
    void ButtonEvent(std::string_view buttonName, bool down);
    void StickEvent(Vec2 value);  // raw, before the dead zone
    void TouchEvent(int id, TouchPhase phase, Vec2 position);
    void ControllerAdded() { ++controllers_; }
    void ControllerRemoved() { if (controllers_ > 0) --controllers_; }
    void ReleaseAll();

    static constexpr float kStickDeadZone = 0.2f;

private:
    static size_t Index(ActionId a) { return static_cast<size_t>(a.Value()); }
    void RefreshAction(ActionId a, InputDevice from);
    void Changed(InputChange::Kind kind, ActionId action, int touchId = 0, Vec2 position = {});

    std::array<bool, kMaxActions> held_{};
    std::array<bool, kMaxActions> pressed_{};
    std::array<bool, kMaxActions> released_{};
    // Why each action is held: logical, keys, buttons (any one holds it).
    std::array<bool, kMaxActions> logical_{};
    std::array<int, kMaxActions> keyCount_{};
    std::array<int, kMaxActions> buttonCount_{};
    std::array<std::vector<std::string>, kMaxActions> keys_;
    std::array<std::vector<std::string>, kMaxActions> buttons_;
    std::vector<std::string> heldKeys_;
    std::vector<std::string> pressedKeys_;  // this frame's
    std::vector<std::string> heldButtons_;
    std::vector<Touch> touches_;
    std::vector<InputChange> changes_;
    Vec2 stick_;
    Vec2 stickRaw_;
    int controllers_ = 0;
    int gateClosers_ = 0;
    InputDevice lastDevice_ = InputDevice::None;
    bool gateOpen_ = true;
};

// A text script of input by frame (0 = the first frame run), one event a line:
//   FRAME down|up KEY            an action by its project name ("jump") or a key name as the
//                                keyboard reports it ("Space", "Left Shift")
//   FRAME touch-down|touch-move|touch-up ID X Y    screen pixels
//   # comment
class InputScript {
public:
    struct Event {
        uint64_t frame = 0;
        enum class Kind { Down, Up, TouchDown, TouchMove, TouchUp } kind = Kind::Down;
        std::string key;
        int touchId = 0;
        Vec2 position;
    };
    static Result<InputScript> Parse(std::string_view text, std::string_view fileName);
    // A regular file of at most kMaxBytes.
    static Result<InputScript> Load(const std::string& path);
    static constexpr size_t kMaxBytes = 16u << 20;
    // Feeds the events of `frame` into `input` (call after BeginFrame).
    void Apply(uint64_t frame, Input& input);
    const std::vector<Event>& Events() const { return events_; }
    uint64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    static std::string Format(const Event& e);
    // The script line of a change recorded at `frame`.
    static std::string Format(uint64_t frame, const InputChange& change);

private:
    std::vector<Event> events_;  // sorted by frame, stable
    size_t next_ = 0;
};

// Applies one script event to the input.
void ApplyScriptEvent(const InputScript::Event& e, Input& input);

}  // namespace sq
