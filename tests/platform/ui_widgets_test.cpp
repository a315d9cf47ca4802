// The interface toolkit driven headless: presses by touch, mouse and
// controller focus, the modal stack and the input gate, toggles, sliders,
// grids and scroll views flung with inertia.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/UiGrid.h"
#include "platform/UiScrollView.h"
#include "platform/UiSlider.h"
#include "platform/UiToggle.h"
#include "platform/UiTween.h"

namespace sq {
namespace {

using test::UiRig;

TEST(UiButtonTest, TouchMouseAndControllerFocusEachFireOnce) {
    UiRig rig;
    UiButton* play = rig.Button("play", nullptr, {0.5f, 0.5f}, {0, 0});
    UiButton* other = rig.Button("other", nullptr, {0.5f, 0.5f}, {0, -150});
    rig.canvas->KeyboardNavigation = true;
    int clicks = 0;
    play->Clicked.Subscribe([&] { ++clicks; });
    rig.Frames(1);

    rig.Tap(rig.ScreenCentre(*play->Rect()), 3);  // a finger
    EXPECT_EQ(clicks, 1);
    rig.Swipe(rig.ScreenCentre(*play->Rect()), rig.ScreenCentre(*play->Rect()), 0, 0, 10);  // the mouse, held a while
    EXPECT_EQ(clicks, 2);
    // The controller: the first press shows the focus, the next moves it,
    // A presses what has it.
    rig.engine.GetInput().ControllerAdded();
    rig.Pad("dpdown");
    EXPECT_EQ(rig.engine.GetUi().Focused(), play);
    rig.Pad("a");
    EXPECT_EQ(clicks, 3);
    rig.Pad("dpdown");
    EXPECT_EQ(rig.engine.GetUi().Focused(), other);
    rig.Pad("a");
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(other->ClickCount(), 1);
    // Return on the keyboard is the same press.
    rig.Key("Up");
    rig.Key("Return");
    EXPECT_EQ(clicks, 4);
}

TEST(UiButtonTest, SlidingOffBeforeLiftingOrADisabledButtonDoesNotFire) {
    UiRig rig;
    UiButton* b = rig.Button("b", nullptr, {0.5f, 0.5f}, {0, 0});
    rig.Frames(1);
    const Vec2 at = rig.ScreenCentre(*b->Rect());
    rig.Swipe(at, at + Vec2{400, 0}, 4);
    EXPECT_EQ(b->ClickCount(), 0);
    EXPECT_FALSE(b->Pressed());
    b->Interactable = false;
    rig.Tap(at);
    EXPECT_EQ(b->ClickCount(), 0);
    // A press that shrank the button springs back once released.
    b->Interactable = true;
    rig.Tap(at);
    rig.Frames(30);
    EXPECT_EQ(b->ClickCount(), 1);
    EXPECT_FLOAT_EQ(b->Rect()->Scale, 1);
}

TEST(UiModalTest, AModalTakesTheInputClosesTheGateAndTheLastCloseReopensIt) {
    UiRig rig;
    UiButton* below = rig.Button("below", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 400});
    Object* panelRoot = rig.engine.GetScene().CreateObject("panel");
    UiCanvas* panel = panelRoot->AddComponent<UiCanvas>();
    Object* ok = rig.engine.GetScene().CreateObject("ok", panelRoot);
    ok->AddComponent<UiRect>()->Anchor({0.5f, 0.5f}, {200, 0}, {120, 80});
    UiButton* okButton = ok->AddComponent<UiButton>();
    UiCanvas* second = rig.engine.GetScene().CreateObject("second")->AddComponent<UiCanvas>();
    rig.Frames(1);
    UiSystem& ui = rig.engine.GetUi();
    Input& input = rig.engine.GetInput();

    ui.OpenModal(*panel);
    EXPECT_FALSE(input.GateOpen());
    // A tap on the button under the modal, away from the modal's own button, does nothing.
    rig.Tap(rig.ScreenCentre(*below->Rect()) + Vec2{-200, 0});
    EXPECT_EQ(below->ClickCount(), 0);
    rig.Tap(rig.ScreenCentre(*ok->GetComponent<UiRect>()));
    EXPECT_EQ(okButton->ClickCount(), 1);
    EXPECT_EQ(below->ClickCount(), 0);

    ui.OpenModal(*second);
    ui.CloseModal(*second);
    EXPECT_FALSE(input.GateOpen());  // one modal still open
    ui.CloseModal(*panel);
    EXPECT_TRUE(input.GateOpen());
    EXPECT_FALSE(panelRoot->ActiveSelf());
    rig.Tap(rig.ScreenCentre(*below->Rect()));
    EXPECT_EQ(below->ClickCount(), 1);

