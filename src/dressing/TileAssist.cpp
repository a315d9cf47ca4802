/*
 * Turns the object's world scale into texture repeats and writes them, with the offset, to the
 * renderer's material. This happens once at the first frame; after a later change of scale or
 * fields, SetTextureSettings must be called again.
 */
#include "dressing/TileAssist.h"

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

void TileAssist::OnFirstFrame() { SetTextureSettings(); }

void TileAssist::SetTextureSettings() {
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    const Vec3 scale = GetTransform().LossyScale();
    // An axis that is switched off, or has a zero ScaleBy, is divided by its own scale and so gets
    // one repeat. Scale 6 with ScaleBy 2 gives 3.
    const float byX = ScaleX && ScaleBy.x != 0 ? ScaleBy.x : scale.x;
    const float byY = ScaleY && ScaleBy.y != 0 ? ScaleBy.y : scale.y;
    // A zero divisor counts as one repeat, which avoids 0 / 0.
    const float sx = (byX != 0 ? scale.x / byX : 1) * Tiling.x;
    const float sy = (byY != 0 ? scale.y / byY : 1) * Tiling.y;
    if (!Texture.empty()) renderer->material.SetTexture("_MainTex", Texture);
    renderer->material.SetFloat("_MainTex_ScaleX", sx);
    renderer->material.SetFloat("_MainTex_ScaleY", sy);
    renderer->material.SetFloat("_MainTex_OffsetX", Offset.x);
    renderer->material.SetFloat("_MainTex_OffsetY", Offset.y);
}

static const auto kTileAssistRegistration = ComponentType<TileAssist>("TileAssist")
                                                .Field("Texture", &TileAssist::Texture)
                                                .Field("ScaleX", &TileAssist::ScaleX)
                                                .Field("ScaleY", &TileAssist::ScaleY)
                                                .Field("ScaleBy", &TileAssist::ScaleBy)
                                                .Field("Offset", &TileAssist::Offset)
                                                .Field("Tiling", &TileAssist::Tiling);

}  // namespace sq
