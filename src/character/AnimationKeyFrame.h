#pragma once
// One key-frame of the blob's animation: offsets of the four key points
// (and their Bézier controls) from their rest places, and where the two
// eyes sit. Eye positions are contour coordinates: x is the distance along
// the bottom from the bottom-left corner, y the height above it.
#include <array>
#include <string>
#include <vector>

#include "core/BezeirPoint.h"
#include "platform/Math.h"

namespace sq {

struct AnimationKeyFrame {
    std::string Name;
    std::array<BezeirPoint, 4> KeyPoints;  // offsets from the key points' rest positions, units
    Vec3 LeftEyePosition, LeftEyeScale, RightEyePosition, RightEyeScale;
    // A bendy frame plays until key 2's watched control point has nearly
    // arrived, then hands over to Then (empty: an ordinary frame).
    std::string Then;
    int Watch = 2;  // 1: key 2's ControlPoint1, otherwise its ControlPoint2
};

// Where a skin's eye rests and how large it is. The place is a fraction of
// the rest rectangle (x along the bottom, y up), so one layout fits the
// normal, tall and flat shapes alike; a scale of zero hides the eye.
struct EyeLayout {
    Vec2 BasePosition;
    Vec3 BaseScale{1, 1, 1};
};

struct EyeControll {
    EyeLayout leftEye, rightEye;
};

// The blob's frames: every name the behaviour asks for ("Idle",
// "WalkingRight", "Jump", "Landing", "DashUp", ...).
const std::vector<AnimationKeyFrame>& BlobKeyFrames();
// The eye layouts of the skins, indexed by skin id; skins without a layout
// of their own wear entry 0.
const std::vector<EyeControll>& BlobEyeLayouts();

}  // namespace sq
