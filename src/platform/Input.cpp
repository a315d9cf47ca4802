/*
 * Merges key, button, stick, touch and scripted input into one state per frame, and reads and
 * writes the text form that replays it. RefreshAction folds the three reasons an action can be
 * held into held_, and only a change of that result reaches pressed_, released_ and changes_.
 * BeginFrame has to come before a frame's events, since it wipes what the last frame recorded.
 * InputScript::Parse sorts events by frame, Apply walks them with a cursor that only moves
 * forward, and ApplyScriptEvent hands each to SetAction, KeyEvent or TouchEvent.
 */
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Project.h"
#include "platform/Storage.h"

namespace sq {
namespace {
bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

constexpr const char* kKeyHelp = "left, right, up, down, jump, dash, reset, pause, or a key name such as Space";

// A logical action or a key the keyboard can report ("Space", "Left Shift", "F1").
bool KnownKey(const std::string& name) {
    ActionId action;
    return ActionFromName(name, action) || SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}

// Key names compare without case: SDL says "Left", scripts may say "left".
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

// Capped because the per-action arrays hold kMaxActions entries, and the loops over actions rely
// on this bound.
int ActionCount() { return static_cast<int>(std::min<size_t>(Project::Get().actions.size(), kMaxActions)); }

std::string_view ActionName(ActionId action) {
    const int i = action.Value();
    return i >= 0 && i < ActionCount() ? std::string_view(Project::Get().actions[static_cast<size_t>(i)].name)
                                       : std::string_view("?");
}

bool ActionFromName(std::string_view name, ActionId& out) {
    for (int i = 0; i < ActionCount(); ++i)
        if (Project::Get().actions[static_cast<size_t>(i)].name == name) {
            out = ActionId(i);
            return true;
        }
    return false;
}

// Bindings are copied from the project at this moment, so an Input made before the actions are
// defined has none until ResetBindings or Bind is called.
Input::Input() { ResetBindings(); }

void Input::ResetBindings() {
    for (auto& keys : keys_) keys.clear();
    for (auto& buttons : buttons_) buttons.clear();
    for (int i = 0; i < ActionCount(); ++i) {
        const ActionDefinition& action = Project::Get().actions[static_cast<size_t>(i)];
        keys_[static_cast<size_t>(i)] = action.keys;
        buttons_[static_cast<size_t>(i)] = action.buttons;
    }
}

void Input::Bind(ActionId a, std::vector<std::string> keyNames) { keys_[Index(a)] = std::move(keyNames); }
void Input::BindButtons(ActionId a, std::vector<std::string> buttonNames) { buttons_[Index(a)] = std::move(buttonNames); }

void Input::BeginFrame() {
    changes_.clear();
    pressedKeys_.clear();
    pressed_.fill(false);
    released_.fill(false);
    // Ended touches are dropped only now, so the frame in which they ended still lists them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
}

// Call after any change to logical_, keyCount_ or buttonCount_. With two keys bound to one action,
// pressing both brings the count to 2; letting one go leaves 1, so the action stays held and no Up
// is recorded. An action that goes down and up between two BeginFrame calls ends with both
// pressed_ and released_ set.
void Input::RefreshAction(ActionId a, InputDevice from) {
    size_t i = Index(a);
    bool now = logical_[i] || keyCount_[i] > 0 || buttonCount_[i] > 0;
    if (now && !held_[i]) {
        pressed_[i] = true;
        Changed(InputChange::Kind::Down, a);
    }
    if (!now && held_[i]) {
        released_[i] = true;
        Changed(InputChange::Kind::Up, a);
    }
    held_[i] = now;
    if (now) lastDevice_ = from;
}

void Input::Changed(InputChange::Kind kind, ActionId action, int touchId, Vec2 position) {
    changes_.push_back({kind, action, touchId, position});
}

// Touches only the logical reason: setting it to false leaves the action held while a bound key or
// button is still down.
void Input::SetAction(ActionId a, bool down, InputDevice from) {
    logical_[Index(a)] = down;
    RefreshAction(a, from);
}

bool Input::KeyHeld(std::string_view keyName) const {
    return std::any_of(heldKeys_.begin(), heldKeys_.end(), [&](const std::string& k) { return SameKey(k, keyName); });
}

bool Input::KeyPressed(std::string_view keyName) const {
    return std::any_of(pressedKeys_.begin(), pressedKeys_.end(), [&](const std::string& k) { return SameKey(k, keyName); });
}

bool Input::ButtonHeld(std::string_view buttonName) const { return Contains(heldButtons_, buttonName); }

void Input::KeyEvent(std::string_view keyName, bool down) {
    bool wasHeld = KeyHeld(keyName);
    // Also keeps keyCount_ balanced: without this, a key repeating three times would add 3 and its
    // single release take away 1, leaving the action held.
    if (down == wasHeld) return;  // key repeat
    if (down) {
        heldKeys_.emplace_back(keyName);
        // A handful of keys a frame at most: the buffer keeps its room.
        if (!KeyPressed(keyName)) pressedKeys_.emplace_back(keyName);
    } else
        std::erase_if(heldKeys_, [&](const std::string& k) { return SameKey(k, keyName); });
    for (int i = 0; i < ActionCount(); ++i) {
        // A key listed twice for one action still counts once, on the way down and on the way up
        // alike.
        bool bound = std::any_of(keys_[i].begin(), keys_[i].end(), [&](const std::string& k) { return SameKey(k, keyName); });
        if (!bound) continue;
        keyCount_[i] += down ? 1 : -1;
        // A key bound while it is already held sends an up with no counted down. Left at -1, the
        // count would only come back to 0 on the next press, and the action would not go down.
        if (keyCount_[i] < 0) keyCount_[i] = 0;
        RefreshAction(ActionId(i), InputDevice::Keyboard);
    }
    if (down) lastDevice_ = InputDevice::Keyboard;
}

void Input::ButtonEvent(std::string_view buttonName, bool down) {
    bool wasHeld = Contains(heldButtons_, buttonName);
    if (down == wasHeld) return;
    if (down)
        heldButtons_.emplace_back(buttonName);
    else
        std::erase(heldButtons_, std::string(buttonName));
    for (int i = 0; i < ActionCount(); ++i) {
        if (!Contains(buttons_[i], buttonName)) continue;
        buttonCount_[i] += down ? 1 : -1;
        if (buttonCount_[i] < 0) buttonCount_[i] = 0;
        RefreshAction(ActionId(i), InputDevice::Controller);
    }
    if (down) lastDevice_ = InputDevice::Controller;
}

void Input::StickEvent(Vec2 value) {
    stickRaw_ = value;
    float length = value.Length();
    // Returns before lastDevice_ is set, so a resting stick that drifts a little does not take
    // over as the current device.
    if (length < kStickDeadZone) {
        stick_ = {};
        return;
    }
    // Rescale so the edge of the dead zone reads 0 and full tilt reads 1.
    float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    // Keeps the direction and replaces the length: a raw (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5,
    // so (0.5, 0). The length is at least the dead zone here, so the division is never by zero.
    stick_ = value / length * scaled;
    lastDevice_ = InputDevice::Controller;
}

void Input::TouchEvent(int id, TouchPhase phase, Vec2 position) {
    // Ended entries are passed over because an id can come back within the same frame, while its
    // old touch is still listed.
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id && t.phase != TouchPhase::Ended; });
    lastDevice_ = InputDevice::Touch;
    if (phase == TouchPhase::Began) {
        if (it != touches_.end()) {
            it->phase = TouchPhase::Ended;  // a lost up: end it, then start anew
        }
        touches_.push_back({id, position, position, {}, TouchPhase::Began});
        Changed(InputChange::Kind::TouchDown, ActionId(), id, position);
        return;
    }
    if (it == touches_.end()) return;  // move/up of an unknown finger
    Changed(phase == TouchPhase::Ended ? InputChange::Kind::TouchUp : InputChange::Kind::TouchMove, ActionId(), id,
            position);
    // Adds up over the frame and must be taken before position is overwritten: moves from x = 10
    // to 14 and then 20 give 4 + 6 = 10.
    it->delta += position - it->position;
    it->position = position;
    // A finger that went down this frame stays Began even if it moves as well, so its start is not
    // hidden from readers; an end replaces either phase.
    if (phase == TouchPhase::Ended)
        it->phase = TouchPhase::Ended;
    else if (it->phase != TouchPhase::Began)
        it->phase = TouchPhase::Moved;
}

