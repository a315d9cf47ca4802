#include <array>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

// ---- Material ----

Color Material::GetColor(std::string_view key, Color fallback) const {
    auto it = colors.find(key);
    return it != colors.end() ? it->second : fallback;
}

float Material::GetFloat(std::string_view key, float fallback) const {
    auto it = floats.find(key);
    return it != floats.end() ? it->second : fallback;
}

const std::string& Material::GetTexture(std::string_view key) const {
    static const std::string kNone;
    auto it = textures.find(key);
    return it != textures.end() ? it->second : kNone;
}

// ---- SortingLayers ----

int SortingLayers::Order(std::string_view layerName) {
    static constexpr std::array<std::string_view, 6> kBackToFront = {"Background", "Default", "Platform",
                                                                     "Player",     "Foreground", "UI"};
    for (size_t i = 0; i < kBackToFront.size(); ++i)
        if (kBackToFront[i] == layerName) return static_cast<int>(i);
    return 1;  // "Default"
}

// ---- Renderer ----

Renderer::~Renderer() {
    if (system_) system_->Unregister(this);
}

void Renderer::OnEnable() { GetScene().GetEngine().GetRender().Register(this); }

void Renderer::OnDisable() {
    if (system_) system_->Unregister(this);
}

}  // namespace sq
