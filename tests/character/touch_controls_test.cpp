// The control model: on-screen stick, jump button, swipe area and dash
// button under fingers (the mouse is finger 0), and the keyboard and game
// controller feeding the same stick and buttons.
#include <vector>

#include "PlayerScenario.h"
#include "character/ChooseInputType.h"
#include "character/DashDirection.h"
#include "character/InputBindings.h"
#include "platform/Render.h"

namespace sq::testing {
namespace {

using Controls = PlayerScenario;

// Angles run counter-clockwise from the right with y up, the convention of the stick offsets.
// AtAngle(30, 60) gives about (52, 30). Touch positions given in screen pixels need the y negated,
// as the swipe test does.
Vec2 AtAngle(float degrees, float length) {
    return Vec2{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)} * length;
}

TEST_F(Controls, TheStickWalksWithinSixtyDegreesOfHorizontalOnly) {
    struct Case {
        float degrees;
        int direction;  // -1 left, 0 none, +1 right
    };
    // The cases sit on both sides of the limit: 59 degrees still walks, 70 does not, and 60 itself
    // is left open. The angle is measured from the nearer horizontal, so -110 lies 70 degrees from
    // straight left and gives nothing, while 135 lies 45 from it and walks left.
    for (Case c : {Case{0, 1}, Case{45, 1}, Case{-45, 1}, Case{59, 1}, Case{70, 0}, Case{90, 0}, Case{-110, 0},
                   Case{135, -1}, Case{180, -1}}) {
        SCOPED_TRACE(c.degrees);
        Load("flat", {1500, kFloor + 2, 0});
        Settle();
        const Vec2 at = StickScreen(AtAngle(c.degrees, 70));
        // The f passed in counts frames from this Drive, not from the level's load, so the frames
        // spent in Settle do not shift the events.
        Drive([&](int f, Input& in) {
            if (f == 0) in.TouchEvent(0, TouchPhase::Began, at);  // the mouse
            if (f == 30) in.TouchEvent(0, TouchPhase::Ended, at);
        });
        // Frames 0 to 24 run here, with the finger still down. The ten after the checks run 25 to
        // 34 and take in the lift at 30.
        Frames(25);
        EXPECT_TRUE(joystick->IsTouching);
        // The speed does not scale with the tilt: at 59 degrees the horizontal part of the stick
        // is only about half its length, yet the blob must walk at the full 450.
        EXPECT_FLOAT_EQ(physics->Velocity.x, 450.0f * static_cast<float>(c.direction));
        Frames(10);
        EXPECT_FALSE(joystick->IsTouching);
        EXPECT_EQ(joystick->inputVector, Vec3{});
    }
}

TEST_F(Controls, TheSticksKnobStopsAtItsClamp) {
    Load("flat", {1500, kFloor + 2, 0});
    Drive([&](int f, Input& in) {
        if (f == 0) in.TouchEvent(1, TouchPhase::Began, StickScreen({10, 0}));
        // An offset of (300, 300) is about 424 long, far past the clamp, and lies on the diagonal
        // so that the direction can be checked as well as the length.
        if (f == 1) in.TouchEvent(1, TouchPhase::Moved, StickScreen({300, 300}));
    });
    Frames(2);
    EXPECT_NEAR(Vec2(joystick->inputVector).Length(), joystick->maxPosClamp, 1e-3f);
    // This ties the clamp to the art: 2 * radius / 2.5 is 0.8 of the background's radius. Changing
    // one without the other fails here.
    EXPECT_FLOAT_EQ(joystick->maxPosClamp, 2 * joystick->BackgroundRadius / 2.5f);
    const Vec3 d = joystick->GetInputDirection();
    // Clamping must shorten the vector as a whole. Clamping each axis by itself would also keep x
    // equal to y here, so it is the length check above that tells the two apart.
    EXPECT_NEAR(d.x, d.y, 1e-5f);
}

// A swipe in the right half of the screen, from (900, 400) by `length` px at `degrees`.
TEST_F(Controls, ASwipeLongerThanFiftyPixelsDashesAlongItsDominantAxis) {
    struct Case {
        float length, degrees;
        bool gateOpen;
        Vec3 dash;  // zero: no dash
    };
    // At 30 degrees a 60 px swipe is about (52, 30), so x wins and it dashes right; at 80 degrees
    // it is about (10, 59), so y wins and it dashes up. The 40 px swipe is too short, and the last
    // case repeats the first with the gate closed.
    for (Case c : {Case{60, 30, true, {1, 0, 0}}, Case{40, 30, true, {}}, Case{55, 150, true, {-1, 0, 0}},
                   Case{60, 80, true, {0, 1, 0}}, Case{60, 30, false, {}}}) {
        SCOPED_TRACE(c.length);
        SCOPED_TRACE(c.degrees);
        Load("flat", {1500, kFloor + 250, 0});  // in the air, so a down swipe could dash too
        Frames(2);
        engine->GetInput().SetGateOpen(c.gateOpen);
        const Vec2 from{900, 400};
        // Screen y grows downward, so the upward part is subtracted: 60 px at 80 degrees goes from
        // (900, 400) to about (910, 341).
        const Vec2 to = from + Vec2{AtAngle(c.degrees, c.length).x, -AtAngle(c.degrees, c.length).y};
        Drive([&](int f, Input& in) {
            if (f == 0) in.TouchEvent(3, TouchPhase::Began, from);
            // The halfway move is at most 30 px, below the threshold, so the swipe only becomes
            // long enough with the full move at f = 2.
            if (f == 1) in.TouchEvent(3, TouchPhase::Moved, (from + to) * 0.5f);
            if (f == 2) in.TouchEvent(3, TouchPhase::Moved, to);
            if (f == 3) in.TouchEvent(3, TouchPhase::Ended, to);
        });
        // Frames 0 to 2 have run, so the full move is in but the finger is still down. The arrow
        // is recorded by now, and the dash itself must wait for the next step.
        Frames(3);
        EXPECT_EQ(player->CurrentMovementState(), MOVEMENTSTATE::NORMAL);
        if (c.gateOpen) {
            // This holds for the 40 px swipe too: an arrow is recorded even when the swipe is too
            // short to dash, so a set arrow alone does not mean a dash will follow.
            EXPECT_NE(controls->GetSwipeArea()->current, DashDirection::Arrow::None);
        }
        Step();
        const bool dashes = c.dash.SqrLength() > 0;
        EXPECT_EQ(player->CurrentMovementState() == MOVEMENTSTATE::DASHING, dashes);
        if (dashes) {
            // The comparison is with a pure axis vector, so the smaller component must be dropped
            // entirely: the swipe at 30 degrees dashes flat, with no upward part.
            EXPECT_EQ(player->DashVelocity.Normalized(), c.dash);
        }
        // The arrow is cleared whether or not it led to a dash; one left over could be taken for a
        // new swipe later.
        EXPECT_EQ(controls->GetSwipeArea()->current, DashDirection::Arrow::None);
        EXPECT_TRUE(controls->GetSwipeArea()->dashIconShown);
    }
}

TEST_F(Controls, AClosedGateIgnoresTheStickTheButtonsAndTheKeysButNotALift) {
    Load("flat", {1500, kFloor + 2, 0});
    Settle();
    // The stick is pressed while the gate is open and the gate closes at 5, so what follows
    // happens behind it: a jump by finger and by action at 6, the stick's lift at 8 and a walk
    // action at 10. Only the lift may have an effect. The jump and walk actions are not released
    // again, so they stay held through the last checks.
    Drive([&](int f, Input& in) {
        if (f == 0) in.TouchEvent(1, TouchPhase::Began, StickScreen({70, 0}));
        if (f == 5) engine->GetInput().SetGateOpen(false);
        if (f == 6) {
            in.TouchEvent(2, TouchPhase::Began, Screen(controls->JumpButtonUiCentre()));
            in.SetAction(Action::Jump, true);
        }
        if (f == 8) in.TouchEvent(1, TouchPhase::Ended, StickScreen({70, 0}));
        if (f == 10) in.SetAction(Action::Right, true);
    });
    Frames(5);
    EXPECT_TRUE(joystick->IsTouching);
    Frames(4);
    // Neither press counted, but the finger that lifted released the stick.
    EXPECT_FALSE(joystick->buttonJumpIsPress);
    EXPECT_FALSE(joystick->IsTouching);
    // These are frames 9 to 28, so the walk action is held for 19 of them; a single frame of it
    // getting through would not be the only chance to notice.
    Frames(20);
    EXPECT_LE(physics->Velocity.y, 0);
    EXPECT_EQ(physics->Velocity.x, 0);
}

// Nothing the player touches moves the blob while its control is taken
// away (a cut-scene, death) or while the input gate is closed (a panel, a
// transition): not a swipe, not a stick drag that began behind the gate,
// not a stick still held when the gate closes.
TEST_F(Controls, WithoutControlOrBehindAClosedGateTheControlsMoveNothing) {
    enum class Blocked { ControlRemoved, Dying, GateClosedBeforeTouch, GateClosedWhileHeld };
    enum class Gesture { Swipe, StickDrag };
    struct Case {
        const char* name;
        Blocked blocked;
        Gesture gesture;
    };
    const Case cases[] = {
        {"swipe without control", Blocked::ControlRemoved, Gesture::Swipe},
        {"swipe while dying", Blocked::Dying, Gesture::Swipe},
        {"stick without control", Blocked::ControlRemoved, Gesture::StickDrag},
        {"stick pressed behind the gate", Blocked::GateClosedBeforeTouch, Gesture::StickDrag},
        {"stick held as the gate closes", Blocked::GateClosedWhileHeld, Gesture::StickDrag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("flat", {1500, kFloor + 2, 0});
        Settle();
        const float x = Position().x;
        const Vec2 swipeFrom{900, 400}, swipeTo{990, 400};
        const Vec2 stickFrom = StickScreen({10, 0}), stickTo = StickScreen({70, 0});
        // The gate opens again before the drag goes on, so only a press that went through it may steer.
        Drive([&](int f, Input& in) {
            // The order matters: the gate closes at 0, the finger lands at 1, the gate opens at 2
            // and the drag goes on at 3. The press itself is thus the only part that falls behind
            // the gate.
            if (c.blocked == Blocked::GateClosedBeforeTouch && f == 0) engine->GetInput().SetGateOpen(false);
            if (c.blocked == Blocked::GateClosedBeforeTouch && f == 2) engine->GetInput().SetGateOpen(true);
            if (c.gesture == Gesture::Swipe) {
                if (f == 1) in.TouchEvent(3, TouchPhase::Began, swipeFrom);
                if (f == 3) in.TouchEvent(3, TouchPhase::Moved, swipeTo);
                if (f == 4) in.TouchEvent(3, TouchPhase::Ended, swipeTo);
            } else {
                if (f == 1) in.TouchEvent(1, TouchPhase::Began, stickFrom);
                if (f == 3) in.TouchEvent(1, TouchPhase::Moved, stickTo);
                if (c.blocked == Blocked::GateClosedWhileHeld && f == 4) engine->GetInput().SetGateOpen(false);
            }
        });
        // Control is taken away after the gesture is scheduled but before a frame of it is
        // stepped, so the whole gesture meets a blob without control.
        if (c.blocked == Blocked::ControlRemoved) player->RemoveControl();
        if (c.blocked == Blocked::Dying) player->Die(Color::White());
        bool dashed = false;
        float farthest = 0;
        for (int i = 0; i < 25; ++i) {
            Step();
            dashed |= player->CurrentMovementState() == MOVEMENTSTATE::DASHING;
            // Distance counts from the ninth step on, after the last event at f = 4. It is
            // measured from the starting x, so a shift made earlier still shows up if it lasts.
            // The dash check covers all 25 steps.
            if (i >= 8) farthest = std::max(farthest, std::fabs(Position().x - x));
        }
        EXPECT_FALSE(dashed);
        if (c.blocked == Blocked::GateClosedWhileHeld) {
            // It walked while the gate was open, and stops once it closes.
            const float at = Position().x;
            // The distance from the start is no use in this case, since the blob walked rightly
            // before the gate closed. Instead its x must stay exactly the same for 20 more frames.
            Frames(20);
            EXPECT_EQ(Position().x, at);
        } else {
            EXPECT_EQ(farthest, 0) << "the blob moved";
        }
    }
}

// The same intent (walk right, jump, dash right in the air) by keyboard,
// by game controller and by touch ends in exactly the same state.
TEST_F(Controls, KeyboardControllerAndTouchGiveTheSameResult) {
    enum class Device { Keyboard, Controller, Touch };
    // What is compared between devices at the end of the run. The dash flag is included because
    // two runs could end in the same place and still differ in whether a side dash is left.
    struct Result {
        Vec3 position, velocity;
        MOVEMENTSTATE state;
        bool canSideDash;
    };
    std::vector<Result> results;
    for (Device device : {Device::Keyboard, Device::Controller, Device::Touch}) {
        SCOPED_TRACE(static_cast<int>(device));
        // The dash button, so that touch dashes by button like the keys do.
        Load("flat", {300, kFloor + 2, 0}, [](Preferences& p) { p.SetInt("Input Style", 1); });
        Settle();
        const Vec2 stick = StickScreen({90, 0});
        const Vec2 jump = Screen(controls->JumpButtonUiCentre());
        const Vec2 dash = Screen(controls->DashButtonUiCentre());
        // All three devices follow one timetable: walk at 0, jump from 20 to 26, dash from 40 to
        // 42, let go at 90. Moving an event for one device means moving it for the others, because
        // the results are compared for exact equality.
        Drive([&, device](int f, Input& in) {
            switch (device) {
                case Device::Keyboard:
                    if (f == 0) in.KeyEvent("Right", true);
                    if (f == 20) in.KeyEvent("Space", true);
                    if (f == 26) in.KeyEvent("Space", false);
                    if (f == 40) in.KeyEvent("Left Shift", true);
                    if (f == 42) in.KeyEvent("Left Shift", false);
                    if (f == 90) in.KeyEvent("Right", false);
                    break;
                case Device::Controller:
                    if (f == 0) in.StickEvent({1, 0});
                    if (f == 20) in.ButtonEvent("a", true);
                    if (f == 26) in.ButtonEvent("a", false);
                    if (f == 40) in.ButtonEvent("x", true);
                    if (f == 42) in.ButtonEvent("x", false);
                    if (f == 90) in.StickEvent({0, 0});
                    break;
                case Device::Touch:
                    if (f == 0) in.TouchEvent(1, TouchPhase::Began, stick);
                    if (f == 20) in.TouchEvent(2, TouchPhase::Began, jump);
                    if (f == 26) in.TouchEvent(2, TouchPhase::Ended, jump);
                    if (f == 40) in.TouchEvent(3, TouchPhase::Began, dash);
                    if (f == 42) in.TouchEvent(3, TouchPhase::Ended, dash);
                    if (f == 90) in.TouchEvent(1, TouchPhase::Ended, stick);
                    break;
            }
        });
        bool dashed = false;
        // The run goes 30 frames past the release at 90, so stopping is compared as well as
        // moving.
        for (int i = 0; i < 120; ++i) {
            Step();
            dashed |= player->CurrentMovementState() == MOVEMENTSTATE::DASHING;
        }
        EXPECT_TRUE(dashed);
        results.push_back({Position(), physics->Velocity, player->CurrentMovementState(), player->CanSideDash});
    }
    ASSERT_EQ(results.size(), 3u);
    // Without this, three runs in which the blob hardly moved would agree with each other and
    // pass.
    EXPECT_GT(results[0].position.x, 300 + 240);
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].position, results[0].position) << "device " << i;
        EXPECT_EQ(results[i].velocity, results[0].velocity) << "device " << i;
        EXPECT_EQ(results[i].state, results[0].state);
        EXPECT_EQ(results[i].canSideDash, results[0].canSideDash);
    }
}

