#include "platform/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/RendererDetail.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"

namespace sq {
namespace {

// Past this many particles a system is a fog, not an effect; a designer
// value above it is a typo that would make every frame slow.
constexpr int kMaxPool = 10000;
// Corners of a dot: one every few pixels of its rim, so small dots stay
// cheap and large ones stay round.
constexpr int kDotMinSides = 6;
constexpr int kDotMaxSides = 32;
constexpr float kDotPixelsPerSide = 4;
// Width of a dot's fading rim, in output pixels: its edge is smooth instead
// of stair-stepped.
constexpr float kFeatherPixels = 1.0f;
// A soft dot: full colour inside this share of its radius, this much of it
// at that ring, fading to nothing at the edge.
constexpr float kSoftCore = 0.35f;
constexpr float kSoftRingAlpha = 0.75f;
// A frame longer than this is simulated in pieces so fast particles do not
// tunnel through their own gravity arc.
constexpr float kMaxSimulationStep = 1.0f / 30;
// A stall (unscaled time keeps counting through one) is simulated as this
// long, so the next frame does not spend itself catching up.
constexpr float kLongestFrame = 1.0f;  // seconds

// A curve given as evenly spaced keys; an empty curve is 1 throughout.
float Curve(const std::vector<float>& keys, float t) {
    if (keys.empty()) return 1;
    if (keys.size() == 1) return keys[0];
    const float x = Clamp01(t) * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return Lerp(keys[i], keys[i + 1], x - static_cast<float>(i));
}

Vec2 Rotate(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The unit corners of dots of every side count, worked out once.
// Unit outlines of n corners for each look, built once: a circle for dots
// and soft dots, a rounded square (a superellipse) for squares.
const std::vector<Vec2>& DotCorners(int sides, bool square) {
    using Tables = std::array<std::vector<Vec2>, kDotMaxSides + 1>;
    static const std::array<Tables, 2> tables = [] {
        std::array<Tables, 2> t;
        for (int n = kDotMinSides; n <= kDotMaxSides; ++n)
            for (int i = 0; i < n; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
                const float c = std::cos(a), s = std::sin(a);
                t[0][static_cast<size_t>(n)].push_back({c, s});
                // |x|^4 + |y|^4 = 1: flat sides, round corners.
                const float k = 1 / std::sqrt(std::sqrt(c * c * c * c + s * s * s * s));
                t[1][static_cast<size_t>(n)].push_back({c * k, s * k});
            }
        return t;
    }();
    return tables[square ? 1 : 0][static_cast<size_t>(std::clamp(sides, kDotMinSides, kDotMaxSides))];
}

}  // namespace

void ParticleSystem::OnCreate() {
    if (!seeded_) {
        // A cosmetic effect (dressing, the blob's trail) never draws from the
        // scene's source: play would change with the decoration.
        uint64_t seed = static_cast<uint64_t>(Seed);
        if (Seed == 0 && GetObject().Cosmetic()) {
            seed = 1469598103934665603ULL;
            for (unsigned char c : GetObject().Name()) seed = (seed ^ c) * 1099511628211ULL;
        } else if (Seed == 0) {
            seed = GetEngine().GetRandom().NextU32();
        }
        random_.Seed(seed);
        seeded_ = true;
    }
    EnsurePool();
}

void ParticleSystem::OnFirstFrame() {
    if (PlayOnCreate && !emitting_) Play();
}

void ParticleSystem::EnsurePool() {
    MaxParticles = std::clamp(MaxParticles, 0, kMaxPool);
    particles_.reserve(static_cast<size_t>(MaxParticles));
    // Bursts are read in time order however the designer listed them.
    sortedBursts_ = Bursts;
    std::sort(sortedBursts_.begin(), sortedBursts_.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
}

void ParticleSystem::Play() {
    EnsurePool();
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // A burst at the cycle's start goes off with the play call, not a frame later.
    Simulate(0);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::OnFrame() {
    const Time& time = GetEngine().GetTime();
    Simulate(UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    if (DestroyWhenDone && !IsAlive()) GetScene().Destroy(&GetObject());
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) return;
    seconds = std::min(seconds, kLongestFrame);
    // Emission over the frame: bursts whose time came, and the rate.
    if (emitting_) {
        const float cycle = std::max(Duration, 1e-3f);
        float left = seconds;
        for (;;) {
            const float step = std::min(left, cycle - cycleTime_);
            cycleTime_ += step;
            left -= step;
            while (nextBurst_ < sortedBursts_.size() && sortedBursts_[nextBurst_].x <= cycleTime_) {
                Spawn(static_cast<int>(sortedBursts_[nextBurst_].y));
                ++nextBurst_;
            }
            rateCarry_ += std::max(Rate, 0.0f) * step;
            const int due = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(due);
            Spawn(due);
            if (cycleTime_ < cycle) break;
            if (!Looping) {
                emitting_ = false;
                break;
            }
            cycleTime_ = 0;
            nextBurst_ = 0;
            if (left <= 0) break;
        }
    }

    // Motion, in pieces no longer than a short frame.
    Vec2 gravity = Gravity;
    if (!WorldSpace) gravity = Rotate(gravity, -GetTransform().Rotation());
    for (float left = seconds; left > 0;) {
        const float dt = std::min(left, kMaxSimulationStep);
        left -= dt;
        const float keep = std::max(0.0f, 1 - Drag * dt);
        for (Particle& p : particles_) {
            p.velocity += gravity * dt;
            p.velocity *= keep;
            p.position += p.velocity * dt;
            p.age += dt;
        }
    }
    // Swap-remove the dead: order changes, but the same way on every run.
    for (size_t i = 0; i < particles_.size();) {
        if (particles_[i].age >= particles_[i].life) {
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
}

Vec2 ParticleSystem::ShapePoint(Vec2& outward) {
    switch (Shape) {
        case EmitShape::Point: return {};
        case EmitShape::Circle: {
            const float a = random_.Range(0.0f, 2 * kPi);
            outward = {std::cos(a), std::sin(a)};
            // Uniform over the disc's area, not bunched at the centre.
            const float r = FromRim ? Radius : Radius * std::sqrt(random_.Value());
            return outward * r;
        }
        case EmitShape::Box: {
            const Vec2 half = BoxSize * 0.5f;
            if (!FromRim) return {random_.Range(-half.x, half.x), random_.Range(-half.y, half.y)};
            // A point on the outline, each side as likely as its length.
            const float perimeter = 2 * (BoxSize.x + BoxSize.y);
            float d = random_.Range(0.0f, perimeter);
            if (d < BoxSize.x) return {-half.x + d, -half.y};
            d -= BoxSize.x;
            if (d < BoxSize.y) return {half.x, -half.y + d};
            d -= BoxSize.y;
            if (d < BoxSize.x) return {half.x - d, half.y};
            d -= BoxSize.x;
            return {-half.x, half.y - d};
        }
        case EmitShape::Edge: return {random_.Range(-0.5f, 0.5f) * BoxSize.x, 0};
    }
    return {};
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const float rotation = t.Rotation();
    const Vec2 origin = t.Position().xy();
    const int n = std::min(count, MaxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < n; ++i) {
        Particle p;
        Vec2 outward{0, 1};
        Vec2 local = ShapePoint(outward);
        const float angle = Direction + random_.Range(-Spread, Spread);
        const float speed = random_.Range(std::min(SpeedMin, SpeedMax), std::max(SpeedMin, SpeedMax));
        Vec2 velocity = Vec2{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)} * speed;
        if (WorldSpace) {
            local = origin + Rotate(local, rotation);
            velocity = Rotate(velocity, rotation);
        }
        p.position = local;
        p.velocity = velocity;
        p.life = std::max(1e-3f, random_.Range(std::min(LifeTimeMin, LifeTimeMax), std::max(LifeTimeMin, LifeTimeMax)));
        p.size = random_.Range(std::min(SizeMin, SizeMax), std::max(SizeMin, SizeMax));
        // The game sets start colours as the material's "_StartColor" too.
        p.color = material.GetColor("_StartColor", StartColor);
        particles_.push_back(p);
    }
}

Bounds ParticleSystem::ParticleBounds() const {
    if (particles_.empty()) return {};
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    float largest = 0;
    for (const Particle& p : particles_) {
        b.min = {std::min(b.min.x, p.position.x), std::min(b.min.y, p.position.y)};
        b.max = {std::max(b.max.x, p.position.x), std::max(b.max.y, p.position.y)};
        largest = std::max(largest, p.size);
    }
    if (!WorldSpace) {
        // The corners of the local box, carried into the world.
        const Transform& t = GetTransform();
        const Vec2 origin = t.Position().xy();
        const float rotation = t.Rotation();
        Bounds w{{1e30f, 1e30f}, {-1e30f, -1e30f}};
        for (Vec2 c : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
            const Vec2 p = origin + Rotate(c, rotation);
            w.min = {std::min(w.min.x, p.x), std::min(w.min.y, p.y)};
            w.max = {std::max(w.max.x, p.x), std::max(w.max.y, p.y)};
        }
        b = w;
    }
    float grow = 0;
    for (float k : SizeOverLife) grow = std::max(grow, k);
    b.Expand(0.5f * largest * (SizeOverLife.empty() ? 1 : grow));
    return b;
}

void ParticleSystem::Draw(RenderPass& pass) {
    if (particles_.empty()) return;
    // Culled as a whole before any vertex is built.
    if (!ParticleBounds().Overlaps(pass.visible)) return;
    BuildGeometry(pass);
}

void ParticleSystem::BuildGeometry(RenderPass& pass) {
    // Every particle is a centre, an inner ring and an outer ring at no
    // colour a pixel further out: a dot or a rounded square with a feathered
    // edge, or a soft dot fading from its centre. The buffers hold the
    // largest, so they never grow with the particles' sizes.
    const bool square = Look == ParticleLook::Square;
    const bool soft = Look == ParticleLook::Soft;
    const int verticesEach = 1 + 2 * kDotMaxSides;
    const int indicesEach = 9 * kDotMaxSides;
    const size_t count = particles_.size();
    pass.scratchPositions.resize(count * static_cast<size_t>(verticesEach));
    pass.scratchColors.resize(pass.scratchPositions.size());
    pass.scratchIndices.resize(count * static_cast<size_t>(indicesEach));
    const float pixelsPerUnit = std::max(pass.pixelsPerUnit, 1e-6f);
    const float feather = kFeatherPixels / pixelsPerUnit;
    const Transform& t = GetTransform();
    const Vec2 origin = t.Position().xy();
    const float rotation = t.Rotation();

    Vec2* position = pass.scratchPositions.data();
    Color* colour = pass.scratchColors.data();
    int* const firstIndex = pass.scratchIndices.data();
    int* index = firstIndex;
    int base = 0;
    for (const Particle& p : particles_) {
        const float k = p.age / p.life;
        const float half = 0.5f * p.size * std::max(0.0f, Curve(SizeOverLife, k));
        const Color tint = Color::Lerp(Color::White(), EndColor, k);
        Color c = render_detail::Tint(render_detail::Tint(p.color, tint), color);
        c.a *= Clamp01(Curve(AlphaOverLife, k));
        const Vec2 centre = WorldSpace ? p.position : origin + Rotate(p.position, rotation);
        // A soft dot keeps its full colour only at its heart and fades across the rest.
        const float inner = soft ? kSoftCore * half : std::max(0.0f, half - 0.5f * feather);
        const float outer = half + 0.5f * feather;
        // Dots smaller than the rim keep their coverage by fading instead of vanishing.
        const Color core = half * 2 < feather ? c.WithAlpha(c.a * half * 2 / feather) : c;
        const Color ring = soft ? core.WithAlpha(core.a * kSoftRingAlpha) : core;
        const int sides = static_cast<int>(std::ceil(2 * kPi * outer * pixelsPerUnit / kDotPixelsPerSide));
        const std::vector<Vec2>& corners = DotCorners(sides, square);
        const int n = static_cast<int>(corners.size());
        *position++ = centre;
        *colour++ = core;
        for (Vec2 corner : corners) {
            *position++ = centre + corner * inner;
            *colour++ = ring;
        }
        for (Vec2 corner : corners) {
            *position++ = centre + corner * outer;
            *colour++ = core.WithAlpha(0);
        }
        for (int i = 0; i < n; ++i) {
            const int a = base + 1 + i, b = base + 1 + (i + 1) % n;
            const int oa = a + n, ob = b + n;
            const int tri[9] = {base, a, b, a, oa, ob, a, ob, b};
            index = std::copy(std::begin(tri), std::end(tri), index);
        }
        base += 1 + 2 * n;
    }
    static const std::string kNoTexture;
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), nullptr, base, firstIndex,
                  static_cast<int>(index - firstIndex), kNoTexture);
}

void ParticleSystem::DumpState(StateDump& root) const {
    // Cosmetic effects are no part of play, and the dump's hash is play's.
    if (GetObject().Cosmetic()) return;
    StateDump entry = root.Append("particleSystems");
    entry.Set("object", GetObject().Name());
    entry.Set("emitting", emitting_);
    entry.Set("particles", ParticleCount());
}

static const auto kParticleSystemType = [] {
    ComponentType<ParticleSystem> type("ParticleSystem");
    render_detail::SortingFields(type)
        .Field("PlayOnCreate", &ParticleSystem::PlayOnCreate)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Rate", &ParticleSystem::Rate)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .EnumField("Shape", &ParticleSystem::Shape,
                   {{"Point", static_cast<int>(EmitShape::Point)},
                    {"Circle", static_cast<int>(EmitShape::Circle)},
                    {"Box", static_cast<int>(EmitShape::Box)},
                    {"Edge", static_cast<int>(EmitShape::Edge)}})
        .Field("Radius", &ParticleSystem::Radius)
        .Field("BoxSize", &ParticleSystem::BoxSize)
        .Field("FromRim", &ParticleSystem::FromRim)
        .Field("LifeTimeMin", &ParticleSystem::LifeTimeMin)
        .Field("LifeTimeMax", &ParticleSystem::LifeTimeMax)
        .Field("SpeedMin", &ParticleSystem::SpeedMin)
        .Field("SpeedMax", &ParticleSystem::SpeedMax)
        .Field("Direction", &ParticleSystem::Direction)
        .Field("Spread", &ParticleSystem::Spread)
        .Field("Gravity", &ParticleSystem::Gravity)
        .Field("Drag", &ParticleSystem::Drag)
        .Field("SizeMin", &ParticleSystem::SizeMin)
        .Field("SizeMax", &ParticleSystem::SizeMax)
        .Field("SizeOverLife", &ParticleSystem::SizeOverLife)
        .Field("AlphaOverLife", &ParticleSystem::AlphaOverLife)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("EndColor", &ParticleSystem::EndColor)
        .Field("WorldSpace", &ParticleSystem::WorldSpace)
        .Field("UnscaledTime", &ParticleSystem::UnscaledTime)
        .EnumField("Look", &ParticleSystem::Look,
                   {{"Dot", static_cast<int>(ParticleLook::Dot)}, {"Square", static_cast<int>(ParticleLook::Square)},
                    {"Soft", static_cast<int>(ParticleLook::Soft)}})
        .Field("DestroyWhenDone", &ParticleSystem::DestroyWhenDone)
        .Field("Seed", &ParticleSystem::Seed);
    return type;
}();

}  // namespace sq
