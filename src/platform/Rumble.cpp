#include "platform/Rumble.h"

#include <SDL.h>

namespace sq {
namespace {

// Both motors at half strength: a short tick, not a buzz.
constexpr Uint16 kRumbleStrength = 0x7FFF;

// Calls fn for each game controller the window's device code has opened.
template <class Fn>
bool ForEachController(Fn&& fn) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    bool any = false;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad && fn(pad)) any = true;
    }
    return any;
}

}  // namespace

bool RumbleControllers(int milliseconds) {
    if (milliseconds <= 0) return false;
    return ForEachController([&](SDL_GameController* pad) {
        return SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, static_cast<Uint32>(milliseconds)) == 0;
    });
}

bool ControllerCanRumble() {
    return ForEachController([](SDL_GameController* pad) { return SDL_GameControllerHasRumble(pad) == SDL_TRUE; });
}

void StopControllerRumble() {
    ForEachController([](SDL_GameController* pad) { return SDL_GameControllerRumble(pad, 0, 0, 0) == 0; });
}

}  // namespace sq