TEST_F(Controls, TheScreenControlsHideWhileKeysOrAControllerAreUsedAndReturnOnTouch) {
    Load("flat", {300, kFloor + 2, 0});
    Step();
    EXPECT_TRUE(controls->ControlsVisible());
    // The checks fall between the events: after frame 2 the D key is down, after 11 a touch has
    // come and gone, and after 16 the controller's pad has been used. Each device must undo what
    // the one before it did to the controls.
    Drive([&](int f, Input& in) {
        if (f == 0) in.KeyEvent("D", true);
        if (f == 5) in.KeyEvent("D", false);
        if (f == 10) in.TouchEvent(0, TouchPhase::Began, {640, 100});
        if (f == 11) in.TouchEvent(0, TouchPhase::Ended, {640, 100});
        if (f == 15) in.ButtonEvent("dpright", true);
        if (f == 16) in.ButtonEvent("dpright", false);
    });
    Frames(3);
    EXPECT_FALSE(controls->ControlsVisible());
    EXPECT_GT(physics->Velocity.x, 0);  // WASD steers the stick
    Frames(9);
    EXPECT_TRUE(controls->ControlsVisible());
    Frames(5);
    EXPECT_FALSE(controls->ControlsVisible());
}

TEST_F(Controls, TheInputStyleChoosesBetweenSwipesAndTheDashButton) {
    struct Case {
        int style;
        bool swipeDashes, buttonDashes;
    };
    // Each style is tried with both gestures, so the test also shows that the gesture of the other
    // style does nothing.
    for (Case c : {Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.style);
        for (bool useButton : {false, true}) {
            Load("flat", {1500, kFloor + 2, 0}, [&](Preferences& p) { p.SetInt("Input Style", c.style); });
            Settle();
            EXPECT_EQ(controls->SwipeStyle(), c.style == 0);
            const Vec2 stick = StickScreen({70, 0});
            const Vec2 button = Screen(controls->DashButtonUiCentre());
            Drive([&](int f, Input& in) {
                if (useButton) {
                    // The stick is held to the right before the button goes down. The swipe run
                    // below leaves the stick alone, and in style 1 its finger lands on the dash
                    // button without a dash being expected.
                    if (f == 0) in.TouchEvent(1, TouchPhase::Began, stick);
                    if (f == 3) in.TouchEvent(2, TouchPhase::Began, button);
                    if (f == 5) in.TouchEvent(2, TouchPhase::Ended, button);
                } else {
                    // A swipe to the right starting where the dash button sits.
                    if (f == 0) in.TouchEvent(2, TouchPhase::Began, button);
                    if (f == 2) in.TouchEvent(2, TouchPhase::Moved, button + Vec2{80, 0});
                    if (f == 4) in.TouchEvent(2, TouchPhase::Ended, button + Vec2{80, 0});
                }
            });
            bool dashed = false;
            for (int i = 0; i < 8; ++i) {
                Step();
                dashed |= player->CurrentMovementState() == MOVEMENTSTATE::DASHING;
            }
            EXPECT_EQ(dashed, useButton ? c.buttonDashes : c.swipeDashes) << (useButton ? "button" : "swipe");
        }
    }
}

