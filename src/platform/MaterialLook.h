#pragma once
// What a renderer's material does to what it draws; internal to the render
// system. "_TintColor" multiplies every colour. "_Threshold" (0..1, 0:
// none) is how far the picture has turned to its infected look: the
// "_SecondaryTex" texture when the material names one, else the picture
// itself drained of colour and darkened. On a texture the change dissolves
// in through "_TransitionMask" (darker texels turn first; a fixed cloud of
// noise when unset) with an edge "_Falloff" wide; untextured shapes turn
// evenly.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace sq::material_look {

inline constexpr float kDefaultFalloff = 0.08f;

struct Look {
    Color tint = Color::White();
    float threshold = 0;  // 0..1
    float falloff = kDefaultFalloff;
    const std::string* secondary = nullptr;  // texture names, null when unset
    const std::string* mask = nullptr;
    bool Infected() const { return threshold > 0; }
};

Look Of(const Material* material);

// A colour turned `amount` (0..1) of the way to its infected look.
Color Infected(Color c, float amount);

// The infection steps textures are made at: a threshold quantised, so an
// animated cure makes a few dozen textures, not one a frame.
inline constexpr int kThresholdSteps = 32;
int ThresholdStep(float threshold);

// The dissolve applied to an image's texels (RGBA8, rows top to bottom, of
// `designSize` texture pixels at scale 1 so the noise looks alike at every
// scale). `secondary` and `mask` are images of their own sizes, sampled at
// the same place; either may be empty.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
void Dissolve(Image& image, Vec2 designSize, float threshold, float falloff, const Image& secondary,
              const Image& mask);

}  // namespace sq::material_look
