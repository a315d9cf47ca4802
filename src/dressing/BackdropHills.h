#pragma once
// A band of soft rolling hills behind the level, one of a few depth layers:
// it moves with the camera by Depth (0 stays in the world, 1 rides with the
// view), so nearer layers slide past faster than far ones. Drawn straight
// from the view each frame, it never ends however far the level reaches.
// The hills are lit from above (lighter crests, a soft lit rim) and take
// their colours from the world's palette, hazier the farther they are.
#include "platform/Math.h"
#include "platform/Render.h"

namespace sq {

class BackdropHills : public Renderer {
public:
    // ---- designer fields ----
    int World = 0;              // palette of world 1..5; 0: the scene's world (world 1 outside world scenes)
    float Depth = 0.6f;         // 0 near (fixed in the world) .. 1 far (rides with the camera)
    float Haze = 0.5f;          // 0: the world's foliage colour .. 1: the sky's
    float BaseHeight = 0;       // units of the hills' foot above the view's bottom at camera y 0
    float Height = 220;         // units the crests rise above the foot
    float Wavelength = 900;     // units between two big crests
    float Seed = 0;             // shifts the hills' shape
    float Step = 16;            // units between two columns

    // ---- engine calls ----
    void OnCreate() override;
    void Draw(RenderPass& pass) override;

    // The crest's height above the foot at x in the layer's own space.
    float Crest(float x) const;

private:
    Color top_, bottom_, rim_;
};

}  // namespace sq