TEST_F(Controls, ChoosingAnInputStyleStoresItAndTheControlsFollow) {
    Load("flat", {300, kFloor + 2, 0});
    Scene& scene = engine->GetScene();
    Object* panel = scene.CreateObject("Input Panel");
    // Each piece gets a sprite because the panel shows the choice by tinting the buttons, and the
    // test reads that colour back.
    auto button = [&](const char* name) {
        Object* o = scene.CreateObject(name, panel);
        o->AddComponent<SpriteRenderer>();
        return o;
    };
    Object* swipe = button("Swipe");
    Object* dash = button("Dash");
    Object* swipeCheck = button("Swipe Check");
    Object* dashCheck = button("Dash Check");
    auto* choose = panel->AddComponent<ChooseInputType>();
    choose->dashSwipe = swipe;
    choose->dashButton = dash;
    choose->checkDashSwipe = swipeCheck;
    choose->checkDashButton = dashCheck;
    // The four objects must be assigned before this call, since it already sets the check marks
    // and the colours. The style not chosen is drawn at 0.6 alpha, the chosen one in full white.
    choose->Setup();  // nothing stored yet: swipe
    EXPECT_TRUE(swipeCheck->ActiveSelf());
    EXPECT_FALSE(dashCheck->ActiveSelf());
    EXPECT_EQ(dash->GetComponent<SpriteRenderer>()->color, Color(1, 1, 1, 0.6f));

    choose->ShowPanel();
    EXPECT_FALSE(engine->GetInput().GateOpen());  // modal: the player's controls wait
    choose->SetInputStyleButtonDash();
    // The style is stored as soon as it is picked, before the panel is confirmed. Confirming only
    // has to release the gate.
    EXPECT_EQ(engine->GetPrefs().GetInt("Input Style"), 1);
    EXPECT_FALSE(swipeCheck->ActiveSelf());
    EXPECT_TRUE(dashCheck->ActiveSelf());
    EXPECT_EQ(dash->GetComponent<SpriteRenderer>()->color, Color::White());
    choose->ConfirmInputType();
    EXPECT_TRUE(engine->GetInput().GateOpen());
    Step();
    EXPECT_FALSE(controls->SwipeStyle());

    // Confirmed while a screen transition holds the gate, it leaves it shut.
    choose->ShowPanel();
    // The gate is now closed twice, once by the panel and once here. Confirming may take back only
    // the panel's closing, so the gate has to stay shut until the single opening below.
    engine->GetInput().SetGateOpen(false);  // the transition's part
    choose->ConfirmInputType();
    EXPECT_FALSE(engine->GetInput().GateOpen()) << "the panel opened the gate under a transition";
    engine->GetInput().SetGateOpen(true);
    EXPECT_TRUE(engine->GetInput().GateOpen());
    // Choosing the stored style again brings its layout back.
    choose->SetInputStyleSwipeDash();
    Step();
    EXPECT_TRUE(controls->SwipeStyle());
}

