#pragma once
// Access to the device's vibrator. On desktop the vibrator is the rumble of
// any connected game controller; without one a request does nothing, but it
// is still recorded, so that tests and the debug overlay can see what the
// game asked for.
#include <cstdint>
#include <span>

namespace sq {

class VibrationController {
public:
    // The platform's default short vibration.
    static void Vibrate();
    static void Vibrate(long milliseconds);
    // Alternating off/on durations in milliseconds, starting with off; the
    // pattern is played once (a desktop rumble cannot loop), `repeat` is
    // accepted for the phone's signature.
    static void Vibrate(std::span<const long> pattern, int repeat);
    // True when something can vibrate right now (a controller that rumbles).
    static bool HasVibrator();
    static void Cancel();
    // False: this build runs on desktop.
    static bool isAndroid() { return false; }

    // What was asked for since the last ClearRecord.
    static int RequestCount();
    static long LastMilliseconds();
    static void ClearRecord();
};

}  // namespace sq
