/*
 * Turns a vibration request into controller rumble, dropping lengths of 0 or less and capping long
 * ones before they are recorded and forwarded.
 */
#include "platform/Vibrator.h"

#include "platform/Rumble.h"

namespace sq {

void Vibrator::Vibrate(long milliseconds) {
    if (milliseconds <= 0) return;
    if (milliseconds > kMaxMilliseconds) milliseconds = kMaxMilliseconds;
    ++requests_;
    lastMilliseconds_ = milliseconds;
    RumbleControllers(static_cast<int>(milliseconds));
}

bool Vibrator::HasVibrator() const { return ControllerCanRumble(); }

void Vibrator::Cancel() { StopControllerRumble(); }

}  // namespace sq
