// Must not compile: dressing and the front end sit side by side; neither
// sees the other.
// expect: frontend/DateText.h: No such file or directory
#include "frontend/DateText.h"
