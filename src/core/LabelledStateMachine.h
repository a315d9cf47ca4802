#pragma once
// A small state machine keyed by an enumeration label. Every state is
// registered once, at its owner's creation, with optional start, update and
// stop callbacks. A change always runs the old state's stop and the new
// state's start, even when the label does not change.
#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace sq {

template <class L>
class LabelledStateMachine {
public:
    using Callback = std::function<void()>;

    void AddState(L label, Callback onStart, Callback onUpdate, Callback onStop) {
        for (State& s : states_)
            if (s.label == label) {
                Log::Error("LabelledStateMachine: state " + std::to_string(static_cast<long long>(label)) +
                           " added twice; the first registration is kept");
                return;
            }
        states_.push_back({label, std::move(onStart), std::move(onUpdate), std::move(onStop)});
    }

    void ChangeState(L label) {
        // States are only added at the owner's creation, never from inside a
        // callback, so states_ does not move while one runs.
        if (current_ != kNone && states_[current_].onStop) states_[current_].onStop();
        int found = kNone;
        for (size_t i = 0; i < states_.size(); ++i)
            if (states_[i].label == label) found = static_cast<int>(i);
        if (found == kNone) {
            // A programming error (every owner registers all its labels); the
            // machine is left without a current state rather than crashing.
            Log::Error("LabelledStateMachine: no state " + std::to_string(static_cast<long long>(label)));
            current_ = kNone;
            return;
        }
        current_ = found;
        CurrentState = label;
        if (states_[current_].onStart) states_[current_].onStart();
    }

    // The owner's step: runs the current state's update.
    void Update() {
        if (current_ != kNone && states_[current_].onUpdate) states_[current_].onUpdate();
    }

    bool HasState() const { return current_ != kNone; }

    // The label last changed to (the enumeration's zero value before that).
    L CurrentState{};

private:
    struct State {
        L label;
        Callback onStart, onUpdate, onStop;
    };
    static constexpr int kNone = -1;
    std::vector<State> states_;
    int current_ = kNone;
};

}  // namespace sq
