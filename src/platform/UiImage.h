#pragma once
// An interface image filling its rect: a PNG from the assets drawn as nine
// slices (corners kept, edges and centre stretched), or, with no texture, a
// rounded rectangle with an optional outline and soft drop shadow, its edges
// feathered over a pixel so they stay smooth at any scale. Panels are
// images that block the pointer.
#include <string>
#include <vector>

#include "platform/Render.h"

namespace sq {

class UiRect;

class UiImage : public Renderer {
public:
    // ---- designer fields ----
    std::string Texture;           // empty: a rounded rectangle
    Vec2 SliceMin{0, 0};           // texture pixels kept at the left and bottom
    Vec2 SliceMax{0, 0};           // and at the right and top
    float CornerRadius = 12;       // canvas units
    float OutlineWidth = 0;        // canvas units
    Color OutlineColor{0, 0, 0, 0.35f};
    Vec2 ShadowOffset{0, 0};       // canvas units; zero: no shadow
    float ShadowSoftness = 8;      // canvas units of blur
    Color ShadowColor{0, 0, 0, 0.3f};
    bool BlocksPointer = false;    // touches on it go no further

    // Multiplies the colour: a widget's face (pressed, focused, disabled).
    Color Tint = Color::White();

    // ---- engine calls ----
    void OnCreate() override;
    void Draw(RenderPass& pass) override;

private:
    void DrawSlices(RenderPass& pass, const Bounds& rect, float scale);
    UiRect* rect_ = nullptr;
    std::vector<Vec2> outline_;  // kept across frames so drawing allocates nothing
};

}  // namespace sq