// In the start menu the stick steers the blob by itself: random left, right
// or up every 0.8 s (never up twice running) and random jumps and dashes.
TEST_F(Controls, TheStartScenePlaysByItself) {
    Load("StartGame", {1500, kFloor + 2, 0});
    EXPECT_TRUE(joystick->isStartGameScene);
    std::vector<int> directions;
    float minX = Position().x, maxX = minX, maxY = Position().y;
    bool dashed = false;
    for (int i = 0; i < 60 * 60; ++i) {
        Step();
        // A new direction comes at 0.5 s and then every 0.8 s: look once in the middle of each.
        if (i >= 54 && (i - 54) % 48 == 0) directions.push_back(joystick->randomDir);
        minX = std::min(minX, Position().x);
        maxX = std::max(maxX, Position().x);
        maxY = std::max(maxY, Position().y);
        dashed |= player->CurrentMovementState() == MOVEMENTSTATE::DASHING;
    }
    EXPECT_GT(maxX - minX, 200);
    EXPECT_GT(maxY, kFloor + 100);
    EXPECT_TRUE(dashed);
    // No swipe dashes here.
    EXPECT_EQ(controls->GetSwipeArea()->ButtonDashClick.Count(), 0u);
    // 3600 steps give 74 looks, at 54, 102 and so on up to 3558. The bound makes sure the loop
    // below has enough pairs to compare.
    ASSERT_GT(directions.size(), 70u);
    for (size_t i = 1; i < directions.size(); ++i)
        EXPECT_FALSE(directions[i] == 3 && directions[i - 1] == 3) << "up twice at draw " << i;
}

