#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LabelledStateMachine.h"
#include "platform/Log.h"

namespace sq {
namespace {

enum class Door { Closed, Opening, Open };

struct Machine {
    LabelledStateMachine<Door> fsm;
    std::vector<std::string> calls;
    Machine() {
        fsm.AddState(Door::Closed, [this] { calls.push_back("closed.start"); }, nullptr,
                     [this] { calls.push_back("closed.stop"); });
        fsm.AddState(Door::Opening, [this] { calls.push_back("opening.start"); },
                     [this] { calls.push_back("opening.update"); }, [this] { calls.push_back("opening.stop"); });
        fsm.AddState(Door::Open, nullptr, nullptr, nullptr);
    }
};

TEST(LabelledStateMachine, ChangesRunStopThenStartEvenForTheCurrentLabel) {
    Machine m;
    EXPECT_EQ(m.fsm.CurrentState, Door::Closed);  // the zero value before any change
    m.fsm.Update();                               // no current state: nothing runs
    EXPECT_TRUE(m.calls.empty());

    m.fsm.ChangeState(Door::Opening);
    m.fsm.Update();
    m.fsm.ChangeState(Door::Opening);  // no same-state guard
    m.fsm.ChangeState(Door::Open);     // a state without callbacks
    m.fsm.Update();
    m.fsm.ChangeState(Door::Closed);
    EXPECT_EQ(m.calls, (std::vector<std::string>{"opening.start", "opening.update", "opening.stop", "opening.start",
                                                 "opening.stop", "closed.start"}));
    EXPECT_EQ(m.fsm.CurrentState, Door::Closed);
}

TEST(LabelledStateMachine, UnknownLabelRunsTheOldStopThenLogsAndLeavesNoState) {
    Machine m;
    m.fsm.ChangeState(Door::Opening);
    m.calls.clear();
    LogCapture log;
    m.fsm.ChangeState(static_cast<Door>(9));
    m.fsm.Update();
    EXPECT_EQ(m.calls, (std::vector<std::string>{"opening.stop"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(m.fsm.HasState());
    EXPECT_EQ(m.fsm.CurrentState, Door::Opening);  // the last label that was entered
}

// A change asked for inside a callback waits for the callback to return:
// the update finishes before the old state stops, a start that asks for the
// next state finishes before that one starts, and of two requests in one
// callback the last wins. The label is readable at once.
TEST(LabelledStateMachine, ChangesAskedForInsideACallbackWaitForItToReturn) {
    LabelledStateMachine<Door> fsm;
    std::vector<std::string> calls;
    fsm.AddState(Door::Closed, [&] { calls.push_back("closed.start"); },
                 [&] {
                     calls.push_back("closed.update.begin");
                     fsm.ChangeState(Door::Open);
                     fsm.ChangeState(Door::Opening);  // the last request wins
                     calls.push_back(fsm.CurrentState == Door::Opening ? "reads opening" : "reads another");
                     calls.push_back("closed.update.end");
                 },
                 [&] { calls.push_back("closed.stop"); });
    fsm.AddState(Door::Opening,
                 [&] {
                     calls.push_back("opening.start.begin");
                     fsm.ChangeState(Door::Open);  // already over
                     calls.push_back("opening.start.end");
                 },
                 nullptr, [&] { calls.push_back("opening.stop"); });
    fsm.AddState(Door::Open, [&] { calls.push_back("open.start"); }, nullptr, nullptr);
    fsm.ChangeState(Door::Closed);
    fsm.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"closed.start", "closed.update.begin", "reads opening", "closed.update.end",
                                               "closed.stop", "opening.start.begin", "opening.start.end", "opening.stop",
                                               "open.start"}));
    EXPECT_EQ(fsm.CurrentState, Door::Open);
}

}  // namespace
}  // namespace sq
