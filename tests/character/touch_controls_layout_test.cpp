// The on-screen controls at every window shape: the stick, the jump and the
// dash button neither overlap nor leave the screen (a 480 x 760 window once
// put the jump button over the stick), and stay big enough for a thumb.
#include <gtest/gtest.h>

#include "PhoneShapes.h"
#include "character/Joystick.h"
#include "character/TouchControls.h"
#include "platform/Scene.h"

namespace sq::testing {
namespace {

using namespace sq::test;

TEST(TouchControlsLayoutTest, TheTouchControlsNeitherOverlapNorLeaveTheScreen) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Engine engine = MakeEngine(shape);
        Object* root = engine.Instantiate("TouchControls", {});
        ASSERT_NE(root, nullptr);
        engine.Step(1.0f / 60);
        const TouchControls* controls = root->GetComponent<TouchControls>();
        const Joystick* stick = controls->GetJoystick();
        ASSERT_TRUE(controls && stick);
        const float s = controls->UiScale();
        struct Circle {
            const char* name;
            Vec2 centre;
            float radius;
        };
        const Circle circles[] = {
            {"stick", controls->JoystickUiCentre(), stick->BackgroundRadius * s},
            {"jump", controls->JumpButtonUiCentre(), controls->JumpButtonRadius * s},
            {"dash", controls->DashButtonUiCentre(), controls->DashButtonRadius * s},
        };
        const Bounds screen{{0, 0}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
        for (size_t i = 0; i < std::size(circles); ++i) {
            const Circle& c = circles[i];
            EXPECT_TRUE(Inside(Bounds::FromCenterSize(c.centre, {2 * c.radius, 2 * c.radius}), screen)) << c.name;
            for (size_t j = 0; j < i; ++j)
                EXPECT_GT(Vec2::Distance(c.centre, circles[j].centre), c.radius + circles[j].radius)
                    << c.name << " overlaps " << circles[j].name;
        }
        // Still big enough to hit with a thumb.
        EXPECT_GE(controls->JumpButtonRadius * s, 40) << "the jump button shrank too far";
    }
}

}  // namespace
}  // namespace sq::testing
