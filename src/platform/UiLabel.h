#pragma once
// A text in its rect: aligned across and up and down, wrapped at the rect's
// width when asked, with an outline or a drop shadow for legibility on busy
// backgrounds.
#include <string>

#include "platform/Render.h"

namespace sq {

class UiRect;

class UiLabel : public Renderer {
public:
    // ---- designer fields ----
    std::string Text;         // UTF-8
    float FontSize = 32;      // canvas units of line height
    TextAlign Align = TextAlign::Center;
    float VerticalAlign = 0.5f;  // 0 bottom, 0.5 middle, 1 top
    bool Wrap = false;
    bool Bold = false;
    TextFont Font = TextFont::Body;
    float OutlineWidth = 0;   // canvas units
    Color OutlineColor{0, 0, 0, 0.8f};
    Vec2 ShadowOffset{0, 0};  // canvas units; zero: no shadow
    Color ShadowColor{0, 0, 0, 0.45f};

    // ---- engine calls ----
    void OnCreate() override;
    void Draw(RenderPass& pass) override;

private:
    UiRect* rect_ = nullptr;
};

}  // namespace sq
