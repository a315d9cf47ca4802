// The blob's key-frames and the skins' eye layouts. The offsets are sized
// for the 72 x 48 rest shape and scaled with the shape the blob has.
#include <initializer_list>

#include "character/AnimationKeyFrame.h"

namespace sq {

namespace {

// How round the blob is whatever it does: the top's controls are raised by
// `dome` and the sides' pushed out by `bulge`, so the drawn body reads as a
// soft drop instead of a box even before the drawing rounds its corners.
struct Shape {
    Vec2 p[4];  // key point offsets: bottom-left, top-left, top-right, bottom-right
    float dome = 6, bulge = 3;
};

struct Eyes {
    Vec2 offset;       // both eyes, units
    Vec2 scale{0, 0};  // added to the base scale
};

AnimationKeyFrame Frame(const char* name, Shape s, Eyes e, const char* then = "") {
    AnimationKeyFrame f;
    f.Name = name;
    const auto at = [&](int k) { return Vec3{s.p[k].x, s.p[k].y, 0}; };
    for (int k = 0; k < 4; ++k) f.KeyPoints[static_cast<size_t>(k)] = BezeirPoint(at(k));
    // Side 0 (left) runs key 0 -> key 1, side 1 (top) key 1 -> key 2,
    // side 2 (right) key 2 -> key 3: each side's controls are its start's
    // ControlPoint1 and its end's ControlPoint2.
    f.KeyPoints[0].ControlPoint1 = at(0) + Vec3{-s.bulge, 0, 0};
    f.KeyPoints[1].ControlPoint2 = at(1) + Vec3{-s.bulge, 0, 0};
    f.KeyPoints[1].ControlPoint1 = at(1) + Vec3{0, s.dome, 0};
    f.KeyPoints[2].ControlPoint2 = at(2) + Vec3{0, s.dome, 0};
    f.KeyPoints[2].ControlPoint1 = at(2) + Vec3{s.bulge, 0, 0};
    f.KeyPoints[3].ControlPoint2 = at(3) + Vec3{s.bulge, 0, 0};
    f.LeftEyePosition = f.RightEyePosition = {e.offset.x, e.offset.y, 0};
    f.LeftEyeScale = f.RightEyeScale = {e.scale.x, e.scale.y, 0};
    f.Then = then;
    return f;
}

std::vector<AnimationKeyFrame> MakeFrames() {
    return {
        Frame("Idle", {}, {}),
        Frame("WalkingRight", {{{0, 0}, {5, -2}, {5, -2}, {0, 0}}}, {{4, 0}}),
        Frame("WalkingLeft", {{{0, 0}, {-5, -2}, {-5, -2}, {0, 0}}}, {{-4, 0}}),
        // Rising: stretched up and narrower, leaning into the jump.
        Frame("Jump", {{{4, 0}, {6, 12}, {-6, 12}, {-4, 0}}, 8, 0}, {{0, 5}}),
        Frame("JumpRight", {{{4, 0}, {10, 12}, {-2, 12}, {-4, 0}}, 8, 0}, {{3, 5}}),
        Frame("JumpLeft", {{{4, 0}, {2, 12}, {-10, 12}, {-4, 0}}, 8, 0}, {{-3, 5}}),
        // Falling: a little stretched, the top trailing behind.
        Frame("Fall", {{{3, 0}, {4, 6}, {-4, 6}, {-3, 0}}, 5, 1}, {{0, 3}}),
        Frame("FallingRight", {{{3, 0}, {0, 6}, {-8, 6}, {-3, 0}}, 5, 1}, {{3, 3}}),
        Frame("FallingLeft", {{{3, 0}, {8, 6}, {0, 6}, {-3, 0}}, 5, 1}, {{-3, 3}}),
        // Landing: squashed flat and wide, then it springs back up to Idle
        // (the spring overshoots, which is the wobble).
        Frame("Landing", {{{-6, 0}, {-8, -14}, {8, -14}, {6, 0}}, 3, 6}, {{0, -6}, {0.25f, -0.3f}}, "Idle"),
        Frame("VerticalSquash", {{{-4, 0}, {-6, -8}, {6, -8}, {4, 0}}, 4, 5}, {{0, -3}, {0.15f, -0.2f}}, "Idle"),
        Frame("HorizontalSquash", {{{3, 0}, {4, 8}, {-4, 8}, {-3, 0}}, 6, 0}, {{0, 3}, {-0.1f, 0.15f}}, "Idle"),
        // Dashes: long along the dash, thin across it.
        Frame("DashUp", {{{8, 0}, {10, 20}, {-10, 20}, {-8, 0}}, 10, 0}, {{0, 9}, {-0.15f, 0.2f}}),
        Frame("DashDown", {{{6, 0}, {8, 14}, {-8, 14}, {-6, 0}}, 4, 0}, {{0, -4}, {-0.15f, 0.2f}}),
        Frame("DashRight", {{{-2, 0}, {-2, -8}, {12, -8}, {12, 0}}, 3, 4}, {{8, -2}, {0.15f, -0.15f}}),
        Frame("DashLeft", {{{-12, 0}, {-12, -8}, {2, -8}, {2, 0}}, 3, 4}, {{-8, -2}, {0.15f, -0.15f}}),
    };
}

EyeControll Pair(Vec2 left, Vec2 right, Vec3 leftScale = {1, 1, 1}, Vec3 rightScale = {1, 1, 1}) {
    return {{left, leftScale}, {right, rightScale}};
}

}  // namespace

const std::vector<AnimationKeyFrame>& BlobKeyFrames() {
    static const std::vector<AnimationKeyFrame> frames = MakeFrames();
    return frames;
}

const std::vector<EyeControll>& BlobEyeLayouts() {
    // Fractions of the rest rectangle: 27 and 45 of 72 across, 27 of 48 up
    // for the plain blob.
    static const std::vector<EyeControll> layouts = {
        Pair({0.375f, 0.5625f}, {0.625f, 0.5625f}),  // 0..4 and the effect skins
        Pair({0.375f, 0.5625f}, {0.625f, 0.5625f}),
        Pair({0.375f, 0.5625f}, {0.625f, 0.5625f}),
        Pair({0.375f, 0.5625f}, {0.625f, 0.5625f}),
        Pair({0.375f, 0.5625f}, {0.625f, 0.5625f}),
        Pair({0.30f, 0.54f}, {0.70f, 0.54f}, {1.25f, 1.2f, 1}, {1.25f, 1.2f, 1}),  // 5: wide-eyed
        Pair({0.42f, 0.60f}, {0.58f, 0.60f}, {0.9f, 0.9f, 1}, {0.9f, 0.9f, 1}),    // 6: close-set
        Pair({0.36f, 0.68f}, {0.64f, 0.68f}, {0.8f, 0.8f, 1}, {0.8f, 0.8f, 1}),    // 7: small and high
        Pair({0.50f, 0.56f}, {0.50f, 0.56f}, {1.7f, 1.5f, 1}, {0, 0, 0}),          // 8: one big eye
        Pair({0.36f, 0.50f}, {0.64f, 0.50f}, {1.1f, 0.55f, 1}, {1.1f, 0.55f, 1}),  // 9: sleepy, with its circle
    };
    return layouts;
}

}  // namespace sq
