#pragma once
// Game-controller rumble: the desktop's stand-in for a phone's vibrator.
namespace sq {

// Rumbles every connected game controller for `milliseconds`; false when
// none is connected (headless runs never have one) or none can rumble.
bool RumbleControllers(int milliseconds);
// True when a connected game controller has rumble motors.
bool ControllerCanRumble();
// Stops any rumble under way.
void StopControllerRumble();

}  // namespace sq
