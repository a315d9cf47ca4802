// The blob's three shapes and the squashes between them.
#include <gtest/gtest.h>

#include "mechanisms/SquashStateEngine.h"

namespace sq {
namespace {

// The shapes behave as a row, Long, Normal, Flat: a horizontal squash moves toward Long, a
// vertical one toward Flat, and a blob already at that end stays there.
TEST(SquashStateEngine, SquashesMoveBetweenTheShapes) {
    struct Case {
        SHAPE from;
        SquashType squash;
        // In the cases below, 0 or -1 moves one shape along and 1 crosses the whole row: Flat
        // squashed horizontally gives Normal at 0 but Long at 1.
        float intensity;
        SHAPE to;
    };
    const Case cases[] = {
        {SHAPE::Normal, SquashType::Horizontal, 0, SHAPE::Long},  {SHAPE::Normal, SquashType::Vertical, 0, SHAPE::Flat},
        {SHAPE::Flat, SquashType::Horizontal, 0, SHAPE::Normal},  {SHAPE::Flat, SquashType::Horizontal, 1, SHAPE::Long},
        {SHAPE::Flat, SquashType::Horizontal, -1, SHAPE::Normal}, {SHAPE::Flat, SquashType::Vertical, 1, SHAPE::Flat},
        {SHAPE::Long, SquashType::Vertical, 0, SHAPE::Normal},    {SHAPE::Long, SquashType::Vertical, 1, SHAPE::Flat},
        {SHAPE::Long, SquashType::Vertical, -1, SHAPE::Normal},   {SHAPE::Long, SquashType::Horizontal, 1, SHAPE::Long},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no shape carries over from the one before.
        SquashStateEngine engine;
        // Long and Flat get different sizes, so the size check below fails if one comes back with
        // the other's.
        engine.Preset(SHAPE::Long).Size = {44, 80};
        engine.Preset(SHAPE::Flat).Size = {104, 32};
        engine.Initialize(c.from);
        const SquashStateProperties result =
            c.squash == SquashType::Horizontal ? engine.HorizontalSquash(c.intensity) : engine.VerticalSquash(c.intensity);
        EXPECT_EQ(result.Shape, c.to) << static_cast<int>(c.from) << " " << static_cast<int>(c.squash) << " " << c.intensity;
        EXPECT_EQ(engine.CurrentState().Shape, c.to);
        EXPECT_EQ(result.Size, engine.GetShapeStateProperties(c.to).Size);
    }
}

TEST(SquashStateEngine, InitializeIgnoresUndefinedAndUnSquashGoesBackToNormal) {
    SquashStateEngine engine;
    engine.Initialize(SHAPE::Flat);
    // Starting from Flat shows that UNDEFINED leaves the shape alone rather than resetting it to
    // Normal.
    engine.Initialize(SHAPE::UNDEFINED);
    EXPECT_EQ(engine.CurrentState().Shape, SHAPE::Flat);
    EXPECT_EQ(engine.UnSquash().Shape, SHAPE::Normal);
    EXPECT_EQ(engine.GetShapeStateProperties(SHAPE::UNDEFINED).Shape, SHAPE::Normal);
}

}  // namespace
}  // namespace sq
