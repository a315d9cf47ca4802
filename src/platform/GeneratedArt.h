#pragma once
// Textures drawn by code. The game defines each under a texture name
// ("art/cuddly/coin") with its size in texture pixels at its design scale
// and how to draw it on a VectorCanvas of that size; renderers, interface
// images and materials name it as they name a PNG of the assets, and a
// definition wins over a file of the same name. The render system draws
// each at the scale it is shown at (in steps of a quarter octave, never
// larger than shown), so the
// art stays crisp from a small window to a large screen; texture sizes
// (nine-slice borders) are always the design size.
//
// Definitions are made while the game's libraries load and only read
// afterwards, as the Project is.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/VectorCanvas.h"

namespace sq {

struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, straight alpha
};

class GeneratedArt {
public:
    using Drawing = std::function<void(VectorCanvas&)>;
    // A second definition of a name replaces the first.
    static void Define(std::string name, Vec2 size, Drawing draw);
    static bool Knows(std::string_view name);
    static Vec2 Size(std::string_view name);  // zero when unknown
    static std::vector<std::string> Names();  // sorted
    // The image at `scale` times its design size; empty for an unknown name.
    static ArtImage Draw(std::string_view name, float scale);
    // The scale a texture is drawn at to be shown at `wanted` times its
    // design size: the step at or just below it, within [1/8, 8].
    static float ScaleStep(float wanted);
    static int StepIndex(float wanted);
    static float StepScale(int index);
};

}  // namespace sq
