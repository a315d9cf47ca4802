#pragma once
// Game time. Gameplay reads its own engine's (Component::GetTime); it never
// reads the wall clock, so headless runs are deterministic.
#include <cstdint>

namespace sq {

struct Time {
    // Scaled seconds of the current frame; inside a physics step it is the
    // fixed step instead, as gameplay code in either slot expects.
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;  // seconds per physics step
    float timeScale = 1;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start (frame time, not the clock)
    double fixedTime = 0;     // scaled seconds of physics simulated
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inPhysicsStep = false;
    // Longest frame the simulation accepts, so a stall does not spiral into
    // dozens of physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace sq
