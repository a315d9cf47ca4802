// The Playground level replayed with its recorded input (assets/levels/
// Playground.input): a dent dashed into the wall, a wall jump out of it up to
// the high ledge, a pit dug into the floor, the reform pulse undoing both, and
// a dent under the reset beam undone at once with the blob thrown out. The
// state dump shows each dent while it exists and the original outlines after
// the reforms; screenshots of those moments go to the test's temp folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "../soak/SoakBot.h"
#include "character/Character2DPhysics.h"
#include "character/CharacterBehaviour.h"
#include "character/CharacterInput.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "presentation/SoundLibrary.h"
#include "terrain/DeformablePlatform.h"

namespace sq {
namespace {

class PlaygroundReplay : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions options;
        options.headless = true;
        options.render = true;  // screenshots only; headless frames are not drawn
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = ScratchFolder() + "/squidge-playground-replay";
        engine = std::make_unique<Engine>(options);
        const auto loaded = engine->LoadSceneNow("Playground");
        ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
        auto script = InputScript::Load(SQUIDGE_SOURCE_DIR "/assets/levels/Playground.input");
        ASSERT_TRUE(script.ok()) << script.error().Describe();
        input = script.value();
        engine->AttachInputScript(&input);
        RunTo(1);
        for (const char* name : {"Dent Wall", "Pit Floor", "Beam Floor"}) {
            platforms[name] = engine->GetScene().FindObject(name)->GetComponent<DeformablePlatform>();
            ASSERT_NE(platforms[name], nullptr) << name;
            platforms[name]->WorldOutline(original[name]);
        }
    }

    void RunTo(int frame) {
        while (frames < frame) {
            engine->Step(1.0f / 60.0f);
            ++frames;
        }
    }
    void Shot(const std::string& what) {
        const std::string path = ::testing::TempDir() + "/playground_" + std::to_string(frames) + "_" + what + ".png";
        engine->Render();
        EXPECT_TRUE(engine->SaveScreenshot(path)) << path;
    }
    // The platform's entry in the state dump: its "dentedSide", or "" when missing.
    std::string DumpedSide(const std::string& name, size_t* outlinePoints = nullptr) {
        StateDump root;
        engine->Dump(root);
        const std::string json = root.ToJson(-1);  // compact
        // Entries list their members in name order: dentedSide, kind, name, outline, state.
        const size_t at = json.find("\"kind\":\"DeformablePlatform\",\"name\":\"" + name + "\"");
        if (at == std::string::npos) return "";
        const size_t side = json.rfind("\"dentedSide\":\"", at);
        const size_t end = json.find('"', side + 14);
        if (outlinePoints) {
            const size_t outline = json.find("\"outline\":[", at);
            const size_t close = json.find("]]", outline);
            *outlinePoints = static_cast<size_t>(std::count(json.begin() + static_cast<long>(outline),
                                                            json.begin() + static_cast<long>(close), '[')) - 1;
        }
        return json.substr(side + 14, end - side - 14);
    }
    float OutlineOffset(const std::string& name) {
        std::vector<Vec2> now;
        platforms[name]->WorldOutline(now);
        float worst = 0;
        for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, Vec2::Distance(now[i], original[name][i]));
        return worst;
    }
    CharacterBehaviour* Player() const { return CharacterBehaviour::Instance(engine->GetScene()); }
    // The eyes and the anchor (children of the player) still sit on the
    // drawn blob: inside its contour's height range.
    void ExpectEyesAndAnchorOnTheBody(const std::string& when) const {
        const Vec3 at = Player()->GetTransform().Position();
        float lo = 1e9f, hi = -1e9f;
        for (const CharacterColliderPoint& p : Player()->PhysicsBody()->ColliderPoints()) {
            lo = std::min(lo, at.y + p.ContourPoint.y);
            hi = std::max(hi, at.y + p.ContourPoint.y);
        }
        for (const char* name : {"LeftEye", "RightEye"}) {
            const Transform* eye = Player()->GetTransform().Find(name);
            ASSERT_NE(eye, nullptr) << name;
            const float y = eye->Position().y;
            EXPECT_TRUE(y > lo && y < hi) << name << " at " << y << " outside the body " << lo << ".." << hi << " " << when;
        }
        const float anchor = Player()->AnchorPosition().y;
        EXPECT_TRUE(anchor > lo - 1 && anchor < hi) << "anchor at " << anchor << " outside the body " << lo << ".." << hi
                                                    << " " << when;
    }
    float ContourExtreme(bool maxX) const {
        const Vec3 at = Player()->GetTransform().Position();
        float v = maxX ? -1e9f : 1e9f;
        for (const CharacterColliderPoint& p : Player()->PhysicsBody()->ColliderPoints())
            v = maxX ? std::max(v, at.x + p.ContourPoint.x) : std::min(v, at.y + p.ContourPoint.y);
        return v;
    }

    std::unique_ptr<Engine> engine;
    InputScript input;
    int frames = 0;
    std::map<std::string, DeformablePlatform*> platforms;
    std::map<std::string, std::vector<Vec2>> original;
};