// Clears all three reasons before RefreshAction, so each held action gets its released_ flag and
// Up entry like a normal release. Since heldKeys_ and heldButtons_ are emptied too, a late up from
// a device is ignored and the next down counts as a new press. Touches remain listed as Ended
// until BeginFrame.
void Input::ReleaseAll() {
    for (int i = 0; i < ActionCount(); ++i) {
        logical_[i] = false;
        keyCount_[i] = 0;
        buttonCount_[i] = 0;
        RefreshAction(ActionId(i), lastDevice_);
    }
    heldKeys_.clear();
    heldButtons_.clear();
    for (Touch& t : touches_) {
        if (t.phase != TouchPhase::Ended) Changed(InputChange::Kind::TouchUp, ActionId(), t.id, t.position);
        t.phase = TouchPhase::Ended;
    }
    stick_ = {};
    stickRaw_ = {};
}

// ---- scripts ----

Result<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName) {
    InputScript script;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string frameText, verb;
        if (!(in >> frameText)) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](std::string reason) {
            return Error{std::string(fileName), "line " + std::to_string(lineNumber), std::move(reason)};
        };
        Event e;
        auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), e.frame);
        // The whole word must be a number that fits: "12a", "-1" and a value beyond 64 bits are
        // all refused.
        if (ec != std::errc() || ptr != frameText.data() + frameText.size()) return fail("frame \"" + frameText + "\" is not a whole number");
        if (!(in >> verb)) return fail("missing event after the frame");
        if (verb == "down" || verb == "up") {
            e.kind = verb == "down" ? Event::Kind::Down : Event::Kind::Up;
            // Takes the rest of the line, not one word, because key names such as "Left Shift"
            // contain spaces. Trimming '\r' lets files with Windows line ends work.
            std::string rest;
            std::getline(in, rest);
            size_t a = rest.find_first_not_of(" \t\r");
            size_t b = rest.find_last_not_of(" \t\r");
            if (a == std::string::npos) return fail("missing key after \"" + verb + "\"");
            e.key = rest.substr(a, b - a + 1);
            // Refused here: a key no keyboard has could never be let go by
            // a device, and every distinct one would stay held for the run.
            if (!KnownKey(e.key)) return fail("unknown key \"" + e.key + "\" (" + kKeyHelp + ")");
        } else if (verb == "touch-down" || verb == "touch-move" || verb == "touch-up") {
            e.kind = verb == "touch-down" ? Event::Kind::TouchDown : verb == "touch-move" ? Event::Kind::TouchMove : Event::Kind::TouchUp;
            double x = 0, y = 0;
            if (!(in >> e.touchId >> x >> y)) return fail("\"" + verb + "\" needs ID X Y");
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            // Checked as floats: 1e39 is a finite double but an infinite float.
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return fail("touch position is not finite");
            std::string extra;
            if (in >> extra) return fail("unexpected \"" + extra + "\"");
        } else {
            return fail("unknown event \"" + verb + "\" (down, up, touch-down, touch-move, touch-up)");
        }
        script.events_.push_back(std::move(e));
        if (end == text.size()) break;
    }
    // Lines may come in any frame order, but Apply needs them ascending. Stable sorting keeps a
    // down and an up of the same frame in the order written.
    std::stable_sort(script.events_.begin(), script.events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

Result<InputScript> InputScript::Load(const std::string& path) {
    Result<std::string> text = ReadWholeFile(path, kMaxBytes);
    if (!text.ok()) return text.error();
    return Parse(text.value(), path);
}

void ApplyScriptEvent(const InputScript::Event& e, Input& input) {
    using Kind = InputScript::Event::Kind;
    switch (e.kind) {
        case Kind::Down:
        case Kind::Up: {
            ActionId action;
            // Action names win over key names, as in KnownKey, and are compared with case. In a
            // project with an action "left", the word "left" sets that action directly, while
            // "Left" goes to KeyEvent and acts through the bindings.
            if (ActionFromName(e.key, action))
                input.SetAction(action, e.kind == Kind::Down);
            else
                input.KeyEvent(e.key, e.kind == Kind::Down);
            break;
        }
        case Kind::TouchDown: input.TouchEvent(e.touchId, TouchPhase::Began, e.position); break;
        case Kind::TouchMove: input.TouchEvent(e.touchId, TouchPhase::Moved, e.position); break;
        case Kind::TouchUp: input.TouchEvent(e.touchId, TouchPhase::Ended, e.position); break;
    }
}

// Frames must be passed in rising order, since next_ never goes back. Events of a frame that was
// passed over are dropped, not applied late: after Apply(3), a call of Apply(6) discards those of
// frames 4 and 5.
void InputScript::Apply(uint64_t frame, Input& input) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // skipped frames
    while (next_ < events_.size() && events_[next_].frame == frame) ApplyScriptEvent(events_[next_++], input);
}

