// The yardstick for the blob's own physics: the soft blob a developer would
// otherwise build, a ring of circles joined by springs (Box2D distance
// joints) around a centre body, stepped by b2World::Step, dropped into the
// same level at the player's place with the same number of ring points.
//
// Debian's Box2D is tuned for metres (a body moves at most 2 units per step),
// so this blob lives in metres: world units x 0.01. The level's solid
// colliders become static chains and circles; one-way platforms stay solid
// (Box2D would need a contact filter for them, which only costs more).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "character/Character2DPhysics.h"
#include "platform/Collider.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace sq::bench {
namespace {

constexpr float kMetresPerUnit = 0.01f;
constexpr float kDt = 1.0f / 60;
constexpr int kVelocityIterations = 8;  // Box2D's recommended defaults
constexpr int kPositionIterations = 3;
constexpr float kSpringHz = 6;          // stiff enough to keep its shape under a dash
constexpr float kSpringDampingRatio = 0.4f;
constexpr float kWalkAccel = 25;        // m/s² while a direction is held
constexpr float kMaxWalkSpeed = 3;      // m/s (about the blob's 300 units/s)
constexpr float kJumpSpeed = 6;         // m/s added upward
constexpr float kDashSpeed = 9;         // m/s added along the walk

b2Vec2 Metres(Vec2 p) { return {p.x * kMetresPerUnit, p.y * kMetresPerUnit}; }

// The level's solid geometry as static Box2D shapes.
void AddTerrain(b2World& world, Scene& scene) {
    std::vector<Collider*> colliders;
    scene.FindAll(colliders);
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    const int platform = Layers::NameToLayer("Platform");
    for (Collider* c : colliders) {
        if (c->isTrigger || c->GetObject().Layer() != platform) continue;
        const geom::ShapeView shape = c->WorldShape();
        if (shape.kind == geom::ShapeKind::Circle) {
            b2CircleShape circle;
            circle.m_p = Metres(shape.center);
            circle.m_radius = shape.radius * kMetresPerUnit;
            ground->CreateFixture(&circle, 0);
            continue;
        }
        std::vector<b2Vec2> points;
        for (Vec2 p : shape.points) {
            b2Vec2 m = Metres(p);
            // Box2D refuses chain vertices closer than its slop.
            if (!points.empty() && b2DistanceSquared(points.back(), m) < b2_linearSlop * b2_linearSlop * 4) continue;
            points.push_back(m);
        }
        b2ChainShape chain;
        if (shape.kind == geom::ShapeKind::Polygon && points.size() >= 3) {
            chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
        } else if (shape.kind == geom::ShapeKind::Chain && points.size() >= 2) {
            chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(), points.back());
        } else {
            continue;
        }
        b2FixtureDef fixture;
        fixture.shape = &chain;
        fixture.friction = 0.6f;
        ground->CreateFixture(&fixture);
    }
}

class SpringBlob {
public:
    // `ring`: world positions of the contour points; `centre`: world.
    SpringBlob(b2World& world, const std::vector<Vec2>& ring, Vec2 centre) : world_(world) {
        const size_t n = ring.size();
        float spacing = 0;
        for (size_t i = 0; i < n; ++i) spacing += (ring[(i + 1) % n] - ring[i]).Length();
        const float radius = 0.4f * spacing / static_cast<float>(n) * kMetresPerUnit;
        auto makeBody = [&](Vec2 at, float r) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = Metres(at);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = r;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1;
            fixture.friction = 0.6f;
            fixture.filter.groupIndex = -1;  // the blob's parts never collide with each other
            body->CreateFixture(&fixture);
            bodies_.push_back(body);
            return body;
        };
        for (Vec2 p : ring) makeBody(p, radius);
        b2Body* hub = makeBody(centre, radius);
        auto spring = [&](b2Body* a, b2Body* b) {
            b2DistanceJointDef def;
            def.Initialize(a, b, a->GetPosition(), b->GetPosition());
            def.minLength = def.length * 0.4f;
            def.maxLength = def.length * 1.6f;
            b2LinearStiffness(def.stiffness, def.damping, kSpringHz, kSpringDampingRatio, a, b);
            world.CreateJoint(&def);
            ++joints_;
        };
        for (size_t i = 0; i < n; ++i) {
            spring(bodies_[i], bodies_[(i + 1) % n]);  // the skin
            spring(bodies_[i], bodies_[(i + 2) % n]);  // bending stiffness
            spring(bodies_[i], hub);                   // spokes: the volume
        }
    }
    ~SpringBlob() {
        for (b2Body* b : bodies_) world_.DestroyBody(b);  // takes its joints along
    }

    // Held direction (-1, 0, 1) and this frame's presses, as the script plays.
    void Drive(int direction, bool jump, bool dash) {
        for (b2Body* b : bodies_) {
            b2Vec2 v = b->GetLinearVelocity();
            if (direction != 0 && v.x * static_cast<float>(direction) < kMaxWalkSpeed)
                b->ApplyForceToCenter({b->GetMass() * kWalkAccel * static_cast<float>(direction), 0}, true);
            if (jump) v.y += kJumpSpeed;
            if (dash) v.x += kDashSpeed * static_cast<float>(direction);
            if (jump || dash) b->SetLinearVelocity(v);
        }
    }
    Vec2 Centre() const {
        b2Vec2 p = bodies_.back()->GetPosition();
        return {p.x / kMetresPerUnit, p.y / kMetresPerUnit};
    }
    int Bodies() const { return static_cast<int>(bodies_.size()); }
    int Joints() const { return joints_; }

