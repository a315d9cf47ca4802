/*
 * Drives one object's transform, tint and sprite from the current state of a controller. OnCreate
 * notes the resting pose and loads the file; each OnFrame uses up the queued triggers, then
 * Advance moves `time_`, raises events and goes on into following states, and Apply writes the
 * pose for the time reached. Handlers of the two events may call Play in the middle of this, so
 * the current state is looked up again after a handler has run.
 */
#include "platform/Animator.h"

#include <cmath>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/StateDump.h"

namespace sq {
namespace {
// A state that ends and goes on into the next that ends at once (all of
// zero length) would loop within one frame; this many hops are enough.
constexpr int kMaxHopsPerFrame = 16;
}  // namespace

void Animator::OnCreate() {
    const Transform& t = GetTransform();
    restPosition_ = t.LocalPosition();
    restRotation_ = t.LocalRotation();
    restScale_ = t.LocalScale();
    renderer_ = GetComponent<Renderer>();
    sprite_ = GetComponent<SpriteRenderer>();
    // An empty name leaves the animator idle. A state of 0 or more means SetController has already
    // supplied a controller, which the file must not replace.
    if (Controller.empty() || state_ >= 0) return;
    // A name ending in ".json" is taken as a path as it stands; "door" becomes
    // animations/door.json under the assets folder.
    const std::string path = Controller.ends_with(".json") ? Controller
                                                            : GetEngine().AssetsDir() + "/animations/" + Controller + ".json";
    auto read = ReadAnimatorController(path);
    if (!read.ok()) {
        Log::Error("Animator on \"" + GetObject().Name() + "\": " + read.error().Describe());
        return;
    }
    SetController(std::move(read.value()));
}

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    // Each flag says whether any state of the controller has that track. They must be set before
    // Play below, since Play calls Apply, which uses them to decide what to put back to rest.
    movesPosition_ = movesRotation_ = movesScale_ = false;
    for (const AnimatorState& s : controller_.states) {
        movesPosition_ |= !s.clip.position.Empty();
        movesRotation_ |= !s.clip.rotation.Empty();
        movesScale_ |= !s.clip.scale.Empty();
    }
    // The old index means nothing in the new list. If the initial state is unknown, Play fails and
    // the animator stays without a state.
    state_ = -1;
    Play(controller_.initial);
}

// The pointer leads into controller_.states, so it does not outlive a SetController.
const AnimatorState* Animator::Current() const {
    return state_ >= 0 && state_ < static_cast<int>(controller_.states.size()) ? &controller_.states[state_] : nullptr;
}

const std::string& Animator::State() const {
    static const std::string kNone;
    const AnimatorState* s = Current();
    return s ? s->name : kNone;
}

bool Animator::Play(std::string_view name) {
    for (size_t i = 0; i < controller_.states.size(); ++i) {
        if (controller_.states[i].name != name) continue;
        state_ = static_cast<int>(i);
        time_ = 0;
        finished_ = false;
        // Later calls leave out the start of their range, so an event at time 0 has to be fired
        // here or it would be missed.
        FireEvents(0, 0, true);
        Apply();
        return true;
    }
    Log::Error("Animator on \"" + GetObject().Name() + "\": no state \"" + std::string(name) + "\"");
    return false;
}

void Animator::SetTrigger(std::string_view trigger) { triggers_.emplace_back(trigger); }

