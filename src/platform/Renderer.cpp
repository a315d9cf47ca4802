/*
 * Looks up material properties by name with a fallback for absent keys, turns a sorting layer's
 * name into its index in the project's back-to-front list, and ties a renderer's registration to
 * being enabled.
 */
#include <array>

#include "platform/Engine.h"
#include "platform/Project.h"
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
    // Static, so the returned reference stays valid when the key is absent.
    static const std::string kNone;
    auto it = textures.find(key);
    return it != textures.end() ? it->second : kNone;
}

// ---- SortingLayers ----

int SortingLayers::Order(std::string_view layerName) {
    const std::vector<std::string>& backToFront = Project::Get().sortingLayers;
    // An unknown name gets the index of Default, or 0 without one: in {Back, Default, Front},
    // "Fog" gives 1.
    int defaultOrder = 0;
    for (size_t i = 0; i < backToFront.size(); ++i) {
        if (backToFront[i] == layerName) return static_cast<int>(i);
        if (backToFront[i] == "Default") defaultOrder = static_cast<int>(i);
    }
    return defaultOrder;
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
