/*
 * Drains SDL's event queue and passes each event on as a key, touch, button or stick call on
 * Input, or as a resize or fullscreen change on the renderer. Open controllers and fingers on the
 * screen are remembered between calls in one static Devices record, since later events name them
 * only by SDL's ids. Touch positions are converted to the renderer's pixels on the way.
 */
#include "platform/DeviceInput.h"

#include <SDL.h>

#include <map>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace sq {
namespace {

// Mouse is finger 0; real fingers get 1, 2, ... in the order they land.
constexpr int kMouseTouchId = 0;

struct Devices {
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    std::map<SDL_FingerID, int> fingers;
    // Counts up and is not reset, so a finger that lands again gets a new number instead of one
    // used by an earlier touch.
    int nextFinger = 1;
    bool initialised = false;
};

Devices& GetDevices() {
    static Devices devices;
    return devices;
}

// Takes a device index, as SDL's added event gives it. The removed and axis events carry the
// instance id instead, so the map is keyed by that.
void Open(int joystickIndex, Input& input) {
    if (!SDL_IsGameController(joystickIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(joystickIndex);
    if (!pad) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts opens of the same device, so a repeated added event must give its extra open back
    // and must not count as a second controller.
    if (GetDevices().controllers.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    GetDevices().controllers[id] = pad;
    input.ControllerAdded();
    Log::Info(std::string("controller connected: ") + SDL_GameControllerName(pad));
}

// Sint16 reaches one further below zero than above it. Separate divisors make -32768 exactly -1
// and 32767 exactly 1.
float Axis(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

// Mouse positions come in window units; the game draws in the renderer's
// pixels, which differ on high-density screens (a phone's browser).
Vec2 MousePoint(int x, int y, const RenderSystem& render) {
    int w = 0, h = 0;
    // With no focused window the sizes stay 0 and the position passes through unscaled. With a
    // window 800 wide and a renderer 1600 wide, x = 100 becomes 200.
    if (SDL_Window* window = SDL_GetMouseFocus()) SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(render.Width()) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(render.Height()) / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace

bool PumpDeviceEvents(Input& input, RenderSystem& render) {
    Devices& devices = GetDevices();
    if (!devices.initialised) {
        // Set before the attempt, so missing controller support is warned about once and not on
        // every call.
        devices.initialised = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("no game controller support: ") + SDL_GetError());
        // SDL turns touches into mouse events too; we take touches as touches.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    }
    // Quitting only clears this flag; the rest of the queue is still delivered before the call
    // returns false.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) render.Resize(e.window.data1, e.window.data2);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // F11 or Alt+Return switches fullscreen, and that press is not passed to Input.
                // Repeats are left out, or holding the key would flip the window back and forth.
                if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                    render.ToggleFullscreen();
                    break;
                }
                input.KeyEvent(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL made from a touch are dropped, or one touch would arrive
                // both as the mouse and as its own finger.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.TouchEvent(kMouseTouchId, TouchPhase::Began, MousePoint(e.button.x, e.button.y, render));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    input.TouchEvent(kMouseTouchId, TouchPhase::Ended, MousePoint(e.button.x, e.button.y, render));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, since a hovering mouse is not
                // a finger on the screen.
                if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                    input.TouchEvent(kMouseTouchId, TouchPhase::Moved, MousePoint(e.motion.x, e.motion.y, render));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window: 0.5 on a renderer 1280
                // wide is 640.
                Vec2 p{e.tfinger.x * render.Width(), e.tfinger.y * render.Height()};
                if (e.type == SDL_FINGERDOWN) devices.fingers[e.tfinger.fingerId] = devices.nextFinger++;
                auto it = devices.fingers.find(e.tfinger.fingerId);
                // A move or lift of a finger whose landing was not seen here has no number and is
                // ignored.
                if (it == devices.fingers.end()) break;
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                input.TouchEvent(it->second, phase, p);
                // Erased only after TouchEvent has used the number it holds.
                if (e.type == SDL_FINGERUP) devices.fingers.erase(it);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which, input); break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = devices.controllers.find(e.cdevice.which);
                if (it != devices.controllers.end()) {
                    // Closed first, because the map entry holds the handle.
                    SDL_GameControllerClose(it->second);
                    devices.controllers.erase(it);
                    input.ControllerRemoved();
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                input.ButtonEvent(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                                  e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                auto it = devices.controllers.find(e.caxis.which);
                if (it == devices.controllers.end()) break;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    // An event reports one axis, but Input takes the whole stick, so both are read
                    // again. SDL's y grows downwards and is negated: fully up, raw -32768, becomes
                    // y = 1.
                    float x = Axis(SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX));
                    float y = -Axis(SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY));
                    input.StickEvent({x, y});
                }
                break;
            }
            default: break;
        }
    }
    return open;
}

}  // namespace sq