TEST_F(PlaygroundReplay, DentsTheWallClimbsOutDigsThePitAndReformsEverything) {
    // Three dashes from the floor dent the wall's left face; its right face bulges.
    RunTo(350);
    EXPECT_EQ(DumpedSide("Dent Wall"), "LEFT");
    EXPECT_GT(OutlineOffset("Dent Wall"), 60);
    Shot("wall_dent");

    // Walked into the dent: the blob stands in the wall, which tells it the way out.
    RunTo(419);
    EXPECT_TRUE(Player()->IsGrounded());
    EXPECT_GT(ContourExtreme(true), 1000 + 20) << "the blob reaches into the wall's original rectangle";
    EXPECT_LT(Player()->CharInput()->CheckInWallDeformation().x, 0) << "the dent points out to the left";
    Shot("in_dent");

    // The jump out of it is a wall jump: kicked away from the wall and up ...
    RunTo(422);
    EXPECT_LT(Player()->PhysicsBody()->Velocity.x, -300);
    EXPECT_GT(Player()->PhysicsBody()->Velocity.y, 300);
    // ... onto the high ledge, out of reach of a jump from the floor.
    RunTo(490);
    EXPECT_TRUE(Player()->IsGrounded());
    EXPECT_NEAR(ContourExtreme(false), 410, 3) << "standing on the ledge's top";
    Shot("on_ledge");

    // Over the wall and three dashes down into the pit floor.
    RunTo(800);
    EXPECT_EQ(DumpedSide("Pit Floor"), "TOP");
    EXPECT_GT(OutlineOffset("Pit Floor"), 40);
    EXPECT_EQ(DumpedSide("Dent Wall"), "LEFT") << "the wall dent is still there";
    Shot("pit_dent");

    // The reform pulse (frame 820) reaches both: exactly the original outlines.
    RunTo(830);
    Shot("pulse");
    RunTo(880);
    Shot("pulse_springing_back");
    ExpectEyesAndAnchorOnTheBody("after the pit floor sprang back under the blob");
    RunTo(1000);
    size_t outlinePoints = 0;
    EXPECT_EQ(DumpedSide("Dent Wall", &outlinePoints), "UNKNOWN");
    EXPECT_EQ(outlinePoints, platforms["Dent Wall"]->ColliderPositions().size());
    EXPECT_EQ(DumpedSide("Pit Floor"), "UNKNOWN");
    EXPECT_LT(OutlineOffset("Dent Wall"), 0.05f);
    EXPECT_LT(OutlineOffset("Pit Floor"), 0.05f);

    // A dash down into the floor under the beam: dented, then undone at once,
    // and the blob thrown up out of the dent.
    RunTo(1026);
    EXPECT_EQ(DumpedSide("Beam Floor"), "TOP");
    EXPECT_TRUE(platforms["Beam Floor"]->IsReforming());
    EXPECT_GT(Player()->PhysicsBody()->Velocity.y, 200);
    Shot("beam_reform");
    RunTo(1150);
    ExpectEyesAndAnchorOnTheBody("after the beam undid the dent under the blob");
    EXPECT_EQ(DumpedSide("Beam Floor"), "UNKNOWN");
    EXPECT_LT(OutlineOffset("Beam Floor"), 0.05f);
    Shot("beam_reformed");
}

TEST_F(PlaygroundReplay, EveryActionOfTheSessionIsHeard) {
    // The effects started so far; the history is short, so it is read every frame.
    std::set<std::string> heard;
    while (frames < 1150) {
        RunTo(frames + 1);
        for (const Audio::StartedEffect& e : engine->GetAudio().RecentEffects())
            if (e.clip) heard.insert(e.clip->name);
    }
    for (std::string_view sound : {sounds::Jump, sounds::Land, sounds::Dash, sounds::Impact, sounds::Dent, sounds::Reform})
        EXPECT_TRUE(heard.count(std::string(sound))) << sound << " never played";
}