void Animator::OnFrame() {
    const Time& time = GetEngine().GetTime();
    // Triggers first, so a state entered this frame already moves this frame.
    if (const AnimatorState* s = Current()) {
        // Triggers are tried in the order they were set, and the first with a target wins. The
        // state's own transitions come before the controller-wide ones, so a state can send the
        // same trigger elsewhere.
        for (const std::string& trigger : triggers_) {
            auto match = [&](const std::pair<std::string, std::string>& t) { return t.first == trigger; };
            auto it = std::find_if(s->on.begin(), s->on.end(), match);
            const std::string* target = it != s->on.end() ? &it->second : nullptr;
            if (!target) {
                auto any = std::find_if(controller_.any.begin(), controller_.any.end(), match);
                if (any != controller_.any.end()) target = &any->second;
            }
            if (target) {
                Play(*target);
                // `s` is the state just left; matching the remaining triggers against it would be
                // wrong, so they are dropped.
                break;
            }
        }
    }
    triggers_.clear();
    // A negative Speed counts as 0: the clip stands still and does not run backwards.
    Advance((UnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * std::max(0.0f, Speed));
}

void Animator::Advance(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    for (int hop = 0; hop < kMaxHopsPerFrame && seconds > 0; ++hop) {
        const AnimatorState* s = Current();
        if (!s || finished_) break;
        const double length = s->clip.length;
        const double from = time_;
        if (s->clip.loop && length > 0) {
            // With length 1, time_ 0.75 and 1.5 seconds to go, `to` is 2.25. The first lap fires
            // the events after 0.75 up to 1, the second those of the whole clip, each followed by
            // those at 0; `to` is then 0.25, and the events up to there fire last.
            double to = time_ + seconds;
            seconds = 0;
            // Whole laps fire every event of the lap.
            while (to >= length) {
                FireEvents(time_, length, false);
                to -= length;
                time_ = 0;
                FireEvents(0, 0, true);
            }
            FireEvents(time_, to, false);
            time_ = to;
            break;
        }
        // A still state (nothing to play, nowhere to go) rests; it never ends.
        if (length <= 0 && s->next.empty()) break;
        // Time beyond the end is carried into the next state: at 0.9 of a 1 second clip, a step of
        // 0.25 uses 0.1 here and leaves 0.15 for the next hop.
        const double to = std::min(length, time_ + seconds);
        seconds -= to - time_;
        FireEvents(from, to, false);
        time_ = to;
        if (time_ < length) break;
        finished_ = true;
        // The end pose is written before StateFinished, so a handler sees the object where the
        // clip left it.
        Apply();
        // Copied, because a handler may call SetController, which would destroy the strings inside
        // the old state.
        const std::string name = s->name;
        const std::string next = s->next;
        StateFinished.Raise(name);
        // The callback may have played another state already.
        if (Current() == s && finished_ && !next.empty()) Play(next);
    }
    Apply();
}

// The range is open at `from` and closed at `to`, so steps 0.4 to 0.5 and 0.5 to 0.6 fire an event
// at 0.5 once. With `includeStart` the event at `from` counts as well.
void Animator::FireEvents(double from, double to, bool includeStart) {
    const AnimatorState* s = Current();
    if (!s) return;
    for (const AnimationEvent& e : s->clip.events) {
        const bool at = includeStart ? e.time <= to && e.time >= from : e.time > from && e.time <= to;
        if (!at) continue;
        EventFired.Raise(e.name);
        if (Current() != s) return;  // a handler changed the state
    }
}

void Animator::Apply() {
    const AnimatorState* s = Current();
    if (!s) return;
    const AnimationClip& c = s->clip;
    const float t = static_cast<float>(time_);
    Transform& tr = GetTransform();
    // What some state moves goes back to rest in the states that leave it
    // alone; what no state moves is the game's to move.
    if (!c.position.Empty()) tr.SetLocalPosition(restPosition_ + Vec3(c.position.Sample(t)));
    else if (movesPosition_) tr.SetLocalPosition(restPosition_);
    if (!c.rotation.Empty()) tr.SetLocalRotation(restRotation_ + c.rotation.Sample(t));
    else if (movesRotation_) tr.SetLocalRotation(restRotation_);
    if (!c.scale.Empty()) {
        // Scale multiplies the resting scale per axis and leaves z: a key of (1.5, 1) on a rest of
        // (2, 2) gives (3, 2).
        const Vec2 k = c.scale.Sample(t);
        tr.SetLocalScale({restScale_.x * k.x, restScale_.y * k.y, restScale_.z});
    } else if (movesScale_) {
        tr.SetLocalScale(restScale_);
    }
    // Colour and sprite have no resting value: a state without these tracks keeps what the last
    // one showed.
    if (!c.color.Empty() && renderer_) renderer_->color = c.color.Sample(t);
    if (!c.frame.Empty() && sprite_ && !c.frames.empty()) {
        // Rounded down and held within the list: with four frames, 2.9 shows index 2, 7 the last
        // and -1 the first.
        const int i = static_cast<int>(std::floor(c.frame.Sample(t, true)));
        sprite_->texture = c.frames[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(c.frames.size()) - 1))];
    }
}

void Animator::DumpState(StateDump& root) const {
    StateDump entry = root.Append("animators");
    entry.Set("object", GetObject().Name());
    entry.Set("state", State());
    entry.Set("time", time_);
}

static const auto kAnimatorType = ComponentType<Animator>("Animator")
                                      .Field("Controller", &Animator::Controller)
                                      .Field("Speed", &Animator::Speed)
                                      .Field("UnscaledTime", &Animator::UnscaledTime);

}  // namespace sq