private:
    b2World& world_;
    std::vector<b2Body*> bodies_;
    int joints_ = 0;
};

// The walk-and-dash script's timeline (LevelRun's WalkDashScript), frame by frame.
void ScriptAt(uint64_t frame, int& direction, bool& jump, bool& dash, bool& reset) {
    const uint64_t round = frame / 240, f = frame % 240;
    direction = f < 100 ? 1 : (f >= 120 && f < 220 ? -1 : 0);
    jump = f == 70 || f == 190;
    dash = f == 40 || f == 160;
    reset = round % 4 == 3 && f == 230;
}

void BM_SpringBlobFrame(benchmark::State& state, const std::string& level, bool walking) {
    LevelRun run(level, false);
    Scene& scene = run.GetEngine().GetScene();
    if (!run.Ok()) {
        state.SkipWithError(("cannot load " + level).c_str());
        return;
    }
    run.Frame();  // the player's first frame builds its contour
    Character2DPhysics* player = scene.FindFirst<Character2DPhysics>();
    if (!player) {
        state.SkipWithError("the level has no blob to stand in for");
        return;
    }
    const Vec2 origin = player->GetTransform().Position();
    std::vector<Vec2> ring;
    for (const auto& p : player->ColliderPoints()) ring.push_back(origin + p.ContourPoint);
    const Vec2 centre = origin + Vec2(player->GetCenterOfMass());
    const Vec3 gravity = player->Gravity * kMetresPerUnit;

    b2World world({gravity.x, gravity.y});
    // The player's blob never sleeps (it is always under control), and ours
    // does its whole frame at rest too; a sleeping blob would measure nothing.
    world.SetAllowSleeping(false);
    AddTerrain(world, scene);
    auto blob = std::make_unique<SpringBlob>(world, ring, centre);
    // Let it land and settle, as the other blob benchmarks do.
    for (int i = 0; i < 120; ++i) world.Step(kDt, kVelocityIterations, kPositionIterations);

    uint64_t frame = 0;
    int lost = 0;
    for (auto _ : state) {
        int direction = 0;
        bool jump = false, dash = false, reset = false;
        if (walking) ScriptAt(frame++, direction, jump, dash, reset);
        blob->Drive(direction, jump, dash);
        world.Step(kDt, kVelocityIterations, kPositionIterations);
        if (reset || blob->Centre().y < -1000) {
            state.PauseTiming();
            lost += reset ? 0 : 1;
            blob.reset();
            blob = std::make_unique<SpringBlob>(world, ring, centre);
            state.ResumeTiming();
        }
    }
    state.counters["ring_points"] = static_cast<double>(ring.size());
    state.counters["bodies"] = blob->Bodies();
    state.counters["joints"] = blob->Joints();
    state.counters["contacts"] = world.GetContactCount();
    state.counters["fell_out"] = lost;
}

const bool kRegistered = [] {
    for (const std::string& level : ShippedLevels()) {
        benchmark::RegisterBenchmark(("BM_SpringBlobFrame/" + level + "/resting").c_str(), BM_SpringBlobFrame, level,
                                     false);
        benchmark::RegisterBenchmark(("BM_SpringBlobFrame/" + level + "/walking").c_str(), BM_SpringBlobFrame, level,
                                     true);
    }
    return true;
}();

}  // namespace
}  // namespace sq::bench
