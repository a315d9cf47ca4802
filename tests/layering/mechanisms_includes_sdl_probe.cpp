// Must not compile: only the engine layer talks to SDL.
// expect: <SDL2/SDL.h> is a third-party header
#include <SDL2/SDL.h>
