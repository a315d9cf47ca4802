// An open modal panel closes the input gate: the stick, the keys and the
// on-screen controls move the blob no more until the last panel closes.
#include <gtest/gtest.h>

#include "PlayerScenario.h"
#include "platform/UiCanvas.h"
#include "platform/UiSystem.h"

namespace sq::testing {
namespace {

using ModalGate = PlayerScenario;

TEST_F(ModalGate, WhileAModalIsOpenTheControlsMoveNothing) {
    Load("flat", {1500, kFloor + 2, 0});
    Settle();
    UiCanvas* panel = engine->GetScene().CreateObject("Pause Panel")->AddComponent<UiCanvas>();
    UiSystem& ui = engine->GetUi();
    ui.OpenModal(*panel);
    // The keyboard walk and a finger on the stick, both while the panel is up.
    const Vec2 stick = StickScreen({70, 0});
    Drive(Together(Hold(Action::Right, 0, 29), [&](int f, Input& in) {
        if (f == 0) in.TouchEvent(4, TouchPhase::Began, stick);
        if (f == 28) in.TouchEvent(4, TouchPhase::Ended, stick);
    }));
    const float x = Position().x;
    Frames(30);
    EXPECT_EQ(physics->Velocity.x, 0);
    EXPECT_NEAR(Position().x, x, 1e-3);

    ui.OpenModal(*panel);  // opening it twice is still one modal
    ui.CloseModal(*panel);
    Drive(Hold(Action::Right, 0, 20));
    Frames(15);
    EXPECT_GT(physics->Velocity.x, 0);
}

}  // namespace
}  // namespace sq::testing