std::string InputScript::Format(const Event& e) {
    using Kind = Event::Kind;
    std::string text = std::to_string(e.frame) + " ";
    char buffer[64];
    switch (e.kind) {
        case Kind::Down: return text + "down " + e.key;
        case Kind::Up: return text + "up " + e.key;
        case Kind::TouchDown: text += "touch-down "; break;
        case Kind::TouchMove: text += "touch-move "; break;
        case Kind::TouchUp: text += "touch-up "; break;
    }
    // Nine significant digits bring every float back bit for bit, so a
    // recorded session replays to the same state.
    std::snprintf(buffer, sizeof buffer, "%d %.9g %.9g", e.touchId, e.position.x, e.position.y);
    return text + buffer;
}

std::string InputScript::Format(uint64_t frame, const InputChange& change) {
    using Kind = InputChange::Kind;
    Event e;
    e.frame = frame;
    e.touchId = change.touchId;
    e.position = change.position;
    switch (change.kind) {
        case Kind::Down: e.kind = Event::Kind::Down; break;
        case Kind::Up: e.kind = Event::Kind::Up; break;
        case Kind::TouchDown: e.kind = Event::Kind::TouchDown; break;
        case Kind::TouchMove: e.kind = Event::Kind::TouchMove; break;
        case Kind::TouchUp: e.kind = Event::Kind::TouchUp; break;
    }
    // Actions are written by project name whichever device caused them, so a replay goes through
    // SetAction and does not depend on the bindings in force.
    if (change.kind == Kind::Down || change.kind == Kind::Up) e.key = ActionName(change.action);
    return Format(e);
}

}  // namespace sq
