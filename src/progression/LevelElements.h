#pragma once
// The level manager's view of the scene's persistent elements lives in core
// (core/LevelElements.h), where the mechanisms that implement it see it.
#include "core/LevelElements.h"
