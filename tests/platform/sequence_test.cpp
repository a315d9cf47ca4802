// Timed sequences: waits in scaled, real and frame time; stopping by handle,
// by owner destruction and by starting another of the same kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "AllocationCounter.h"


namespace sq {
namespace {

// Runs coroutine sequences on an engine stepped by hand at 1/60 s a frame, and judges them by what
// they leave behind. The sequences add strings to their component's log between waits, so the
// order and frame of each resume can be read from it. StartSequence ties a sequence to a
// component, and engine.Step then moves it past its waits. Later tests replace the log with a
// start counter and with a heap allocation counter, to bound runaway restarts and the cost of
// steady use.
class Owner : public Component {
public:
    std::vector<std::string> log;
    // The name is taken by value because the coroutine goes on using it after its waits. A
    // reference would outlive the temporary string made from "a" at the call.
    Sequence Steps(std::string name, double seconds) {
        log.push_back(name + ".start");
        co_await Wait(seconds);
        log.push_back(name + ".waited");
        co_await NextFrame();
        log.push_back(name + ".end");
    }
    Sequence Inner() {
        log.push_back("inner.start");
        co_await Wait(0.05);
        log.push_back("inner.end");
    }
    Sequence Outer() {
        log.push_back("outer.start");
        co_await Inner();
        log.push_back("outer.end");
    }
    // There is no entry before the wait, so "real" in the log proves that the wait finished.
    Sequence Real() {
        co_await WaitReal(0.1);
        log.push_back("real");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    // Must stay above owner: members are initialised in the order they are declared, and owner's
    // initialiser already uses the engine's scene.
    Engine engine{EngineOptions{}};
    Owner* owner = engine.GetScene().CreateObject("o")->AddComponent<Owner>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
};

TEST_F(SequenceTest, RunsSynchronouslyToTheFirstWaitThenWaitsScaledSeconds) {
    StartSequence(*owner, owner->Steps("a", 0.5));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"a.start"}));
    // 29 frames come to about 0.483 s, just short of the 0.5 s wait, so only the start entry may
    // be there.
    Frames(29);
    EXPECT_EQ(owner->log.size(), 1u);
    Frames(1);  // 30 frames = 0.5 s
    EXPECT_EQ(owner->log.back(), "a.waited");
    // NextFrame costs one step of its own, so the end comes on frame 31 and not together with
    // "a.waited".
    Frames(1);
    EXPECT_EQ(owner->log.back(), "a.end");
    EXPECT_EQ(engine.GetSequences().Count(), 0u);
}

TEST_F(SequenceTest, ScaledWaitsStandStillWhenTimeStopsButRealWaitsDoNot) {
    engine.GetTime().timeScale = 0;
    StartSequence(*owner, owner->Steps("a", 0.1));
    StartSequence(*owner, owner->Real());
    // Ten frames are about 0.167 s of unscaled time, enough for both 0.1 s waits if both were
    // counting.
    Frames(10);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"a.start", "real"}));
}

TEST_F(SequenceTest, StopByHandleAndByOwnerDestruction) {
    SequenceHandle h = StartSequence(*owner, owner->Steps("a", 0.1));
    engine.GetSequences().Stop(h);
    // 20 frames are about 0.33 s, over three times the wait, so a missing "a.waited" means stopped
    // and not merely late.
    Frames(20);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"a.start"}));

    StartSequence(*owner, owner->Steps("b", 0.1));
    // From the next frame on owner dangles, so the checks below go through the engine alone.
    engine.GetScene().Destroy(&owner->GetObject());
    // The owner is freed at the end of the first frame; its sequence must
    // never resume into freed memory (the sanitiser build catches that).
    Frames(10);
    EXPECT_EQ(engine.GetSequences().Count(), 0u);
}

TEST_F(SequenceTest, StartingAKindAgainStopsTheRunningOne) {
    StartSequence(*owner, owner->Steps("a", 0.1), "move");
    // Starting "b" ends "a" in the middle of its wait, which is why "a" leaves nothing but its
    // start entry. The 0.1 s waits of "b" and "c" run out on frame 6 and both end on frame 7, in
    // the order they were started.
    StartSequence(*owner, owner->Steps("b", 0.1), "move");
    StartSequence(*owner, owner->Steps("c", 0.1));  // no kind: runs beside
    Frames(10);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"a.start", "b.start", "c.start", "b.waited", "c.waited", "b.end", "c.end"}));
}

TEST_F(SequenceTest, AwaitingASequenceRunsItToItsEndFirst) {
    StartSequence(*owner, owner->Outer());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"outer.start", "inner.start"}));
    // The inner wait of 0.05 s is three frames long, so four frames cover it and the return to the
    // outer sequence.
    Frames(4);
    EXPECT_EQ(owner->log, (std::vector<std::string>{"outer.start", "inner.start", "inner.end", "outer.end"}));
}

}  // namespace
}  // namespace sq

namespace sq {
namespace {

// Each run asks for another before it reaches its own wait, so nothing in this class ends the
// chain. The limit has to come from the sequence runner.
class Restarter : public Component {
public:
    int starts = 0;
    Sequence Again() {
        ++starts;
        StartSequence(*this, Again(), "again");  // restarts itself before any wait
        co_await NextFrame();
    }
};

TEST(SequenceLoopTest, ASequenceThatRestartsItselfBeforeWaitingIsCutOffWithALogLine) {
    Engine engine{EngineOptions{}};
    auto* r = engine.GetScene().CreateObject("r")->AddComponent<Restarter>();
    // The capture has to exist before the start below, since the cut-off may be logged during that
    // very call.
    LogCapture log;
    StartSequence(*r, r->Again(), "again");
    engine.Step(1.0f / 60);
    EXPECT_LE(r->starts, 65);
    EXPECT_TRUE(log.Contains("kept starting sequences"));
}

}  // namespace
}  // namespace sq

namespace sq {
namespace {

// Blink lasts about four frames, three for 0.05 s and one for NextFrame, and a new one is started
// every fourth frame. Starts and ends therefore keep alternating for as long as the engine is
// stepped.
class Pulser : public Component {
public:
    Sequence Blink() {
        co_await Wait(0.05);
        co_await NextFrame();
    }
    void OnFrame() override {
        if (GetScene().GetEngine().GetTime().frameCount % 4 == 0) StartSequence(*this, Blink(), "blink");
    }
};

// A dash cool-down or a landing delay starts a sequence every few frames:
// once warmed up, that must not touch the heap.
TEST(SequenceAllocationTest, StartingAndEndingSequencesInSteadyStateAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every coroutine frame its own heap block";
#endif
    Engine engine{EngineOptions{}};
    engine.GetScene().CreateObject("p")->AddComponent<Pulser>();
    // The warm-up is 120 frames, or about 30 starts, which lets reusable storage grow to its
    // working size before anything is counted.
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
    test::g_allocations = 0;
    test::g_countAllocations = true;
    for (int i = 0; i < 240; ++i) engine.Step(1.0f / 60);
    // Counting is switched off before the check so that the test framework's own allocations stay
    // out of the total. The 240 counted frames hold 60 starts.
    test::g_countAllocations = false;
    EXPECT_EQ(test::g_allocations, 0);
}

}  // namespace
}  // namespace sq
