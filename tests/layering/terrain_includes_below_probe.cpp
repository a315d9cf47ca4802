// Must compile: terrain sees the layers below it. Keeps the failing probes
// honest: they fail for their include, not because a probe cannot build.
#include "core/Enums.h"
#include "mechanisms/Platform.h"
#include "platform/Object.h"
#include "terrain/DeformablePlatform.h"

int TerrainProbe() { return static_cast<int>(sq::PlatformType::HARD); }
