/*
 * Emits particles at a steady rate, moves them under gravity in world space and rebuilds one mesh
 * from them each frame. Advance does the whole step in order: emission, motion, conversion to
 * local balls, then material values and surface. The balls run parallel to the particles, index
 * for index. OnCreate has to run first, since it sets up the renderer, the emission interval and
 * the surface grid.
 */
#include "presentation/MetaballParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/UtilityFunctions.h"
#include "platform/Registry.h"
#include "platform/Render.h"

namespace sq {

namespace {
constexpr uint64_t kParticleSeed = 0x676f6fULL;
}  // namespace

void MetaballParticleSystem::OnCreate() {
    GetObject().SetCosmetic(true);
    renderer_ = GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = GetObject().AddComponent<MeshRenderer>();
    renderer_->color = color;
    renderer_->material.SetFloat("_ArrayLen", 0);
    // Adding the object's id gives two fountains different random sequences.
    random_.Seed(kParticleSeed + GetObject().Id());
    // A negative maximum counts as 0; cast straight to size_t it would become a huge number.
    const int cap = std::max(MaxParticles, 0);
    _particles.reserve(static_cast<size_t>(cap));
    balls_.reserve(static_cast<size_t>(cap));
    // At 10 particles per second the interval is 0.1 seconds. A rate of zero or less gets an
    // interval too long to be reached in play, which also avoids a division by zero.
    timeIntervalForAParticle = RateOverTime > 0 ? 1.0f / static_cast<float>(RateOverTime) : 1e30f;
    surface_.Setup({SurfacePosition, SurfacePosition + SurfaceSize}, SurfaceResolution);
}

void MetaballParticleSystem::OnFrame() { Advance(DeltaTime()); }

// Interpolates linearly between neighbouring curve entries. With {1, 3, 2} and t = 0.75, at is
// 1.5, so the result lies halfway between 3 and 2: 2.5.
float MetaballParticleSystem::SizeFactor(float t) const {
    if (SizeOverTimeCurve.empty()) return 1;
    if (SizeOverTimeCurve.size() == 1) return SizeOverTimeCurve[0];
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(SizeOverTimeCurve.size() - 1);
    // At t = 1 the position is the last index; holding i one below it keeps i + 1 inside the
    // vector and still yields the last entry.
    const size_t i = std::min(static_cast<size_t>(at), SizeOverTimeCurve.size() - 2);
    return SizeOverTimeCurve[i] + (SizeOverTimeCurve[i + 1] - SizeOverTimeCurve[i]) * (at - static_cast<float>(i));
}

// Only the centre goes through the object's transform; the extents are added along the world axes.
// Each particle takes three random draws in a fixed order: x, y, then angle.
void MetaballParticleSystem::Emit() {
    MetaballParticle p;
    const Transform& t = GetTransform();
    const Vec3 centre = t.TransformPoint({EmissionCentre.x, EmissionCentre.y, 0});
    p.Position = centre + Vec3{random_.Range(-EmissionExtents.x, EmissionExtents.x),
                               random_.Range(-EmissionExtents.y, EmissionExtents.y), 0};
    const Vec3 up = t.Up();
    const Vec2 dir = UtilityFunctions::RotateVector(random_.Range(-EmmisionRadius, EmmisionRadius), {up.x, up.y});
    // Normalizing after the z part of up is dropped makes the launch speed StartSpeed even when
    // the object is tilted out of the plane.
    p._velocity = Vec3{dir.x, dir.y, 0}.Normalized() * StartSpeed;
    p._gravityModifier = GravityModifier;
    p.Size = StartSize * SizeFactor(0);
    _particles.push_back(p);
}

void MetaballParticleSystem::Advance(float dt) {
    timeToRelease += dt;
    const size_t cap = static_cast<size_t>(std::max(MaxParticles, 0));
    // The timer gathers frame times until one interval has passed. At rate 10 with 0.016-second
    // frames, the seventh frame brings it to 0.112 and one particle is emitted; a single frame of
    // 0.42 seconds emits four.
    if (timeToRelease > timeIntervalForAParticle && _particles.size() < cap) {
        const long wanted = std::lround(timeToRelease * static_cast<float>(RateOverTime));
        const size_t room = cap - _particles.size();
        for (size_t n = std::min(static_cast<size_t>(std::max(wanted, 0L)), room); n > 0; --n) Emit();
        timeToRelease = 0;
    }
    const Transform& t = GetTransform();
    balls_.resize(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        MetaballParticle& p = _particles[i];
        // Velocity changes before position, so the new speed already counts in this step. By
        // default the pull is 490.5 units per second², and a particle launched straight up at 300
        // peaks after about 0.6 seconds.
        p._velocity += Vec3{0, -1, 0} * (p._gravityModifier * kGravity * dt);
        p.Position += p._velocity * dt;
        // The size is read before the age grows, so a new particle starts at the head of the
        // curve. Past StartLifetime it keeps the last entry.
        p.Size = StartSize * SizeFactor(StartLifetime > 0 ? p.LifeTime / StartLifetime : 1);
        p.LifeTime += dt;
        // The mesh belongs to this object, so world positions are brought into its local space
        // before tracing.
        balls_[i].position = t.InverseTransformPoint(p.Position);
        balls_[i].radius = p.Size * 0.5f;
    }
    // Without a renderer the particles still move; just the drawing is skipped.
    if (!renderer_) return;
    Material& m = renderer_->material;
    if (const Object* ref = particle.get()) {
        const Vec3 c1 = t.InverseTransformPoint(ref->GetTransform().Position());
        m.SetColor("_C1", Color(c1.x, c1.y, c1.z, 0));
    }
    m.SetFloat("_ArrayLen", static_cast<float>(_particles.size()));
    surface_.Build(balls_, renderer_->mesh);
}

namespace {
const bool kMetaballParticleSystemRegistration = [] {
    ComponentType<MetaballParticleSystem>("MetaballParticleSystem")
        .Field("StartLifetime", &MetaballParticleSystem::StartLifetime)
        .Field("StartSpeed", &MetaballParticleSystem::StartSpeed)
        .Field("StartSize", &MetaballParticleSystem::StartSize)
        .Field("SizeOverTimeCurve", &MetaballParticleSystem::SizeOverTimeCurve)
        .Field("GravityModifier", &MetaballParticleSystem::GravityModifier)
        .Field("MaxParticles", &MetaballParticleSystem::MaxParticles)
        .Field("EmissionCentre", &MetaballParticleSystem::EmissionCentre)
        .Field("EmissionExtents", &MetaballParticleSystem::EmissionExtents)
        .Field("EmmisionRadius", &MetaballParticleSystem::EmmisionRadius)
        .Field("RateOverTime", &MetaballParticleSystem::RateOverTime)
        .Field("particle", &MetaballParticleSystem::particle)
        .Field("SurfacePosition", &MetaballParticleSystem::SurfacePosition)
        .Field("SurfaceSize", &MetaballParticleSystem::SurfaceSize)
        .Field("SurfaceResolution", &MetaballParticleSystem::SurfaceResolution)
        .Field("color", &MetaballParticleSystem::color);
    return true;
}();
}  // namespace

}  // namespace sq
