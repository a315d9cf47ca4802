#pragma once
// Sets one named property on the materials of the renderers of its object
// when it is created, so levels and prefabs can give a sprite its tint
// ("_TintColor"), its infection ("_Threshold") or a texture ("_SecondaryTex")
// as data. Code sets them on Renderer::material directly.
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

enum class MaterialPropertyKind { Float, Color, Texture };

class MaterialProperty : public Component {
public:
    // ---- designer fields ----
    std::string Property;  // "_Threshold", "_TintColor", ...
    MaterialPropertyKind Kind = MaterialPropertyKind::Float;
    float Value = 0;
    Color Tint = Color::White();
    std::string Texture;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Apply();
};

}  // namespace sq
