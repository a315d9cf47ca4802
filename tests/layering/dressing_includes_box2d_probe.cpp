// Must not compile: only the engine layer uses Box2D.
// expect: <box2d/box2d.h> is a third-party header
#include <box2d/box2d.h>
