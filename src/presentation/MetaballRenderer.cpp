/*
 * Scatters balls along a line in a box, moves them at constant velocity with bounces at the edges,
 * and retraces their common surface each frame. OnCreate sets up the balls and the grid before
 * Advance can build from them. Just the last ball is given a velocity at creation; the others rest
 * until something sets theirs through Balls().
 */
#include "presentation/MetaballRenderer.h"

#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

namespace {
// The balls' own source: the same goo every run, whatever the level draws.
constexpr uint64_t kBallSeed = 0x6d657461ULL;
}  // namespace

void MetaballRenderer::OnCreate() {
    GetObject().SetCosmetic(true);
    renderer_ = GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = GetObject().AddComponent<MeshRenderer>();
    renderer_->color = color;
    random_.Seed(kBallSeed + GetObject().Id());
    // Advance reads the box again each frame, but the sampling grid is set up just here, so later
    // changes to the bounds move the bounce edges and not the traced area.
    const Bounds box = Box();
    _metaballs.clear();
    for (int i = 0; i < numberOfBalls; ++i) {
        Metaball ball;
        ball.radius = random_.Range(minRadius, maxRadius);
        // The balls start on the local line y = 0, which the default box (-200 to 100) contains.
        ball.position = {random_.Range(box.min.x, box.max.x), 0, 0};
        _metaballs.push_back(ball);
    }
    // The last ball rises and sets the others going as it passes.
    if (!_metaballs.empty()) _metaballs.back().velocity = {0, riseSpeed, 0};
    surface_.Setup(box, gridResolution);
    surface_.Build(_metaballs, renderer_->mesh);
}

void MetaballRenderer::OnFrame() { Advance(DeltaTime()); }

void MetaballRenderer::Advance(float dt) {
    const Bounds box = Box();
    for (Metaball& b : _metaballs) {
        b.position += b.velocity * dt;
        // A bounce flips the velocity and leaves the position alone, so a ball may overshoot by up
        // to one step. At y = 95, speed 100 and dt 0.1 it reaches 105, past the edge at 100, and
        // the next equal step returns it to 95.
        if (b.position.x < box.min.x || b.position.x > box.max.x) b.velocity.x = -b.velocity.x;
        if (b.position.y < box.min.y || b.position.y > box.max.y) b.velocity.y = -b.velocity.y;
    }
    if (renderer_) surface_.Build(_metaballs, renderer_->mesh);
}

namespace {
const bool kMetaballRendererRegistration = [] {
    ComponentType<MetaballRenderer>("MetaballRenderer")
        .Field("numberOfBalls", &MetaballRenderer::numberOfBalls)
        .Field("boundsPosition", &MetaballRenderer::boundsPosition)
        .Field("boundsSize", &MetaballRenderer::boundsSize)
        .Field("gridResolution", &MetaballRenderer::gridResolution)
        .Field("color", &MetaballRenderer::color)
        .Field("minRadius", &MetaballRenderer::minRadius)
        .Field("maxRadius", &MetaballRenderer::maxRadius)
        .Field("riseSpeed", &MetaballRenderer::riseSpeed);
    return true;
}();
}  // namespace

}  // namespace sq
