/*
 * Moves a fixed set of sparks and writes them as diamonds into one mesh. OnCreate sizes the
 * sparks, vertices and triangles from Count. Play gives each spark a new direction, speed and size
 * and sets _age to 0; OnFrame then moves them until _age reaches LifeTime. Calling Play during a
 * burst starts it over with the same sparks.
 */
#include "dressing/ImpactBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

// Sparks lose this share of their speed every second.
static constexpr float kDrag = 3.5f;

void ImpactBurst::OnCreate() {
    _renderer = GetComponent<MeshRenderer>();
    if (!_renderer) _renderer = GetObject().AddComponent<MeshRenderer>();
    // A layer other than "Default" is taken as chosen and left alone.
    if (_renderer->sortingLayer == "Default") _renderer->sortingLayer = "Foreground";
    const size_t n = static_cast<size_t>(std::max(0, Count));
    // The number of sparks is settled here: Play and Rebuild go by _sparks, so a later change of
    // Count has no effect.
    _sparks.resize(n);
    // Four vertices and two triangles per spark, allocated once.
    Mesh& m = _renderer->mesh;
    m.Clear();
    m.vertices.resize(4 * n);
    // Clear colours keep the sparks, all still at the origin, from showing before the first Play.
    m.colors.resize(4 * n, Color::Clear());
    for (size_t i = 0; i < n; ++i) {
        const int b = static_cast<int>(4 * i);
        m.triangles.insert(m.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
}

void ImpactBurst::OnFirstFrame() {
    if (PlayOnCreate) Play();
}

void ImpactBurst::Play() {
    Random& random = GetEngine().GetRandom();
    for (Spark& s : _sparks) {
        // 90 degrees is the object's own up; a Spread of 70 gives angles between 20 and 160
        // degrees.
        const float a = (90 + random.Range(-Spread, Spread)) * kDeg2Rad;
        const float speed = Speed * random.Range(0.45f, 1.0f);
        s.position = {0, 0};
        s.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
        s.size = SparkSize * random.Range(0.6f, 1.2f);
    }
    _age = 0;
    Rebuild();
}

void ImpactBurst::OnFrame() {
    if (!Playing()) return;
    const float dt = DeltaTime();
    _age += dt;
    for (Spark& s : _sparks) {
        s.position += s.velocity * dt;
        // A step of 0.02 s keeps 93% of the speed. The max stops a long frame from turning sparks
        // round: at 0.5 s the factor would be 1 - 1.75 = -0.75.
        s.velocity *= std::max(0.0f, 1 - kDrag * dt);
    }
    // Also runs on the frame where the age passes LifeTime: life is then 1 and the alpha 0, so a
    // burst that is kept leaves nothing visible.
    Rebuild();
    if (!Playing() && DestroyWhenDone) GetScene().Destroy(&GetObject());
}

void ImpactBurst::Rebuild() {
    if (!_renderer) return;
    Mesh& m = _renderer->mesh;
    const float life = LifeTime > 0 ? Clamp01(_age / LifeTime) : 1;
    const Color c = SparkColor.WithAlpha(SparkColor.a * (1 - life));
    // The burst points along the object's up; sparks are drawn in its local
    // space, which carries the turn. A burst on a scaled parent (a platform
    // sized by its scale) undoes the scale so its sparks keep their size.
    const Vec3 scale = GetTransform().LossyScale();
    // A scale of 4 gives a factor of 0.25, which cancels it in the vertices below. A scale near
    // zero is not undone, as the division would blow up.
    const float sx = std::fabs(scale.x) > 1e-6f ? 1 / scale.x : 1, sy = std::fabs(scale.y) > 1e-6f ? 1 / scale.y : 1;
    for (size_t i = 0; i < _sparks.size(); ++i) {
        const Spark& s = _sparks[i];
        // Half the diamond's width, shrinking to half of itself over the life: a size of 5 goes
        // from 2.5 to 1.25.
        const float h = s.size * (1 - 0.5f * life) / 2;
        const Vec2 p = s.position;
        m.vertices[4 * i + 0] = {(p.x - h) * sx, p.y * sy, 0};
        m.vertices[4 * i + 1] = {p.x * sx, (p.y + h) * sy, 0};
        m.vertices[4 * i + 2] = {(p.x + h) * sx, p.y * sy, 0};
        m.vertices[4 * i + 3] = {p.x * sx, (p.y - h) * sy, 0};
        for (int k = 0; k < 4; ++k) m.colors[4 * i + static_cast<size_t>(k)] = c;
    }
}

static const auto kImpactBurstRegistration = ComponentType<ImpactBurst>("ImpactBurst")
                                                 .Field("Count", &ImpactBurst::Count)
                                                 .Field("Speed", &ImpactBurst::Speed)
                                                 .Field("Spread", &ImpactBurst::Spread)
                                                 .Field("LifeTime", &ImpactBurst::LifeTime)
                                                 .Field("SparkSize", &ImpactBurst::SparkSize)
                                                 .Field("SparkColor", &ImpactBurst::SparkColor)
                                                 .Field("PlayOnCreate", &ImpactBurst::PlayOnCreate)
                                                 .Field("DestroyWhenDone", &ImpactBurst::DestroyWhenDone);

}  // namespace sq
