#pragma once
// Sorting of a renderer: layer name and order within it.
#include <cstdint>
#include <string>

namespace sq {

struct SpriteProperties {
    std::string SortingLayerName = "Default";
    int32_t SortingLayerOrder = 0;
    int32_t SortingLayerIndex = 0;  // position in the editor's layer list; unused while playing

    SpriteProperties() = default;
    SpriteProperties(std::string name, int32_t order) : SortingLayerName(std::move(name)), SortingLayerOrder(order) {}
};

}  // namespace sq