// Recorded sessions that once went wrong at the Playground's walls:
//  - a flattened blob flown into the dent lands on its steep lower lip;
//    pushing it back straight along its contour shoved it up the lip into
//    the wall, where it hung, logging "No Anchor Point" every frame;
//  - a blob squashed under the high ledge twice (each squash left the body
//    higher above the object's origin, the anchor staying behind) walks into
//    a deep dent; the reform pulse sprang the wall back through it, as the
//    wall looked for the blob at the anchor;
//  - a tall blob reformed while rising through the one-way platform beside
//    the left wall grew into that wall (a side ray starting inside the
//    platform read as a wall on its right) and stuck there with no anchor.
//  - a blob leaning on the dented face jumps toward the wall and bumps into
//    it; a downward ray starting inside the wall read as ground, no anchor
//    was found and the blob was set upright inside the wall. The anchor is
//    lost there still (the blob leans into the wall, its lowest point far
//    below the anchor), and the blob is set upright in the open beside it.
struct WallDentRecording {
    const char* script;  // under fixtures/terrain
    uint64_t seed;       // the engine seed the session was recorded with
    int frames;
    bool leansIntoTheWall = false;  // the anchor is lost and recovered from, and may stand off the lowest point
};

// A fast move may end a frame or two inside before the physics lifts the
// blob out, as the soak bot allows.
constexpr int kInsideFramesAllowed = 2;
// The anchor sits on the body's bottom edge; the contour fit may press the
// bottom this far into soft ground or lift it off a lip.
constexpr float kAnchorSlack = 24;  // units

class PlaygroundWallDent : public ::testing::TestWithParam<WallDentRecording> {};

TEST_P(PlaygroundWallDent, TheBlobStaysOutOfTheWallAndOnItsAnchor) {
    const WallDentRecording& rec = GetParam();
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.seed = rec.seed;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    options.dataDir = ScratchFolder() + "/squidge-playground-wall-dent";
    LogCapture log;
    Engine engine(options);
    ASSERT_TRUE(engine.LoadSceneNow("Playground").ok());
    auto script = InputScript::Load(std::string(SQUIDGE_FIXTURES "/terrain/") + rec.script);
    ASSERT_TRUE(script.ok()) << script.error().Describe();
    InputScript input = script.value();
    engine.AttachInputScript(&input);
    auto* blob = engine.GetScene().FindFirst<Character2DPhysics>();
    auto* player = engine.GetScene().FindFirst<CharacterBehaviour>();
    ASSERT_TRUE(blob && player);
    std::vector<Collider*> scratch;
    int noAnchor = 0, inside = 0;
    for (int frame = 0; frame < rec.frames; ++frame) {
        engine.Step(1.0f / 60.0f);
        for (const LogLine& line : log.Lines()) noAnchor += line.text.find("No Anchor Point") != std::string::npos;
        log.Clear();
        inside = soak::CentreInsideTerrain(engine, *blob, scratch) ? inside + 1 : 0;
        ASSERT_LE(inside, kInsideFramesAllowed) << rec.script << ": the centre is inside terrain at frame " << frame;
        if (rec.leansIntoTheWall) continue;

        const Vec2 origin = blob->GetTransform().Position().xy();
        float left = 1e9f, right = -1e9f, bottom = 1e9f;
        for (const CharacterColliderPoint& p : blob->ColliderPoints()) {
            left = std::min(left, origin.x + p.ContourPoint.x);
            right = std::max(right, origin.x + p.ContourPoint.x);
            bottom = std::min(bottom, origin.y + p.ContourPoint.y);
        }
        const Vec3 anchor = player->AnchorPosition();
        ASSERT_TRUE(anchor.x >= left && anchor.x <= right && std::fabs(anchor.y - bottom) <= kAnchorSlack)
            << rec.script << ": at frame " << frame << " the anchor (" << anchor.x << ", " << anchor.y
            << ") is off the body (x " << left << ".." << right << ", bottom " << bottom << ")";
    }
    if (!rec.leansIntoTheWall) {
        EXPECT_EQ(noAnchor, 0) << rec.script << ": frames without an anchor under the grounded blob";
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, PlaygroundWallDent,
                         ::testing::Values(WallDentRecording{"flat_blob_in_wall_dent.input", 13, 1300},
                                           WallDentRecording{"squashed_blob_in_reforming_dent.input", 0, 1030},
                                           WallDentRecording{"tall_blob_reformed_beside_the_left_wall.input", 0, 200},
                                           WallDentRecording{"leaning_blob_jumps_into_the_wall.input", 316, 2200, true}),
                         [](const ::testing::TestParamInfo<WallDentRecording>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace sq
