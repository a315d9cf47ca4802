/*
 * Writes one named value into the material of each renderer on the same object, with Kind choosing
 * which of the three value fields is used. Apply runs at creation and again on the first frame;
 * the second run writes the same property again, so it replaces a value that code gave that
 * property in between.
 */
#include "platform/MaterialProperty.h"

#include <memory>

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void MaterialProperty::OnCreate() { Apply(); }

// Again once the whole object is built: a renderer added after this
// component (a prefab lists components in any order) gets it too.
void MaterialProperty::OnFirstFrame() { Apply(); }

void MaterialProperty::Apply() {
    // No name means there is nothing to set.
    if (Property.empty()) return;
    for (const auto& c : GetObject().Components()) {
        // The list mixes component types, and the cast gives null for those that are not
        // renderers.
        auto* r = dynamic_cast<Renderer*>(c.get());
        if (!r) continue;
        switch (Kind) {
            case MaterialPropertyKind::Float: r->material.SetFloat(Property, Value); break;
            case MaterialPropertyKind::Color: r->material.SetColor(Property, Tint); break;
            case MaterialPropertyKind::Texture: r->material.SetTexture(Property, Texture); break;
        }
    }
}

static const auto kMaterialPropertyType = [] {
    ComponentType<MaterialProperty> type("MaterialProperty");
    type.Field("Property", &MaterialProperty::Property)
        .EnumField("Kind", &MaterialProperty::Kind,
                   {{"Float", static_cast<int>(MaterialPropertyKind::Float)},
                    {"Color", static_cast<int>(MaterialPropertyKind::Color)},
                    {"Texture", static_cast<int>(MaterialPropertyKind::Texture)}})
        .Field("Value", &MaterialProperty::Value)
        .Field("Tint", &MaterialProperty::Tint)
        .Field("Texture", &MaterialProperty::Texture);
    return type;
}();

}  // namespace sq
