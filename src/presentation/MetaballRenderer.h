#pragma once
// Blobby matter for backdrops: a few balls drift inside a rectangle and
// every frame the region where their fields add up to 1 is drawn as one
// mesh (marching squares), so they merge and part like drops of goo.
// Cosmetic: its balls draw from their own random source, never the scene's.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "presentation/MetaballSurface.h"

namespace sq {

class MeshRenderer;

class MetaballRenderer : public Component {
public:
    // ---- designer fields ----
    int numberOfBalls = 6;
    // The balls' box and the sampled area, local units (a hundred to the
    // blob's height and a half).
    Vec2 boundsPosition{-300, -200};
    Vec2 boundsSize{600, 300};
    Vec2 gridResolution{80, 80};  // samples along x and y
    Color color{1, 1, 1, 1};      // the surface's colour
    float minRadius = 20, maxRadius = 70;  // local units
    float riseSpeed = 100;        // units per second of the one ball that moves at first

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;

    // ---- operations ----
    const std::vector<Metaball>& Balls() const { return _metaballs; }
    std::vector<Metaball>& Balls() { return _metaballs; }
    // Moves the balls by `dt` seconds and rebuilds the mesh.
    void Advance(float dt);

private:
    Bounds Box() const { return {boundsPosition, boundsPosition + boundsSize}; }

    std::vector<Metaball> _metaballs;
    MetaballSurface surface_;
    MeshRenderer* renderer_ = nullptr;
    Random random_;
};

}  // namespace sq