    // A modal whose object goes away (its scene unloads) opens the gate too.
    ui.OpenModal(*second);
    EXPECT_FALSE(input.GateOpen());
    rig.engine.GetScene().Destroy(&second->GetObject());
    rig.Frames(1);
    EXPECT_TRUE(input.GateOpen());
}

TEST(UiToggleSliderTest, ATogglesCheckmarkFollowsItAndASliderFollowsTheFingerAndTheArrows) {
    UiRig rig;
    Object* t = rig.Node("toggle", nullptr, {0.5f, 0.5f}, {0, 200}, {60, 60});
    Object* mark = rig.Node("mark", t, {0.5f, 0.5f}, {0, 0}, {40, 40});
    UiToggle* toggle = t->AddComponent<UiToggle>();
    toggle->Checkmark = mark;
    int changes = 0;
    toggle->Changed.Subscribe([&](bool) { ++changes; });

    Object* s = rig.Node("slider", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 30});
    Object* handle = rig.Node("handle", s, {0, 0.5f}, {0, 0}, {30, 30});
    UiSlider* slider = s->AddComponent<UiSlider>();
    slider->Min = 0;
    slider->Max = 10;
    slider->WholeNumbers = true;
    slider->Handle = handle;
    rig.canvas->KeyboardNavigation = true;
    rig.Frames(1);
    EXPECT_FALSE(mark->ActiveSelf());

    rig.Tap(rig.ScreenCentre(*t->GetComponent<UiRect>()));
    EXPECT_TRUE(toggle->IsOn);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_EQ(changes, 1);

    // From the left end to three quarters along: 7.5 rounds to 8.
    const Bounds track = s->GetComponent<UiRect>()->Rect();
    const float y = 720 - track.Center().y;
    rig.Swipe({track.min.x + 2, y}, {track.min.x + 0.75f * track.Size().x, y}, 5);
    EXPECT_EQ(slider->Value, 8);
    EXPECT_NEAR(handle->GetComponent<UiRect>()->Rect().Center().x, track.min.x + 0.8f * track.Size().x, 0.5f);
    // Arrows on the focused slider step it and keep the focus.
    rig.engine.GetUi().Focus(slider);
    rig.Key("Right");
    rig.Key("Right");
    rig.Key("Right");
    EXPECT_EQ(slider->Value, 10);
    EXPECT_EQ(rig.engine.GetUi().Focused(), slider);
}

TEST(UiGridTest, CellsFillRowsFromTheTopLeftAndTheGridGrowsToItsRows) {
    UiRig rig;
    Object* g = rig.Node("grid", nullptr, {0.5f, 0.5f}, {0, 0}, {330, 100});
    UiGrid* grid = g->AddComponent<UiGrid>();
    grid->CellSize = {100, 50};
    grid->Spacing = {10, 20};
    grid->FitContent = true;
    for (int i = 0; i < 7; ++i) rig.Node("cell", g, {0, 0}, {0, 0}, {1, 1});
    g->Children()[5]->SetActive(false);  // hidden cells leave no gap
    rig.Frames(1);
    EXPECT_EQ(grid->ColumnCount(), 3);
    const Bounds area = g->GetComponent<UiRect>()->Rect();
    EXPECT_FLOAT_EQ(area.Size().y, 50 * 2 + 20);
    const Bounds sixth = g->Children()[6]->GetComponent<UiRect>()->Rect();
    EXPECT_FLOAT_EQ(sixth.min.x, area.min.x + 2 * 110);
    EXPECT_FLOAT_EQ(sixth.max.y, area.max.y - 70);
}

struct ScrollRig : UiRig {
    ScrollRig() {
        Object* view = Node("view", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 400});
        Object* content = Node("content", view, {0.5f, 1}, {0, 0}, {300, 2000});
        content->GetComponent<UiRect>()->Pivot = {0.5f, 1};
        scroll = view->AddComponent<UiScrollView>();
        scroll->Content = content;
        inside = Button("inside", content, {0.5f, 1}, {0, -100});
        Frames(1);
        centre = ScreenCentre(*view->GetComponent<UiRect>());
    }
    UiScrollView* scroll = nullptr;
    UiButton* inside = nullptr;
    Vec2 centre;
};

