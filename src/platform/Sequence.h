#pragma once
// Timed sequences: coroutines that read top to bottom, the way a designer
// describes them:
//
//   Sequence Door::OpenSlowly() {
//       PlaySound();
//       co_await Wait(0.5f);      // scaled game seconds
//       SetOpen(true);
//       co_await NextFrame();
//       co_await WaitReal(1.0f);  // unscaled seconds (paused game)
//       co_await Close();         // another sequence, run to its end
//   }
//   StartSequence(*this, OpenSlowly(), "open");  // one "open" at a time
//
// A started sequence runs synchronously up to its first wait. The scheduler
// resumes sequences once per frame, after every OnFrame. A sequence stops
// when stopped by handle, when its owner component is destroyed, or when a
// sequence of the same kind is started by the same owner.
// Coroutines capture `this`: they must only touch their owner (and objects
// reached through Weak refs) — the owner outlives the sequence by design.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sq {

class Component;

enum class WaitKind { None, Seconds, RealSeconds, Frame, Until, Steps };

// A wait that does something every frame until it says it is done (a tween).
// `state` lives in the awaiting coroutine's frame, so it stays valid for as
// long as the wait does.
struct FrameStep {
    // Called once per frame with the frame's scaled and unscaled seconds;
    // returns true when the wait is over.
    bool (*advance)(void* state, double deltaTime, double unscaledDeltaTime) = nullptr;
    void* state = nullptr;
};

class Sequence {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitLeft = 0;
        std::function<bool()> until;
        FrameStep step;
        // On a root: some part of this sequence has run a tween, so killing
        // the tweens stops it.
        bool tweened = false;
        std::coroutine_handle<promise_type> child;   // a sequence being awaited
        std::coroutine_handle<promise_type> parent;  // who awaits this one

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames are recycled (see Sequence.cpp): no heap use in steady state.
        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    Handle Release() { Handle h = handle_; handle_ = {}; return h; }

    // Awaiting a sequence runs it to its end inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume() noexcept {}

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        h.promise().waitKind = kind;
        h.promise().waitLeft = amount;
        h.promise().until = std::move(until);
    }
    void await_resume() noexcept {}
};

inline WaitAwaiter Wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitReal(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
// For awaiters that step every frame: makes `awaiting` wait on `step`;
// `tween` marks the whole sequence as a tween (see Sequences::KillTweens).
void WaitOnSteps(Sequence::Handle awaiting, FrameStep step, bool tween);

struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Sequences {
public:
    Sequences() = default;
    ~Sequences();
    Sequences(const Sequences&) = delete;
    Sequences& operator=(const Sequences&) = delete;

    // `kind` empty: any number may run. Otherwise a running sequence of the
    // same owner and kind is stopped first.
    SequenceHandle Start(Component& owner, Sequence sequence, std::string_view kind = {});
    void Stop(SequenceHandle handle);
    void StopAll(const Component& owner);
    void StopKind(const Component& owner, std::string_view kind);
    // Stops every sequence that has run a tween step (of one owner, or of
    // all), where it stands: values keep what the last frame gave them.
    // Timers and waits that never tweened are left running.
    void KillTweens();
    void KillTweens(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    bool IsRunning(const Component& owner, std::string_view kind) const;
    size_t Count() const;

    // At the start of every frame.
    void BeginFrame(uint64_t frame) { frame_ = frame; }
    // Once per frame: resumes every sequence whose wait is over.
    void Advance(double deltaTime, double unscaledDeltaTime);
    void Clear();

private:
    struct Running {
        uint64_t id;
        const Component* owner;
        std::weak_ptr<bool> ownerLife;
        std::string kind;
        Sequence::Handle root;
        bool stopped = false;
        // Started during this frame's updates: its first wait counts from the
        // next frame, so Wait(0.5) started at time t resumes at t + 0.5.
        uint64_t startedFrame = 0;
    };
    static Sequence::Handle Innermost(Sequence::Handle h);
    // Resumes the innermost coroutine; returns true when the root finished.
    static bool ResumeChain(Sequence::Handle root);
    void Destroy(Running& r);

    std::vector<Running> running_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = UINT64_MAX;  // no frame has begun yet
    int advancing_ = 0;
    int startDepth_ = 0;
    static constexpr int kMaxStartDepth = 64;
};

// Shorthand for components.
SequenceHandle StartSequence(Component& owner, Sequence sequence, std::string_view kind = {});
void StopSequences(const Component& owner);
void StopSequence(const Component& owner, std::string_view kind);
void KillTweens(const Component& owner);

}  // namespace sq
