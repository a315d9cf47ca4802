// A canvas laid out upright: in a portrait window a canvas with a portrait
// resolution scales from it, and rects with portrait placements take them
// (anchors, pivot, position, size), while landscape windows keep the usual
// ones and rects without portrait placements keep theirs in both.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace sq {
namespace {

using namespace test;

TEST(UiPortraitTest, UprightWindowsUseThePortraitPlacements) {
    struct Case {
        int width, height;
        bool upright;
    };
    for (const Case c : {Case{1280, 720, false}, Case{720, 1280, true}}) {
        SCOPED_TRACE(c.width);
        UiRig rig(c.width, c.height);
        rig.canvas->ReferenceResolution = {1280, 720};
        rig.canvas->PortraitResolution = {720, 1280};
        Object* panel = rig.Node("panel", nullptr, {0.5f, 0}, {0, 20}, {1180, 470});
        auto* rect = panel->GetComponent<UiRect>();
        rect->Portrait = true;
        rect->PortraitAnchorMin = {0, 0};
        rect->PortraitAnchorMax = {1, 1};
        rect->PortraitSize = {-40, -40};
        auto* plain = rig.Node("plain", nullptr, {0, 0}, {10, 10}, {100, 50})->GetComponent<UiRect>();
        rig.Frames(1);
        EXPECT_EQ(rig.canvas->Upright(), c.upright);
        EXPECT_FLOAT_EQ(rig.canvas->Scale(), 1);  // each shape meets its own reference exactly
        const Bounds r = rect->Rect();
        if (c.upright) {
            EXPECT_EQ(r.min, (Vec2{20, 20}));  // the whole screen, 20 in from each edge
            EXPECT_EQ(r.max, (Vec2{700, 1260}));
        } else {
            EXPECT_EQ(r.min, (Vec2{50, 20}));  // centred at the bottom, 1180 wide
            EXPECT_EQ(r.Size(), (Vec2{1180, 470}));
        }
        EXPECT_EQ(plain->Rect().min, (Vec2{10, 10}));
        EXPECT_EQ(plain->Rect().Size(), (Vec2{100, 50}));
    }
}

}  // namespace
}  // namespace sq
