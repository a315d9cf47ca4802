#pragma once
// Texture tiling of a scaled object: the texture repeats per ScaleBy units
// instead of stretching across the object.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class TileAssist : public Component {
public:
    std::string Texture;
    bool ScaleX = false;
    bool ScaleY = false;
    Vec2 ScaleBy{1, 1};
    Vec2 Offset{};
    Vec2 Tiling{1, 1};

    void OnFirstFrame() override;
    void SetTextureSettings();
};

}  // namespace sq
