#pragma once
// Fills a polygon outline with a flat or top-to-bottom shaded mesh: the
// cheap look of polygon terrain. The level loader hands it the polygon's
// points (as it does the PolygonCollider beside it); at creation it
// triangulates them into the object's MeshRenderer, adding one if missing.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class PolygonFill : public Component {
public:
    std::vector<Vec2> Points;                     // local outline, either winding
    Color TopColor{0.36f, 0.62f, 0.38f, 1};       // colour at the highest point
    Color BottomColor{0.22f, 0.40f, 0.26f, 1};    // colour at the lowest point

    void OnCreate() override;

    // Rebuilds the mesh from Points (after changing them at run time).
    void Rebuild();
};

}  // namespace sq
