#include "platform/Sequence.h"

#include <algorithm>
#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace sq {

void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence stopped by an unknown exception");
    }
}

// Coroutine frames come from a small free list per size class, so a game
// that starts a sequence on every dash or landing stops allocating once it
// has warmed up. Sanitizer builds use the plain heap so that a frame used
// after it ended is still caught.
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = true;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};

FreeFrame*& FreeList(std::size_t sizeClass) {
    static FreeFrame* lists[kPooledClasses] = {};
    return lists[sizeClass];
}

std::size_t SizeClass(std::size_t size) { return (size + kFrameGranule - 1) / kFrameGranule - 1; }
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (!kPoolFrames || sizeClass >= kPooledClasses) return ::operator new(size);
    if (FreeFrame* frame = FreeList(sizeClass)) {
        FreeList(sizeClass) = frame->next;
        return frame;
    }
    return ::operator new((sizeClass + 1) * kFrameGranule);
}

void Sequence::promise_type::operator delete(void* pointer, std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (!kPoolFrames || sizeClass >= kPooledClasses) {
        ::operator delete(pointer);
        return;
    }
    auto* frame = static_cast<FreeFrame*>(pointer);
    frame->next = FreeList(sizeClass);
    FreeList(sizeClass) = frame;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void Sequence::await_suspend(Handle awaiting) noexcept {
    // The child becomes part of the awaiting chain; the scheduler owns it now.
    Handle child = Release();
    awaiting.promise().child = child;
    awaiting.promise().waitKind = WaitKind::None;
    child.promise().parent = awaiting;
    child.resume();  // runs synchronously up to its first wait, like any start
    // If it finished at once, the scheduler resumes the parent on its next pass;
    // a child that ends without waiting costs the parent one frame at most.
}

void WaitOnSteps(Sequence::Handle awaiting, FrameStep step, bool tween) {
    Sequence::promise_type& p = awaiting.promise();
    p.waitKind = WaitKind::Steps;
    p.step = step;
    if (!tween) return;
    Sequence::Handle root = awaiting;
    while (root.promise().parent) root = root.promise().parent;
    root.promise().tweened = true;
}

Sequences::~Sequences() { Clear(); }

Sequence::Handle Sequences::Innermost(Sequence::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

bool Sequences::ResumeChain(Sequence::Handle root) {
    Sequence::Handle h = Innermost(root);
    h.resume();
    // Finished children hand control back to their parents at once.
    while (h.done() && h.promise().parent) {
        Sequence::Handle parent = h.promise().parent;
        parent.promise().child = {};
        h.destroy();
        h = parent;
        h.resume();
        if (!h.done()) {
            // The parent may have started awaiting another child that finished immediately.
            Sequence::Handle inner = Innermost(h);
            if (inner != h && inner.done()) {
                h = inner;
                continue;
            }
        }
    }
    return root.done();
}

void Sequences::Destroy(Running& r) {
    if (!r.root) return;
    // Innermost first, then up the chain to the root.
    for (Sequence::Handle h = Innermost(r.root); h;) {
        Sequence::Handle up = h == r.root ? Sequence::Handle{} : h.promise().parent;
        h.destroy();
        h = up;
    }
    r.root = {};
}

SequenceHandle Sequences::Start(Component& owner, Sequence sequence, std::string_view kind) {
    if (!kind.empty()) StopKind(owner, kind);
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    // A sequence whose first steps start another one that does the same runs
    // them all on one stack; past this depth it is a loop, not a design.
    if (startDepth_ >= kMaxStartDepth) {
        handle.destroy();
        Log::Error("a sequence kept starting sequences before its first wait (" + std::string(kind) +
                   "); the innermost was dropped");
        return {};
    }
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(startDepth_);
    uint64_t id = nextId_++;
    running_.push_back({id, &owner, owner.Life(), std::string(kind), handle, false, frame_});
    // Synchronous up to the first wait.
    bool finished = ResumeChain(handle);
    auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.id == id; });
    if (it != running_.end() && (finished || it->stopped)) {
        if (advancing_ == 0) {
            Destroy(*it);
            running_.erase(it);
        } else {
            it->stopped = true;
        }
        return {id};
    }
    return {id};
}