TEST(UiScrollViewTest, AFlungListCoastsSlowsAndStopsInsideItsBounds) {
    for (UiScrollMovement movement : {UiScrollMovement::Elastic, UiScrollMovement::Clamped}) {
        ScrollRig rig;
        rig.scroll->Movement = movement;
        // A quick upward flick of 300 pixels in five frames, started on a button.
        rig.Swipe(rig.centre + Vec2{0, 150}, rig.centre - Vec2{0, 150}, 5);
        EXPECT_EQ(rig.inside->ClickCount(), 0);  // the drag took the press over
        const float released = rig.scroll->Offset().y;
        EXPECT_GT(rig.scroll->Velocity().y, 1000);
        rig.Frames(20);
        EXPECT_GT(rig.scroll->Offset().y, released + 100);  // it coasts on
        rig.Frames(300);
        EXPECT_EQ(rig.scroll->Velocity(), (Vec2{}));
        EXPECT_GE(rig.scroll->Offset().y, 0);
        EXPECT_LE(rig.scroll->Offset().y, rig.scroll->MaxOffset().y);
        // Flung hard the other way, it runs into the top and rests there.
        rig.Swipe(rig.centre - Vec2{0, 150}, rig.centre + Vec2{0, 190}, 2);
        rig.Frames(300);
        EXPECT_NEAR(rig.scroll->Offset().y, 0, 1e-3);
    }
}

TEST(UiScrollViewTest, PulledPastTheEndItStretchesLessThanTheFingerAndSpringsBack) {
    ScrollRig rig;
    // Drag down at the top: 200 pixels of pull, held, then let go.
    rig.Swipe(rig.centre, rig.centre + Vec2{0, 200}, 10, 1, 30);
    rig.Frames(1);
    rig.Frames(60);
    EXPECT_NEAR(rig.scroll->Offset().y, 0, 1e-3);
    // While held, the stretch shows but lags the finger.
    rig.engine.GetInput();
    UiRect* content = rig.scroll->Content->GetComponent<UiRect>();
    const float top = content->Rect().max.y;
    std::ostringstream text;
    const uint64_t f = rig.engine.GetTime().frameCount;
    text << f << " touch-down 1 " << rig.centre.x << ' ' << rig.centre.y << '\n';
    text << f + 5 << " touch-move 1 " << rig.centre.x << ' ' << rig.centre.y + 200 << '\n';
    rig.script = InputScript::Parse(text.str(), "pull").value();
    rig.engine.AttachInputScript(&rig.script);
    rig.Frames(8);
    const float pulled = content->Rect().max.y - top;
    EXPECT_LT(pulled, -20);   // the content moved down...
    EXPECT_GT(pulled, -200);  // ...but less than the finger
}

}  // namespace
}  // namespace sq

namespace sq::test {
namespace {

// A widget tween plays forward to its end and in reverse back from where it
// stands, on real time (it runs in a paused game); an alpha tween fades the
// element and its children from their own alphas.
TEST(UiTweenTest, PlaysForwardReversesFromWhereItStandsAndFadesChildrenFromTheirAlphas) {
    UiRig rig;
    Object* panel = rig.Node("panel", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
    UiImage* face = panel->AddComponent<UiImage>();
    Object* child = rig.Node("child", panel, {0.5f, 0.5f}, {0, 0}, {50, 50});
    UiImage* dot = child->AddComponent<UiImage>();
    dot->color.a = 0.5f;
    UiTween* scale = panel->AddComponent<UiTween>();
    scale->Kind = UiTweenKind::Scale;
    scale->From = 0;
    scale->To = 1;
    scale->Duration = 1;
    UiTween* fade = panel->AddComponent<UiTween>();
    fade->Kind = UiTweenKind::Alpha;
    fade->From = 1;
    fade->To = 0;
    fade->Duration = 0.5f;
    UiRect* rect = panel->GetComponent<UiRect>();
    rig.Frames(1);
    EXPECT_EQ(rect->Scale, 0);  // shown at its start
    EXPECT_EQ(face->color.a, 1);

    rig.engine.GetTime().timeScale = 0;
    scale->PlayForward();
    rig.Frames(30);
    EXPECT_NEAR(rect->Scale, 0.5f, 0.02f);
    scale->PlayReverse();  // half a second back to the start
    EXPECT_TRUE(scale->IsPlaying());
    rig.Frames(31);
    EXPECT_EQ(rect->Scale, 0);
    EXPECT_FALSE(scale->IsPlaying());

    fade->Sample(0.5f);
    EXPECT_FLOAT_EQ(face->color.a, 0.5f);
    EXPECT_FLOAT_EQ(dot->color.a, 0.25f);
    fade->PlayForward();
    rig.Frames(20);
    EXPECT_EQ(face->color.a, 0);
    EXPECT_EQ(dot->color.a, 0);
    fade->ResetToBeginning();
    EXPECT_EQ(face->color.a, 1);
    EXPECT_EQ(dot->color.a, 0.5f);
}

}  // namespace
}  // namespace sq::test
