#pragma once
// The game's access to the device's vibrator: the engine's Vibrator, with
// the phone's default tick and its patterns.
#include <span>

namespace sq {

class Vibrator;

class VibrationController {
public:
    // The platform's default short vibration.
    static void Vibrate(Vibrator& vibrator);
    static void Vibrate(Vibrator& vibrator, long milliseconds);
    // Alternating off/on durations in milliseconds, starting with off; the
    // pattern is played once (a desktop rumble cannot loop), `repeat` is
    // accepted for the phone's signature.
    static void Vibrate(Vibrator& vibrator, std::span<const long> pattern, int repeat);
    // True when something can vibrate right now (a controller that rumbles).
    static bool HasVibrator(const Vibrator& vibrator);
    static void Cancel(Vibrator& vibrator);
    // False: this build runs on desktop.
    static bool isAndroid() { return false; }
};

}  // namespace sq
