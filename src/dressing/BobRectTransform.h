#pragma once
// A screen element that bobs: its anchored position (and, if asked, its
// scale) swings on bob waves. Each wave is a range (from, to) and a timing
// (period in seconds, phase in periods).
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class UiRect;

class BobRectTransform : public Component {
public:
    Vec2 XBobRange{0, 0}, XBobTiming{1, 0};  // canvas units; seconds, periods
    Vec2 YBobRange{0, 6}, YBobTiming{1.6f, 0};
    bool BobScale = false;
    Vec2 ScaleBobRange{0, 0.05f}, ScaleBobTiming{1.2f, 0};  // added to the start scale

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    UiRect* rect_ = nullptr;
    Vec2 startPosition_{};
    float startScale_ = 1;
};

}  // namespace sq
