#pragma once
// A nine-slice quad: a centre area with a border of fixed width around it,
// the border's texture edges kept at a fixed share of the texture. Built
// once when the level loads (there is no editor to rebuild it live).
#include <cstdint>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace sq {

class QuadNineSlice : public Component {
public:
    enum class Handle : int32_t {
        UpLeft = 0, UpMiddle = 1, UpRight = 2,
        MidLeft = 3, MidMiddle = 4, MidRight = 5,
        DownLeft = 6, DownMiddle = 7, DownRight = 8,
    };

    // ---- designer fields ----
    bool buildNow = true;
    Vec2 area{4, 3};              // units: size of the quad
    float borderWidth = 0.5f;     // units
    float textureUvBorder = 0.25f;  // share of the texture each border takes, 0..0.5
    Handle pivot = Handle::MidMiddle;
    bool pivotInsideBorder = false;
    bool sizeIncludesBorder = true;  // area includes the border

    // ---- engine calls ----
    void OnCreate() override;

    // ---- operations ----
    void SetVisibility(bool newState);
    void Build();
    void SetSize(Vec2 size);
    Mesh CreateNine(Vec2 size, float border, float uvWidth) const;
    Vec3 GetHandle() const { return GetHandle(pivot); }
    static Vec3 GetHandle(Handle refHandle);
    Vec3 GetPivot() const { return GetPivot(area, borderWidth); }
    Vec3 GetPivot(Vec2 size, float border) const;
    // Makes the border non-negative and the texture border 0..0.5.
    void CleanPublicVariables();

private:
    MeshRenderer* _renderer = nullptr;
};

}  // namespace sq
