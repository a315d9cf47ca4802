#pragma once
// A strip drawn along a platform's top: a line as wide as Size.y, with a
// point every SegmentWidth units across Size.x.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class DeformablePlatform;

class PlatformSpine : public Component {
public:
    Vec2 Size{100, 10};       // units: length and width of the strip
    float SegmentWidth = 6;   // units between points
    Weak<Object> Clone;       // not read

    void OnFirstFrame() override;
};

}  // namespace sq
