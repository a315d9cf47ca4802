#pragma once
// The finished look of a piece of solid terrain, drawn over its plain fill:
// a lit band of grass (or moss, or snow, by the world's palette) along every
// edge that faces up, with a soft bright rim and a feathered top, a darker
// rim along the other edges, and pebbles scattered through the body.
// Reads the outline of the object's box or polygon collider.
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace sq {

class TerrainSkin : public Renderer {
public:
    // ---- designer fields ----
    int World = 0;              // palette of world 1..5; 0: the scene's world
    float TopBand = 18;         // units of the lit band below an upward edge
    float RimWidth = 5;         // units of the darker rim inside the other edges
    float PebbleSpacing = 70;   // units between pebbles (0: none)

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void Draw(RenderPass& pass) override;

    // The outline in local space, counter-clockwise.
    const std::vector<Vec2>& Outline() const { return outline_; }

private:
    void Band(RenderPass& pass, Vec2 a, Vec2 b, Vec2 inward, float width, Color outer, Color inner);
    void Flush(RenderPass& pass);

    std::vector<Vec2> outline_;
    std::vector<Vec3> pebbles_;  // local x, y and radius
    Color soil_, grass_, grassDark_, rimLight_, rimDark_, pebble_;
};

}  // namespace sq
