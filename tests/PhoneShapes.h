#pragma once
// The window shapes the game is laid out for: a 4:3 tablet, 16:9, a 21:9
// phone with its notch, and phones held upright; with a headless engine of
// that size for layout tests.
#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/UiSystem.h"

namespace sq::test {

struct Shape {
    const char* name;
    int width, height;
    UiInsets safe;
};
// The notch sits on the left of a landscape phone, on top of an upright one.
inline const Shape kShapes[] = {
    {"4:3", 1024, 768, {}},
    {"16:9", 1280, 720, {}},
    {"21:9", 2520, 1080, {132, 132, 0, 63}},
    {"portrait", 480, 760, {}},
    {"portrait 9:20", 1080, 2400, {0, 0, 132, 63}},
};

inline Engine MakeEngine(const Shape& s) {
    EngineOptions options;
    options.width = s.width;
    options.height = s.height;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-layout";
    return Engine(options);
}

inline bool Inside(const Bounds& inner, const Bounds& outer) {
    constexpr float kSlack = 0.5f;  // pixels of rounding
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

inline bool Overlap(const Bounds& a, const Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace sq::test