TEST_F(Controls, AFingerKeepsTheControlItLandedOn) {
    Load("flat", {1500, kFloor + 2, 0});
    Settle();
    const Vec2 jump = Screen(controls->JumpButtonUiCentre());
    Drive([&](int f, Input& in) {
        if (f == 0) in.TouchEvent(4, TouchPhase::Began, StickScreen({60, 0}));
        // The control is chosen when the finger lands and kept while it moves. The stick must go
        // on being held, and the jump button must not react to a finger that only slides onto it.
        if (f == 2) in.TouchEvent(4, TouchPhase::Moved, jump);  // dragged across the jump button
    });
    Frames(6);
    EXPECT_TRUE(joystick->IsTouching);
    EXPECT_FALSE(input->HasJumped);
    EXPECT_TRUE(physics->Grounded);
    EXPECT_GT(physics->Velocity.x, 0);
}

TEST_F(Controls, BindingsComeFromThePreferencesAndCanBeChanged) {
    // A stored key list replaces the default one instead of adding to it, so with K stored the
    // space bar must no longer jump.
    Load("flat", {300, kFloor + 2, 0}, [](Preferences& p) { p.SetString("Keys.jump", "K"); });
    Settle();
    Drive([](int f, Input& in) {
        if (f == 0) in.KeyEvent("Space", true);
        if (f == 2) in.KeyEvent("Space", false);
    });
    Frames(10);
    EXPECT_TRUE(physics->Grounded);
    // A new Drive starts counting at 0 again, so K goes down on the next frame stepped.
    Drive([](int f, Input& in) {
        if (f == 0) in.KeyEvent("K", true);
        if (f == 2) in.KeyEvent("K", false);
    });
    Frames(3);
    EXPECT_GT(physics->Velocity.y, 0);

    // SetKeys has to change two places: the preferences, as one comma-joined string for later
    // runs, and the live input, as a list that works at once. Reset likewise removes the stored
    // keys and puts the defaults back into the input.
    InputBindings::SetKeys(engine->GetPrefs(), engine->GetInput(), Action::Dash, {"C", "Left Ctrl"});
    EXPECT_EQ(engine->GetPrefs().GetString("Keys.dash"), "C,Left Ctrl");
    EXPECT_EQ(engine->GetInput().Bindings(Action::Dash), (std::vector<std::string>{"C", "Left Ctrl"}));
    InputBindings::Reset(engine->GetPrefs(), engine->GetInput());
    EXPECT_FALSE(engine->GetPrefs().HasKey("Keys.jump"));
    EXPECT_EQ(engine->GetInput().Bindings(Action::Jump), (std::vector<std::string>{"Space", "Z"}));
}

