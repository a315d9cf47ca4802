#pragma once
// Window-mode devices: turns the window's events (keyboard, mouse as one
// finger, touch, game controllers with hot-plug, resize, fullscreen, quit)
// into Input. Headless runs never call it.

namespace sq {

class Input;
class RenderSystem;

// Drains pending events; false when the window was closed.
bool PumpDeviceEvents(Input& input, RenderSystem& render);

}  // namespace sq
