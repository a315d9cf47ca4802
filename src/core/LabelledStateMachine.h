#pragma once
// A small state machine keyed by an enumeration label. Every state is
// registered once, at its owner's creation, with optional start, update and
// stop callbacks. A change always runs the old state's stop and the new
// state's start, even when the label does not change.
//
// A change asked for while a callback runs (a state's update that starts a
// dash, a start that finds the move already over) waits until that callback
// has returned, so one state never runs inside another; the last such
// request wins. CurrentState names the state asked for at once, so the rest
// of the callback already reads where the machine is going.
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
        if (running_ > 0) {
            pending_ = true;
            pendingLabel_ = label;
            if (Find(label) != kNone) CurrentState = label;
            return;
        }
        Enter(label);
        RunPending();
    }

    // The owner's step: runs the current state's update.
    void Update() {
        if (current_ != kNone) Run(states_[static_cast<size_t>(current_)].onUpdate);
        RunPending();
    }

    bool HasState() const { return current_ != kNone; }
    // Whether the current state has an update to run.
    bool Updates() const { return current_ != kNone && states_[static_cast<size_t>(current_)].onUpdate; }

    // Called on entering any state, before its start: an owner that sleeps
    // through a state without an update wakes here.
    Callback onEnter;

    // The label last changed to (the enumeration's zero value before that).
    L CurrentState{};

private:
    struct State {
        L label;
        Callback onStart, onUpdate, onStop;
    };

    void Run(const Callback& callback) {
        if (!callback) return;
        ++running_;
        callback();
        --running_;
    }

    void Enter(L label) {
        // States are only added at the owner's creation, never from inside a
        // callback, so states_ does not move while one runs.
        if (current_ != kNone) Run(states_[static_cast<size_t>(current_)].onStop);
        const int found = Find(label);
        if (found == kNone) {
            // A programming error (every owner registers all its labels); the
            // machine is left without a current state rather than crashing.
            Log::Error("LabelledStateMachine: no state " + std::to_string(static_cast<long long>(label)));
            current_ = kNone;
            return;
        }
        current_ = found;
        CurrentState = label;
        if (onEnter) onEnter();
        Run(states_[static_cast<size_t>(current_)].onStart);
    }

    int Find(L label) const {
        for (size_t i = 0; i < states_.size(); ++i)
            if (states_[i].label == label) return static_cast<int>(i);
        return kNone;
    }

    // Changes asked for by the callbacks just run, in turn (a start may ask
    // for the next one); outside any callback only.
    void RunPending() {
        if (running_ > 0) return;
        while (pending_) {
            pending_ = false;
            Enter(pendingLabel_);
        }
    }

    static constexpr int kNone = -1;
    std::vector<State> states_;
    int current_ = kNone;
    int running_ = 0;  // callbacks under way
    bool pending_ = false;
    L pendingLabel_{};
};

}  // namespace sq