void Sequences::Stop(SequenceHandle handle) {
    for (auto& r : running_)
        if (r.id == handle.id) r.stopped = true;
}

void Sequences::StopAll(const Component& owner) {
    for (auto& r : running_)
        if (r.owner == &owner) r.stopped = true;
}

void Sequences::StopKind(const Component& owner, std::string_view kind) {
    for (auto& r : running_)
        if (r.owner == &owner && r.kind == kind) r.stopped = true;
}

void Sequences::KillTweens() {
    for (auto& r : running_)
        if (r.root && r.root.promise().tweened) r.stopped = true;
}

void Sequences::KillTweens(const Component& owner) {
    for (auto& r : running_)
        if (r.owner == &owner && r.root && r.root.promise().tweened) r.stopped = true;
}

bool Sequences::IsRunning(SequenceHandle handle) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Running& r) {
        return r.id == handle.id && !r.stopped && r.root && !r.root.done();
    });
}

bool Sequences::IsRunning(const Component& owner, std::string_view kind) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Running& r) {
        return r.owner == &owner && r.kind == kind && !r.stopped && r.root && !r.root.done();
    });
}

size_t Sequences::Count() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](const Running& r) {
        return !r.stopped && r.root && !r.root.done();
    }));
}

void Sequences::Advance(double deltaTime, double unscaledDeltaTime) {
    ++advancing_;
    // Index loop: sequences started during this pass wait for the next frame.
    const size_t count = running_.size();
    for (size_t i = 0; i < count && i < running_.size(); ++i) {
        Running& r = running_[i];
        if (r.stopped || !r.root || r.root.done()) continue;
        if (r.startedFrame == frame_) continue;
        if (r.ownerLife.expired() || !*r.ownerLife.lock()) {
            r.stopped = true;
            continue;
        }
        Sequence::promise_type& p = Innermost(r.root).promise();
        bool ready = false;
        switch (p.waitKind) {
            case WaitKind::None:
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Seconds:
                p.waitLeft -= deltaTime;
                ready = p.waitLeft <= 0;
                break;
            case WaitKind::RealSeconds:
                p.waitLeft -= unscaledDeltaTime;
                ready = p.waitLeft <= 0;
                break;
            case WaitKind::Until: ready = !p.until || p.until(); break;
            case WaitKind::Steps: ready = !p.step.advance || p.step.advance(p.step.state, deltaTime, unscaledDeltaTime); break;
        }
        if (!ready) continue;
        // A step may have stopped its own sequence (a tween whose value
        // callback kills the tweens); it must not run on.
        if (running_[i].stopped) continue;
        Sequence::promise_type& waited = Innermost(running_[i].root).promise();
        waited.waitKind = WaitKind::None;
        waited.until = nullptr;
        waited.step = {};
        bool finished = ResumeChain(running_[i].root);
        if (finished) running_[i].stopped = true;
    }
    --advancing_;
    if (advancing_ == 0) {
        for (auto& r : running_)
            if (r.stopped || !r.root || r.root.done()) Destroy(r);
        std::erase_if(running_, [](const Running& r) { return !r.root; });
    }
}

void Sequences::Clear() {
    for (auto& r : running_) Destroy(r);
    running_.clear();
}

SequenceHandle StartSequence(Component& owner, Sequence sequence, std::string_view kind) {
    return owner.GetEngine().GetSequences().Start(owner, std::move(sequence), kind);
}

void StopSequences(const Component& owner) { owner.GetEngine().GetSequences().StopAll(owner); }

void StopSequence(const Component& owner, std::string_view kind) {
    owner.GetEngine().GetSequences().StopKind(owner, kind);
}

void KillTweens(const Component& owner) { owner.GetEngine().GetSequences().KillTweens(owner); }

}  // namespace sq
