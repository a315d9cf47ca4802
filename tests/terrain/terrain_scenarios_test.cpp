// The blob and soft terrain together, on tiny levels with scripted input:
// dash dents, refused dashes, depth limits, beams and the pulse, impressions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/DrawCharacter.h"
#include "core/UtilityFunctions.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "terrain/DeformablePlatform.h"
#include "terrain/NonSquashPlatform.h"
#include "terrain/ResetShapeField.h"
#include "terrain/ReformPulseBehaviour.h"
#include "presentation/MusicManager.h"
#include "presentation/SoundLibrary.h"

namespace sq {
namespace {

class Scenario {
public:
    Scenario(const std::string& level, const std::string& script) {
        EngineOptions options;
        options.headless = true;
        options.render = false;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = ScratchFolder() + "/squidge-terrain-scenarios";
        engine = std::make_unique<Engine>(options);
        const auto loaded = engine->LoadSceneNow(std::string(SQUIDGE_FIXTURES) + "/terrain/levels/" + level + ".tmj");
        EXPECT_TRUE(loaded.ok()) << loaded.error().Describe();
        auto parsed = InputScript::Parse(script, level + ".input");
        EXPECT_TRUE(parsed.ok()) << parsed.error().Describe();
        if (parsed.ok()) input = parsed.value();
        engine->AttachInputScript(&input);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    template <class T>
    T* Find(const std::string& name) const {
        Object* o = engine->GetScene().FindObject(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    CharacterBehaviour* Player() const { return CharacterBehaviour::Instance(engine->GetScene()); }
    Vec3 PlayerPosition() const { return Player()->GetTransform().Position(); }

    std::unique_ptr<Engine> engine;
    InputScript input;
};

float LowestContourY(const Scenario& s) {
    const Character2DPhysics* body = s.Player()->PhysicsBody();
    float y = 1e9f;
    for (const CharacterColliderPoint& p : body->ColliderPoints()) y = std::min(y, s.PlayerPosition().y + p.ContourPoint.y);
    return y;
}

float Depth(const MalleablePlatform& p, IndexPoint2D i) {
    const DeformPoint* d = p.GetDeformPoint(i);
    return d ? Vec3::Distance(d->StaticPosition(), d->OriginalPosition()) : -1;
}

// Deepest dent along a row, or along column 0 when row is -1.
float MaxDepth(const MalleablePlatform& p, int row) {
    float m = 0;
    if (row < 0) {
        for (int r = 0; r <= p.RowCount(); ++r) m = std::max(m, Depth(p, {0, r}));
        return m;
    }
    for (int c = 0; c <= p.ColumnCount(); ++c) m = std::max(m, Depth(p, {c, row}));
    return m;
}

// The collider outline is back on the authored rectangle's grid points.
void ExpectOriginalOutline(const MalleablePlatform& p) {
    std::vector<Vec2> outline;
    p.WorldOutline(outline);
    for (size_t c = 0; c < outline.size(); ++c) {
        const DeformPoint& d = p.DeformPoints()[static_cast<size_t>(p.ColliderIndices()[c])];
        EXPECT_NEAR(outline[c].x, d.OriginalPosition().x, 0.05f) << c;
        EXPECT_NEAR(outline[c].y, d.OriginalPosition().y, 0.05f) << c;
    }
}

// Down held, a dash while falling, down released.
const char* kDownDash = "2 down down\n4 down dash\n6 up dash\n8 up down\n";

TEST(TerrainScenario, DownDashDentsTheFloorAndTheDentStaysUnderTheBlob) {
    Scenario s("dent_floor", kDownDash);
    auto* floor = s.Find<DeformablePlatform>("Soft Floor");
    ASSERT_NE(floor, nullptr);
    s.Frames(40);
    ASSERT_EQ(floor->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    // The profile: 10 (1 - d / 90) around a midpoint 24 above the surface.
    const float deepest = MaxDepth(*floor, floor->RowCount());
    EXPECT_NEAR(deepest, 10 * (1 - 24.0f / 90), 0.35f);
    int deepestCol = 0;
    for (int c = 0; c <= floor->ColumnCount(); ++c)
        if (Depth(*floor, {c, floor->RowCount()}) == deepest) deepestCol = c;
    const Vec3 mid = floor->GetDeformPoint({deepestCol, floor->RowCount()})->OriginalPosition() + Vec3{0, 24, 0};
    for (int c = 0; c <= floor->ColumnCount(); ++c) {
        const DeformPoint* p = floor->GetDeformPoint({c, floor->RowCount()});
        const float d = Vec3::Distance(p->OriginalPosition(), Vec3{mid.x, mid.y, 0});
        EXPECT_NEAR(Depth(*floor, {c, floor->RowCount()}), UtilityFunctions::Map(d, 0, 90, 10, 0), 0.6f) << c;
    }
    s.Frames(120);
    // Settled: the blob resting on it only presses impressions in.
    EXPECT_NE(floor->CurrentState(), DeformationState::DEFORM);
    EXPECT_EQ(floor->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    EXPECT_NEAR(MaxDepth(*floor, floor->RowCount()), deepest, 1e-4) << "the dent stays";
    std::vector<Vec2> outline;
    floor->WorldOutline(outline);
    for (size_t c = 0; c < outline.size(); ++c) {
        const DeformPoint& d = floor->DeformPoints()[static_cast<size_t>(floor->ColliderIndices()[c])];
        EXPECT_NEAR(outline[c].y, d.StaticPosition().y, 0.05f) << c;
    }
    // The blob rests in the dent, below the old surface.
    EXPECT_LT(LowestContourY(s), 148 - 3);
    EXPECT_TRUE(s.Player()->IsGrounded());
}

TEST(TerrainScenario, ADashIntoAnotherFaceIsRefusedAndSpringsBack) {
    // Down into the block's top, off it to the left, then a dash into its left face.
    Scenario s("dent_wall", std::string(kDownDash) +
                                "60 down left\n100 up left\n110 down right\n140 down dash\n142 up dash\n146 up right\n");
    auto* block = s.Find<DeformablePlatform>("Soft Wall");
    ASSERT_NE(block, nullptr);
    s.Frames(139);
    ASSERT_EQ(block->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    const float topDent = MaxDepth(*block, block->RowCount());
    EXPECT_GT(topDent, 10);
    float shoved = 0;
    for (int f = 0; f < 16; ++f) {
        s.Frames(1);
        for (int r = 0; r <= block->RowCount(); ++r) {
            const DeformPoint* p = block->GetDeformPoint({0, r});
            shoved = std::max(shoved, p->AnimationPosition().x - p->StaticPosition().x);
        }
    }
    EXPECT_GT(shoved, 2) << "the refused dash shoves the left face in for show";
    EXPECT_EQ(block->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    EXPECT_NEAR(MaxDepth(*block, block->RowCount()), topDent, 1e-4) << "the dent in the top is untouched";
    for (int r = 0; r <= block->RowCount(); ++r) {
        const DeformPoint* p = block->GetDeformPoint({0, r});
        EXPECT_EQ(p->StaticPosition().x, p->OriginalPosition().x) << "and the left face keeps no dent, row " << r;
    }
    s.Frames(100);
    EXPECT_EQ(block->CurrentState(), DeformationState::SLEEP);
    for (int r = 0; r <= block->RowCount(); ++r) {
        const DeformPoint* p = block->GetDeformPoint({0, r});
        EXPECT_NEAR(p->AnimationPosition().x, p->StaticPosition().x, 0.05f) << "sprung back, row " << r;
    }
}

TEST(TerrainScenario, RepeatedDashesStopAtTheDepthLimit) {
    std::string script;
    for (int i = 0; i < 5; ++i) {
        const int f = 2 + i * 70;
        if (i > 0) script += std::to_string(f - 20) + " down jump\n" + std::to_string(f) + " up jump\n";
        script += std::to_string(f + 1) + " down down\n" + std::to_string(f + 2) + " down dash\n" +
                  std::to_string(f + 4) + " up dash\n" + std::to_string(f + 6) + " up down\n";
    }
    Scenario s("dent_floor_limited", script);
    auto* floor = s.Find<DeformablePlatform>("Soft Floor");
    float last = 0;
    int deeper = 0;
    for (int i = 0; i < 5; ++i) {
        s.Frames(70);
        const float depth = MaxDepth(*floor, floor->RowCount());
        deeper += depth > last + 0.5f;
        last = depth;
    }
    EXPECT_GE(deeper, 2);
    EXPECT_NEAR(last, 20, 1e-3);
    for (int c = 0; c <= floor->ColumnCount(); ++c) EXPECT_LE(Depth(*floor, {c, floor->RowCount()}), 20 + 1e-3);
}

TEST(TerrainScenario, ABeamReformsTheDentAndThrowsTheBlobOut) {
    Scenario s("beam_floor", "");
    auto* floor = s.Find<DeformablePlatform>("Soft Floor");
    auto* beam = s.Find<ResetShapeField>("Beam");
    ASSERT_NE(beam, nullptr);
    s.Frames(90);  // the level starts dented and the blob falls into the dent
    ASSERT_EQ(floor->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    EXPECT_TRUE(s.Player()->IsGrounded());
    const float restY = s.PlayerPosition().y;
    beam->ResetPlatforms = true;
    s.Frames(1);
    EXPECT_TRUE(floor->IsReforming());
    EXPECT_GT(s.Player()->PhysicsBody()->Velocity.y, 100) << "thrown up out of the dent";
    float highest = restY;
    for (int f = 0; f < 40; ++f) {
        s.Frames(1);
        highest = std::max(highest, s.PlayerPosition().y);
    }
    EXPECT_GT(highest, 148 + 10) << "clear of the old surface";
    s.Frames(150);
    EXPECT_EQ(floor->CurrentDeformedSide(), COLLISIONSIDE::UNKNOWN);
    for (const DeformPoint& d : floor->DeformPoints()) EXPECT_EQ(d.StaticPosition(), d.OriginalPosition());
    ExpectOriginalOutline(*floor);
}

// The beam's sound obeys the "Sound" setting like every other effect.
TEST(TerrainScenario, TheBeamIsHeardOnlyWithTheSoundSettingOn) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        Scenario s("beam_floor", "");
        s.engine->GetPrefs().SetInt("Sound", soundOn ? 1 : 0);
        s.engine->GetScene().CreateObject("Music Manager")->AddComponent<MusicManager>();
        s.Frames(90);  // dented, the blob resting in the dent
        Audio& audio = s.engine->GetAudio();
        std::vector<float> mix;
        audio.MixInto(mix, Audio::kMixRate * 2);  // what played so far is over
        s.Find<ResetShapeField>("Beam")->ResetPlatforms = true;
        s.Frames(1);
        ASSERT_TRUE(s.Find<DeformablePlatform>("Soft Floor")->IsReforming());
        const auto recent = audio.RecentEffects();
        const bool started = std::any_of(recent.begin(), recent.end(), [](const Audio::StartedEffect& e) {
            return e.clip && e.clip->name == sounds::Beam;
        });
        audio.MixInto(mix, 4096);
        float loudest = 0;
        for (float v : mix) loudest = std::max(loudest, std::fabs(v));
        if (soundOn) {
            EXPECT_TRUE(started);
            EXPECT_GT(loudest, 0.001f);
        } else {
            EXPECT_EQ(loudest, 0.0f) << "heard with the sound off";
        }
    }
}

// Left and right are mirror images (the levels mirror about x = 1000): a
// blob that dents a wall on its left and one that dents the same wall on its
// right do the same things. Each case dashes into the wall, walks into the
// dent and then away from the wall or jumps out of it.
//  - One dash leaves a shallow dent the blob walks up to and away from: the
//    runs trace the same path. Starting to walk left from a standstill was
//    once cut to a third, as if reversing, and starting right was not.
//  - Three dashes leave a dent whose lower lip the blob walks up. Leaving
//    the lip, the blob's rest shape hung from its left corner: on the left
//    that is the corner up the lip, so the blob was lifted over the lip, slid
//    into the face and hung there, neither grounded nor falling, while its
//    mirror fell back into the dent.
//  - From the deep dent a jump is a wall jump, kicked away from the wall.
//    It was not when the dent was on the blob's right: the dent's floor was
//    looked for under the bottom's left end only, which stood on the level's
//    floor.
struct MirroredDent {
    const char* name;
    int dashes;
    bool jumpOut;      // a jump from the dent; else a walk away from it
    float pathsApart;  // units the mirrored runs may part (float rounding differs by side)
};

class MirroredDents : public ::testing::TestWithParam<MirroredDent> {};

TEST_P(MirroredDents, ABlobInADentOnItsLeftDoesWhatItsMirrorDoes) {
    const MirroredDent& c = GetParam();
    constexpr int kDashEvery = 50, kFirstDash = 60;
    const int walkIn = kFirstDash + kDashEvery * c.dashes + 20;
    const int leave = walkIn + 130;  // settled in the dent
    const int end = leave + 100;
    std::vector<Vec2> path[2];
    Vec3 leaving[2];
    for (const bool wallOnTheLeft : {true, false}) {
        SCOPED_TRACE(wallOnTheLeft ? "wall on the left" : "wall on the right");
        const std::string toward = wallOnTheLeft ? "left" : "right";
        const std::string away = wallOnTheLeft ? "right" : "left";
        std::string script;
        for (int i = 0; i < c.dashes; ++i) {
            const int f = kFirstDash + kDashEvery * i;
            script += std::to_string(f) + " down " + toward + "\n" + std::to_string(f) + " down dash\n" +
                      std::to_string(f + 3) + " up dash\n" + std::to_string(f + 6) + " up " + toward + "\n";
        }
        script += std::to_string(walkIn) + " down " + toward + "\n" + std::to_string(walkIn + 30) + " up " + toward + "\n";
        if (c.jumpOut) script += std::to_string(leave) + " down jump\n" + std::to_string(leave + 15) + " up jump\n";
        else script += std::to_string(leave) + " down " + away + "\n" + std::to_string(end) + " up " + away + "\n";
        Scenario s(std::string("wall_on_the_") + (wallOnTheLeft ? "left" : "right"), script);
        auto* wall = s.Find<DeformablePlatform>("Soft Wall");
        ASSERT_NE(wall, nullptr);
        const auto* body = s.Player()->PhysicsBody();
        // Seen from the wall on the left: the run with the wall on the right mirrored.
        auto seen = [&](Vec3 v) { return wallOnTheLeft ? v : Vec3{-v.x, v.y, v.z}; };
        auto centre = [&] {
            const Vec3 p = s.PlayerPosition() + body->GetCenterOfMass();
            return Vec2{wallOnTheLeft ? p.x : 2000 - p.x, p.y};
        };
        int hanging = 0, longestHang = 0;
        for (int f = 0; f < end; ++f) {
            s.Frames(1);
            hanging = !body->Grounded && body->Velocity.y == 0 ? hanging + 1 : 0;
            longestHang = std::max(longestHang, hanging);
            path[wallOnTheLeft ? 0 : 1].push_back(centre());
            if (f == walkIn - 1) {
                ASSERT_EQ(wall->CurrentDeformedSide(), wallOnTheLeft ? COLLISIONSIDE::RIGHT : COLLISIONSIDE::LEFT)
                    << "the dashes did not dent the wall";
            }
            if (f == leave) leaving[wallOnTheLeft ? 0 : 1] = seen(body->Velocity);
        }
        EXPECT_LE(longestHang, 1) << "hung in the air";
        const Vec2 last = path[wallOnTheLeft ? 0 : 1].back();
        if (c.jumpOut) {
            EXPECT_GT(leaving[wallOnTheLeft ? 0 : 1].x, 300) << "not kicked away from the wall";
            EXPECT_GT(leaving[wallOnTheLeft ? 0 : 1].y, 300) << "not kicked up";
        } else {
            EXPECT_GT(last.x, 600) << "could not walk away";
        }
    }
    float worst = 0;
    size_t at = 0;
    for (size_t f = 0; f < path[0].size(); ++f)
        if (const float d = Vec2::Distance(path[0][f], path[1][f]); d > worst) {
            worst = d;
            at = f;
        }
    EXPECT_LT(worst, c.pathsApart) << "the mirrored runs part at frame " << at;
    EXPECT_LT(Vec3::Distance(leaving[0], leaving[1]), 1.0f) << "they leave the dent differently";
}

INSTANTIATE_TEST_SUITE_P(BothMirrors, MirroredDents,
                         ::testing::Values(MirroredDent{"OneDashWalkAway", 1, false, 0.5f},
                                           MirroredDent{"ThreeDashesWalkAway", 3, false, 2.0f},
                                           MirroredDent{"ThreeDashesJumpOut", 3, true, 2.0f}),
                         [](const ::testing::TestParamInfo<MirroredDent>& info) { return info.param.name; });

TEST(TerrainScenario, ThePulseReformsWithoutAThrow) {
    Scenario s("pulse_floor", "90 down reset\n94 up reset\n");
    auto* floor = s.Find<DeformablePlatform>("Soft Floor");
    s.Frames(90);
    ASSERT_EQ(floor->CurrentDeformedSide(), COLLISIONSIDE::TOP);
    s.Frames(8);
    EXPECT_TRUE(floor->IsReforming());
    float highest = s.PlayerPosition().y;
    for (int f = 0; f < 60; ++f) {
        s.Frames(1);
        highest = std::max(highest, s.PlayerPosition().y);
    }
    EXPECT_LT(highest, 148 + 8) << "carried up with the surface, not thrown";
    s.Frames(120);
    EXPECT_EQ(floor->CurrentDeformedSide(), COLLISIONSIDE::UNKNOWN);
    for (const DeformPoint& d : floor->DeformPoints()) EXPECT_EQ(d.StaticPosition(), d.OriginalPosition());
    ExpectOriginalOutline(*floor);
}

TEST(TerrainScenario, TheResetKeyPulsesOnlyAfterTheCoolDown) {
    // Presses at 1.5 s, 2 s (cooling down) and 4.2 s (cool-down over).
    Scenario s("pulse_floor", "90 down reset\n94 up reset\n120 down reset\n124 up reset\n250 down reset\n254 up reset\n");
    auto* pulse = s.Find<ReformPulseBehaviour>("Pulse");
    ASSERT_NE(pulse, nullptr);
    int pulses = 0;
    bool was = false;
    for (int f = 0; f < 300; ++f) {
        s.Frames(1);
        pulses += pulse->Pulsing() && !was;
        was = pulse->Pulsing();
    }
    EXPECT_EQ(pulses, 2);
}

TEST(TerrainScenario, AMalleableFloorTakesAnImpressionAndSpringsBack) {
    Scenario s("malleable_floor", "150 down right\n240 up right\n");
    auto* floor = s.Find<NonSquashPlatform>("Soft Floor");
    ASSERT_NE(floor, nullptr);
    s.Frames(100);
    EXPECT_EQ(floor->CurrentState(), DeformationState::IMPRESS);
    const int top = floor->RowCount();
    float sunk = 0;
    for (int c = 0; c <= floor->ColumnCount(); ++c) {
        const DeformPoint* p = floor->GetDeformPoint({c, top});
        sunk = std::max(sunk, p->StaticPosition().y - p->AnimationPosition().y);
        EXPECT_EQ(p->StaticPosition(), p->OriginalPosition()) << "impressions leave the targets";
    }
    EXPECT_GT(sunk, 0.5f * floor->ImpressForce);
    EXPECT_LE(sunk, floor->ImpressForce + 1e-3);
    EXPECT_LT(s.Player()->GetDrawCharacter()->AdditionalOffset.y, 0) << "the drawn blob sinks in";
    s.Frames(200);  // walked off to the right
    EXPECT_EQ(floor->CurrentState(), DeformationState::SLEEP);
    EXPECT_EQ(s.Player()->GetDrawCharacter()->AdditionalOffset, Vec3{});
    for (int c = 0; c <= floor->ColumnCount(); ++c) {
        const DeformPoint* p = floor->GetDeformPoint({c, top});
        EXPECT_NEAR(p->AnimationPosition().y, p->StaticPosition().y, 0.05f) << c;
    }
}

}  // namespace
}  // namespace sq
