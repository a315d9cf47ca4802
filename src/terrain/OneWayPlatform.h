#pragma once
// A rectangle the blob passes through from below and from the sides, and
// lands on from above. A touch from the side or below plays its feedback:
// a small camera shake and a puff where the blob went through.
#include <string>

#include "mechanisms/Platform.h"
#include "platform/Math.h"

namespace sq {

class OneWayPlatform : public Platform {
public:
    // ---- designer fields ----
    std::string GoThroughPlatformSound;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;

    // ---- operations ----
    void OneWayFeedback(Vec3 position);
};

}  // namespace sq
