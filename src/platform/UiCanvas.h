#pragma once
// The root of one screen-space interface: every UiRect below it is laid out
// in canvas units, which the canvas scales to the output so a layout made
// for the reference resolution fits every window and phone shape.
//
// Scale modes: Shrink (the default) keeps the whole reference rectangle on
// screen, so widgets anchored to opposite edges never come closer than they
// were drawn; MatchWidthOrHeight blends between fitting the width and the
// height. A portrait window uses PortraitResolution when one is given.
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class UiSystem;

enum class UiScaleMode { Shrink, MatchWidthOrHeight };

class UiCanvas : public Component {
public:
    // ---- designer fields ----
    Vec2 ReferenceResolution{1280, 720};  // canvas units the layout is drawn for
    Vec2 PortraitResolution{0, 0};        // used in portrait windows when set
    UiScaleMode ScaleMode = UiScaleMode::Shrink;
    float MatchWidthOrHeight = 0.5f;      // 0 the width, 1 the height
    int SortOrder = 0;                    // higher: drawn over, and hit first
    bool FitSafeArea = true;              // children inside the safe area
    bool KeyboardNavigation = false;      // menus: arrows / d-pad move the focus

    // ---- engine calls ----
    void OnEnable() override;
    void OnDisable() override;
    ~UiCanvas() override;

    // ---- operations ----
    // Output pixels per canvas unit.
    float Scale() const;
    // Laid out upright: the window is taller than wide and a PortraitResolution is set.
    bool Upright() const;
    // The whole output and the part children lay out in, in UI units
    // (output pixels, origin bottom-left, y up).
    Bounds ScreenRect() const;
    Bounds ContentRect() const;
    // Drawn and hit order among canvases; modal canvases rise above the rest.
    int EffectiveOrder() const;
    UiSystem* System() const { return system_; }

private:
    friend class UiSystem;
    UiSystem* system_ = nullptr;
    int modalDepth_ = 0;  // 0: not modal; otherwise its place on the stack
};

}  // namespace sq