TEST(InputBindingsLists, SplitAndJoinKeepNamesWithSpaces) {
    // Spaces around a name are trimmed, those inside it kept and empty entries dropped: the pieces
    // "Left Shift", " X ", "" and "Z" give three names.
    EXPECT_EQ(InputBindings::Split("Left Shift, X ,,Z"), (std::vector<std::string>{"Left Shift", "X", "Z"}));
    EXPECT_TRUE(InputBindings::Split("").empty());
    EXPECT_EQ(InputBindings::Join({"Left Shift", "X"}), "Left Shift,X");
}

// The controls are drawn on the UI layer: the stick and the jump button show
// on screen over the level, and go when the keyboard takes over.
TEST_F(Controls, TheScreenControlsAreDrawnOverTheLevel) {
    Load("flat", {1500, kFloor + 2, 0}, {}, /*render=*/true);
    Settle();
    std::vector<uint8_t> pixels;
    // Adds up the first three bytes of a four-byte pixel, giving 0 to 765. It reads whatever the
    // last ReadPixels stored, so render and read again before asking about a new frame. The point
    // must lie inside the window, as the index is not checked.
    auto brightness = [&](Vec2 screen) {
        const int w = engine->GetRender().Width();
        const size_t i = (static_cast<size_t>(screen.y) * static_cast<size_t>(w) + static_cast<size_t>(screen.x)) * 4;
        return pixels[i] + pixels[i + 1] + pixels[i + 2];
    };
    engine->Render();
    ASSERT_TRUE(engine->GetRender().ReadPixels(pixels));
    // One unit inside the edge, so that the sample lands on the stick's background and not on the
    // sky beside it.
    const Vec2 stickRim = StickScreen({joystick->BackgroundRadius - 1, 0});
    const Vec2 jumpCentre = Screen(controls->JumpButtonUiCentre());
    const Vec2 empty = Screen({640, 600});  // open sky between the controls
    // Kept as a number, because the pixels are overwritten by the second reading and the later
    // checks still compare with this one.
    const int sky = brightness(empty);
    EXPECT_GT(brightness(StickScreen({0, 0})), sky + 60);  // the knob
    EXPECT_GT(brightness(stickRim), sky + 30);
    EXPECT_GT(brightness(jumpCentre), sky + 20);

    Drive([](int f, Input& in) {
        if (f == 0) in.KeyEvent("Left", true);
        if (f == 1) in.KeyEvent("Left", false);
    });
    Frames(2);
    engine->Render();
    ASSERT_TRUE(engine->GetRender().ReadPixels(pixels));
    // Exact equality works only while the sky behind the stick and the jump button has the same
    // brightness as at the empty point; a gradient or scenery there would break these checks.
    EXPECT_EQ(brightness(StickScreen({0, 0})), sky);
    EXPECT_EQ(brightness(jumpCentre), sky);
}

}  // namespace
}  // namespace sq::testing
