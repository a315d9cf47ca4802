// Walking down a walkable slope: the blob stays on it. Down from a plateau,
// over the slope and off its foot, whichever way it walks and whether it
// starts walking toward the edge or turns round on the plateau, the blob
// never leaves the ground, never floats above the slope and never sinks
// into it.
#include <algorithm>
#include <cmath>
#include <string>

#include "PlayerScenario.h"

namespace sq::testing {
namespace {

// The hills of tests/fixtures/character/levels/hillNN.tmj: a plateau from
// x = 1800 to 2200, 150 above the floor, and a slope down to the floor on
// each side.
constexpr float kPlateauLeft = 1800, kPlateauRight = 2200, kHillTop = 150;

struct Hill {
    float degrees;
    float Run() const { return kHillTop / std::tan(degrees * kDeg2Rad); }
    float Ground(float x) const {
        const float run = Run();
        if (x >= kPlateauLeft && x <= kPlateauRight) return kFloor + kHillTop;
        const float fromFoot = x < kPlateauLeft ? x - (kPlateauLeft - run) : (kPlateauRight + run) - x;
        return kFloor + std::clamp(fromFoot, 0.0f, run) * std::tan(degrees * kDeg2Rad);
    }
};

struct Walk {
    int airborneFrames = 0;  // frames not grounded, from leaving the plateau to past the foot
    float highest = 0;       // the lowest bottom point's height above the ground, at most
    float deepest = 0;       // a bottom point's depth below the ground, at most
};

using SlopeWalk = PlayerScenario;

TEST_F(SlopeWalk, DownAWalkableSlopeTheBlobStaysOnItAndNeverSinks) {
    enum class Start { TowardTheEdge, TurningOnThePlateau };
    for (float degrees : {15.0f, 30.0f, 45.0f})
        for (int direction : {-1, 1})
            for (Start start : {Start::TowardTheEdge, Start::TurningOnThePlateau}) {
                const Hill hill{degrees};
                SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees, walking " +
                             (direction < 0 ? "left" : "right") +
                             (start == Start::TowardTheEdge ? ", toward the edge" : ", turning on the plateau"));
                Load("hill" + std::to_string(static_cast<int>(degrees)), {1964, kFloor + kHillTop + 2, 0});
                Settle();
                const Action down = direction < 0 ? Action::Left : Action::Right;
                const Action away = direction < 0 ? Action::Right : Action::Left;
                if (start == Start::TowardTheEdge) {
                    Drive(Hold(down, 0, 1000));
                } else {
                    Drive(Together(Hold(away, 0, 12), Hold(down, 12, 1000)));
                }
                const float foot = direction < 0 ? kPlateauLeft - hill.Run() : kPlateauRight + hill.Run();
                const auto& ring = physics->Ring();
                Walk walk;
                bool onSlope = false;
                for (int f = 0; f < 240; ++f) {
                    Step();
                    const Vec2 origin = Position().xy();
                    float lowestGap = 1e9f;
                    for (int i = ring.BottomRight(); i <= ring.Count(); ++i) {
                        const Vec2 p = origin + physics->ColliderPoints()[static_cast<size_t>(i % ring.Count())].ContourPoint;
                        const float gap = p.y - hill.Ground(p.x);
                        lowestGap = std::min(lowestGap, gap);
                        walk.deepest = std::max(walk.deepest, -gap);
                    }
                    const float centre = Position().x + player->Width() / 2;
                    onSlope |= direction < 0 ? centre < kPlateauLeft : centre > kPlateauRight;
                    const bool pastFoot = direction < 0 ? centre < foot - 150 : centre > foot + 150;
                    if (!onSlope || pastFoot) continue;
                    walk.airborneFrames += physics->Grounded ? 0 : 1;
                    walk.highest = std::max(walk.highest, lowestGap);
                }
                EXPECT_TRUE(onSlope) << "never reached the slope";
                EXPECT_EQ(walk.airborneFrames, 0);
                EXPECT_LE(walk.highest, 1.0f) << "floated above the slope";
                EXPECT_LE(walk.deepest, 0.5f) << "sank into the ground";
            }
}

// Falling onto a slope, the flat bottom meets it with its uphill corner
// first: no point of the contour may end up inside the ground.
TEST_F(SlopeWalk, ALandingOnASlopeSinksNoPointIntoIt) {
    for (float degrees : {15.0f, 30.0f, 45.0f})
        for (int side : {-1, 1}) {
            const Hill hill{degrees};
            SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees, " + (side < 0 ? "left" : "right") + " slope");
            const float x = side < 0 ? kPlateauLeft - hill.Run() / 2 - 36 : kPlateauRight + hill.Run() / 2 - 36;
            Load("hill" + std::to_string(static_cast<int>(degrees)), {x, kFloor + kHillTop + 60, 0});
            float deepest = 0;
            for (int f = 0; f < 60; ++f) {
                Step();
                const Vec2 origin = Position().xy();
                for (const CharacterColliderPoint& p : physics->ColliderPoints()) {
                    const Vec2 w = origin + p.ContourPoint;
                    deepest = std::max(deepest, hill.Ground(w.x) - w.y);
                }
            }
            EXPECT_TRUE(physics->Grounded);
            EXPECT_LE(deepest, 0.5f) << "a contour point sank into the slope";
        }
}

}  // namespace
}  // namespace sq::testing
