// Two engines alive in one process (a test beside another, a hint replay
// beside the game) each keep their own player, managers, camera, sounds and
// random draws: stepping them frame by frame in turn gives each exactly the
// session it plays alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "ScratchFolder.h"
#include "character/CharacterBehaviour.h"
#include "platform/Audio.h"
#include "platform/CameraFollow.h"
#include "platform/CameraShake.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "presentation/MusicManager.h"
#include "presentation/SFX.h"
#include "presentation/SoundLibrary.h"

namespace sq {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kFrames = 700;  // the walk, the jumps, the wall dash and the dent of the recorded session

// The Playground, played from its recorded session or left alone.
struct Session {
    std::unique_ptr<Engine> engine;
    InputScript script;
    int jumpsHeard = 0;

    Session(const std::string& name, bool played) {
        EngineOptions options;
        options.render = false;
        options.seed = 7;
        options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
        options.dataDir = ScratchFolder() + "/squidge-two-engines-" + name;
        std::filesystem::remove_all(options.dataDir);
        engine = std::make_unique<Engine>(options);
        const auto loaded = engine->LoadSceneNow("Playground");
        EXPECT_TRUE(loaded.ok()) << name << ": " << (loaded.ok() ? "" : loaded.error().Describe());
        if (!played) return;
        auto recorded = InputScript::Load(SQUIDGE_SOURCE_DIR "/assets/levels/Playground.input");
        EXPECT_TRUE(recorded.ok()) << (recorded.ok() ? "" : recorded.error().Describe());
        if (!recorded.ok()) return;
        script = recorded.value();
        engine->AttachInputScript(&script);
    }
    void Step() {
        engine->Step(kDt);
        const uint64_t frame = engine->GetTime().frameCount - 1;
        for (const Audio::StartedEffect& e : engine->GetAudio().RecentEffects())
            if (e.clip && e.clip->name == sounds::Jump && e.frame == frame) ++jumpsHeard;
    }
    Scene& GetScene() const { return engine->GetScene(); }
    std::string Hash() const {
        StateDump root;
        engine->Dump(root);
        return std::to_string(root.Hash("hash"));
    }
};

std::string AloneHash(bool played) {
    Session alone(played ? "played-alone" : "idle-alone", played);
    for (int i = 0; i < kFrames; ++i) alone.Step();
    return alone.Hash();
}

TEST(TwoEngines, EachPlaysItsOwnSessionAsIfItWereAlone) {
    const std::string playedAlone = AloneHash(true);
    const std::string idleAlone = AloneHash(false);

    // The same level in both: every single-instance service exists twice,
    // so a lookup that reached across would find the other engine's, and a
    // manager claiming a process-wide slot would destroy its twin as a duplicate.
    Session played("played", true);
    Session idle("idle", false);
    Scene& a = played.GetScene();
    Scene& b = idle.GetScene();
    for (int i = 0; i < kFrames; ++i) {
        played.Step();
        idle.Step();
    }

    CharacterBehaviour* playerA = CharacterBehaviour::Instance(a);
    CharacterBehaviour* playerB = CharacterBehaviour::Instance(b);
    ASSERT_TRUE(playerA && playerB);
    EXPECT_EQ(&playerA->GetScene(), &a);
    EXPECT_EQ(&playerB->GetScene(), &b);
    for (auto [name, inA, inB] : {
             std::tuple<const char*, Component*, Component*>{"music manager", MusicManager::Instance(a),
                                                             MusicManager::Instance(b)},
             {"effects player", SFX::Instance(a), SFX::Instance(b)},
             {"camera rig", CameraFollow::Main(a), CameraFollow::Main(b)},
             {"camera shake", CameraShake::Main(a), CameraShake::Main(b)},
         }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(inA && inB) << "each engine keeps its own";
        EXPECT_EQ(&inA->GetScene(), &a);
        EXPECT_EQ(&inB->GetScene(), &b);
    }

    EXPECT_GT(played.jumpsHeard, 0);
    EXPECT_EQ(idle.jumpsHeard, 0) << "the idle engine heard the other one's jumps";
    EXPECT_LT(playerB->GetTransform().Position().x - playerA->GetTransform().Position().x, -100.0f)
        << "only the played blob walked off";
    EXPECT_EQ(played.Hash(), playedAlone);
    EXPECT_EQ(idle.Hash(), idleAlone);
}

}  // namespace
}  // namespace sq
