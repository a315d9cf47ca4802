// Must not compile: core sits below terrain and cannot see its headers.
// expect: terrain/DeformablePlatform.h: No such file or directory
#include "terrain/DeformablePlatform.h"
