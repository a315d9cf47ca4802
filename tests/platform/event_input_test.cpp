// Events that change their handler list while raised, and input scripts.
#include <gtest/gtest.h>

#include "core/GameActions.h"
#include "platform/Event.h"
#include "platform/Input.h"

namespace sq {
namespace {

// Drives events and input by hand and checks what handlers and queries see. The event test logs
// each handler call in order while one handler edits the list in mid-raise. The script test parses
// text, then applies it frame by frame to an input object, opening each frame first, because
// pressed and released states belong to one frame. The last test skips scripts and sends key,
// button and stick events straight in.
TEST(EventTest, SubscribingAndUnsubscribingDuringARaiseIsSafe) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Token second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);                                       // removes a later one: skipped now
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });  // waits for the next raise
    });
    // The first handler captures the token by reference, so it sees this value although it was
    // subscribed earlier.
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    // The first handler now unsubscribes a token that is already gone, which must do no harm. It
    // also adds another late handler, yet only the one from the first raise runs, so there is one
    // "late 2".
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST(InputScriptTest, ParsesEventsAndFeedsThemAtTheirFrames) {
    // The line for frame 2 stands before the one for frame 1, so events must be found by frame
    // number and not by their place in the text.
    auto script = InputScript::Parse("# a comment\n0 down right\n2 up right\n1 down Space\n3 touch-down 1 100 200\n4 touch-up 1 160 200\n", "walk.txt");
    ASSERT_TRUE(script.ok()) << script.error().Describe();
    Input input;
    std::vector<bool> right, jump;
    for (uint64_t frame = 0; frame < 5; ++frame) {
        // Without a new frame here the jump press of frame 1 would still count as pressed in
        // frames 2 to 4.
        input.BeginFrame();
        script->Apply(frame, input);
        right.push_back(input.Held(Action::Right));
        jump.push_back(input.Pressed(Action::Jump));
    }
    EXPECT_EQ(right, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(jump, (std::vector<bool>{false, true, false, false, false}));  // "Space" is bound to jump
    // No frame begins after frame 4, so the ended touch is still listed, with the start position
    // it got in frame 3.
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches()[0].position, (Vec2{160, 200}));
    EXPECT_EQ(input.Touches()[0].startPosition, (Vec2{100, 200}));
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"x down left", "not a whole number"},
        {"0 hop left", "unknown event"},
        {"0 down", "missing key"},
        {"0 touch-down 1 2", "needs ID X Y"},
        {"-1 down left", "not a whole number"},
    };
    for (const Case& c : cases) {
        auto script = InputScript::Parse(std::string("0 down left\n") + c.text, "bad.txt");
        ASSERT_FALSE(script.ok()) << c.text;
        EXPECT_EQ(script.error().file, "bad.txt");
        EXPECT_EQ(script.error().place, "line 2") << c.text;
        EXPECT_NE(script.error().reason.find(c.fragment), std::string::npos) << c.text << ": " << script.error().reason;
    }
}

TEST(InputTest, KeysControllerAndLogicalActionsHoldTheSameAction) {
    Input input;
    input.KeyEvent("Left", true);
    input.ButtonEvent("dpleft", true);
    EXPECT_TRUE(input.Held(Action::Left));
    input.KeyEvent("Left", false);
    EXPECT_TRUE(input.Held(Action::Left));  // the d-pad still holds it
    input.ButtonEvent("dpleft", false);
    EXPECT_FALSE(input.Held(Action::Left));
    EXPECT_TRUE(input.Released(Action::Left));
    // Binding replaces the default keys, so Space no longer jumps. The lower-case "j" below still
    // matches "J".
    input.Bind(Action::Jump, {"J"});
    input.KeyEvent("Space", true);
    EXPECT_FALSE(input.Held(Action::Jump));
    input.KeyEvent("j", true);
    EXPECT_TRUE(input.Held(Action::Jump));
    input.StickEvent({0.1f, 0.1f});
    EXPECT_EQ(input.Stick(), (Vec2{0, 0}));  // inside the dead zone
    input.StickEvent({1, 0});
    EXPECT_NEAR(input.Stick().x, 1, 1e-6);
}

}  // namespace
}  // namespace sq
