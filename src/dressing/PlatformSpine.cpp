/*
 * Lays out a straight row of line points once, on the first frame, adding a LineRenderer if the
 * object has none.
 */
#include "dressing/PlatformSpine.h"

#include <cmath>

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void PlatformSpine::OnFirstFrame() {
    auto* line = GetComponent<LineRenderer>();
    if (!line) line = GetObject().AddComponent<LineRenderer>();
    line->width = Size.y;
    line->points.clear();
    // A length of 100 with segments of 6 gives 17 points, the last at 96. A SegmentWidth of zero
    // or less gives none and avoids the division.
    const int count = SegmentWidth > 0 ? static_cast<int>(std::nearbyint(Size.x / SegmentWidth)) : 0;
    // Half the width up, the line's lower edge lies at y 0.
    for (int i = 0; i < count; ++i) line->points.push_back({static_cast<float>(i) * SegmentWidth, Size.y / 2, 0});
}

static const auto kPlatformSpineRegistration = ComponentType<PlatformSpine>("PlatformSpine")
                                                   .Field("Size", &PlatformSpine::Size)
                                                   .Field("SegmentWidth", &PlatformSpine::SegmentWidth)
                                                   .Field("Clone", &PlatformSpine::Clone);

}  // namespace sq
