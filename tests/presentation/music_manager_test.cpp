/*
 * Drives the engine without rendering, frame by frame, and checks what players would hear: the
 * music manager's volumes, fades and choice of track, the positional effects of SFX, and the
 * triggers that change the final world's music. The fixture gives each test its own data folder
 * and an engine on it; a test loads a level or builds objects, runs some time, then reads the
 * sources, the recent effects, the log or the loudness of the mix. Settings live in the data
 * folder, so they outlast an engine that is replaced during a test. Loading a scene alone is not
 * enough to hear music: frames must run first.
 */
#include "presentation/MusicManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/StringHelper.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "presentation/FinalSceneMusicController.h"
#include "presentation/FinalWorldMusicTrigger.h"
#include "presentation/MusicParameterTrigger.h"
#include "presentation/SFX.h"
#include "presentation/SoundLibrary.h"

namespace sq {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// Root mean square, the loudness measure behind the mix checks. The sum is kept in double so that
// thousands of tiny squares do not lose precision, and an empty buffer gives 0 instead of a
// division by zero.
float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::string Level(const std::string& name) { return std::string(SQUIDGE_FIXTURES) + "/music/levels/" + name + ".tmj"; }

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's settings.
        dir_ = fs::temp_directory_path() / ("squidge-music-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same id would bring old settings into a test
        // that expects a fresh start.
        fs::remove_all(dir_);
        Start();
    }
    void TearDown() override {
        // The engine goes first, so the folder is deleted only when nothing uses it any more.
        engine_.reset();
        fs::remove_all(dir_);
    }
    // A fresh run of the game on the same data folder.
    void Start() {
        // Destroys the old engine before the new one is built. The assignment below alone would
        // construct the new engine while the old one still held the same folder. Every pointer
        // taken from the old engine dangles from here on.
        engine_.reset();
        EngineOptions options;
        options.render = false;
        options.dataDir = dir_.string();
        engine_ = std::make_unique<Engine>(options);
    }
    // A failed assertion here leaves only this helper, not the calling test, which goes on with
    // the scene it had.
    void Load(const std::string& level) { ASSERT_TRUE(engine_->LoadSceneNow(Level(level)).ok()) << level; }
    // A manager made by code in the current scene (as a tool would).
    MusicManager* MakeManager() {
        return engine_->GetScene().CreateObject("Music Manager")->AddComponent<MusicManager>();
    }
    // Steps whole frames until the time is covered, rounding a partial frame up. The small
    // tolerance stops float rounding from adding a frame: 0.1 s gives 6 steps, not 7, and one
    // kFrame gives exactly 1.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine_->Step(kFrame);
    }
    // Tests take exactly 0 as silence and more than 0.01 as audible.
    float MixRms(int frames = 4096) {
        std::vector<float> mix;
        engine_->GetAudio().MixInto(mix, frames);
        return Rms(mix);
    }
    // Matches by clip name, so copies of a clip count together; an entry without a clip adds
    // nothing.
    int Count(std::string_view effect) {
        int n = 0;
        for (const auto& e : engine_->GetAudio().RecentEffects()) n += e.clip && e.clip->name == effect;
        return n;
    }
    const AudioClip* Clip(std::string_view name) { return engine_->GetAudio().Bank().Find(name); }

    // Stays the same through every Start of a test, which is how a second engine finds the
    // settings of the first.
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

// The levels players know: music 1.0 and effects 0.5 on a fresh start; a
// panel's switch gives 0.1 / 0.5 (and 0 when off) at once; a transition
// fades both out to 0 and back in to 1.0 / 1.0.
TEST_F(MusicTest, FreshStartSwitchesAndFadesSetTheVolumes) {
    MusicManager* manager = MakeManager();
    AudioSource* music = manager->MusicSource();
    AudioSource* sound = manager->SoundSource();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(music->Volume, 1.0f);
    EXPECT_EQ(sound->Volume, 0.5f);
    EXPECT_EQ(manager->MusicVolume(), 1.0f);
    // The setting and the source's volume are separate values: here the effects' setting reads 1.0
    // while their source stands at 0.5.
    EXPECT_EQ(manager->SoundVolume(), 1.0f);
    EXPECT_TRUE(manager->Vibrate());
    EXPECT_FALSE(engine_->GetPrefs().HasKey("Music")) << "reading a setting writes nothing";

    Preferences& prefs = engine_->GetPrefs();
    // One call of a setter: the value passed in, the volume it must leave on the source and the
    // integer it must leave in the preferences.
    struct Switch {
        bool music;  // else the effects
        float value;
        float sourceVolume;
        int stored;
    };
    // Music plays at a tenth of the value and effects at half of it, so 0.5 gives the music 0.05.
    // The stored setting is an integer: 0.5 is kept as 0, and just the full 1.0 rows are kept as
    // 1.
    for (const Switch& s : {Switch{true, 0.0f, 0.0f, 0}, Switch{true, 1.0f, 0.1f, 1}, Switch{true, 0.5f, 0.05f, 0},
                            Switch{false, 0.0f, 0.0f, 0}, Switch{false, 1.0f, 0.5f, 1}}) {
        SCOPED_TRACE(std::string(s.music ? "music " : "sound ") + std::to_string(s.value));
        if (s.music) {
            manager->SetMusicVolume(s.value);
            EXPECT_FLOAT_EQ(music->Volume, s.sourceVolume);
            // The default of -1 tells a missing key from a stored 0.
            EXPECT_EQ(prefs.GetInt("Music", -1), s.stored);
        } else {
            manager->SetSoundVolume(s.value);
            EXPECT_FLOAT_EQ(sound->Volume, s.sourceVolume);
            EXPECT_EQ(prefs.GetInt("Sound", -1), s.stored);
        }
    }
    // The last music row left 0.05. This brings the source back to 0.1, so the fade below starts
    // from 0.1 for music and 0.5 for effects.
    manager->SetMusicVolume(1.0f);
    manager->SetVibrate(false);
    EXPECT_FALSE(manager->Vibrate());
    EXPECT_EQ(prefs.GetInt("Vibrate", -1), 0);

    // A transition: out over a second (on real time, even with the game paused) ...
    engine_->GetTime().timeScale = 0;
    manager->FadeOutVolum(true, 1.0f);
    Run(0.5f);
    // Half of the fade leaves half of each starting volume: 0.1 becomes 0.05 and 0.5 becomes 0.25.
    // The tolerances cover a frame more or less.
    EXPECT_NEAR(music->Volume, 0.05f, 0.01f);
    EXPECT_NEAR(sound->Volume, 0.25f, 0.02f);
    // Ends at 1.05 s, a little past the fade's second, so the volumes must have landed on exactly
    // 0.
    Run(0.55f);
    EXPECT_EQ(music->Volume, 0.0f);
    EXPECT_EQ(sound->Volume, 0.0f);
    // ... and back in, to full volume for both.
    manager->FadeOutVolum(false, 1.0f);
    Run(1.05f);
    EXPECT_EQ(music->Volume, 1.0f);
    EXPECT_EQ(sound->Volume, 1.0f);
    // A switch during a fade wins at once.
    manager->FadeOutVolum(true, 1.0f);
    Run(0.2f);
    manager->SetSoundVolume(0.0f);
    Run(0.2f);
    // The fade began at 1.0, so if it still ruled the effects they would stand near 0.6 after 0.4
    // s.
    EXPECT_EQ(sound->Volume, 0.0f);
}

// Music switched off is silent now, after the next transitions, after a
// scene load and in the next run; effects stay audible meanwhile.
TEST_F(MusicTest, MusicSwitchedOffStaysSilentAcrossReload) {
    Load("World-2-1");
    Run(0.1f);
    MusicManager* manager = MusicManager::Instance(engine_->GetScene());
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsMusicPlaying());
    EXPECT_GT(MixRms(), 0.01f);
    manager->SetMusicVolume(0.0f);
    // No frame runs between the switch and this measure, so the setting must act on the source
    // directly and not at the next update.
    EXPECT_EQ(MixRms(), 0.0f);

    manager->FadeOutVolum(true, 1.0f);
    Run(1.1f);
    Load("World-2-2");
    // Fading in normally ends at 1.0; with the music off its target must stay 0, or each
    // transition would bring the music back.
    manager->FadeOutVolum(false, 1.0f);
    Run(1.1f);
    ASSERT_EQ(MusicManager::Instance(engine_->GetScene()), manager);
    // Off means silent, not stopped: the source goes on playing at volume 0.
    EXPECT_TRUE(manager->IsMusicPlaying());
    EXPECT_EQ(manager->MusicSource()->Volume, 0.0f);
    EXPECT_EQ(MixRms(), 0.0f);

    Start();
    Load("World-2-1");
    Run(0.1f);
    // The old manager went with the old engine, so the pointer has to be fetched again.
    manager = MusicManager::Instance(engine_->GetScene());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->MusicVolume(), 0.0f);
    EXPECT_EQ(manager->MusicSource()->Volume, 0.0f);
    // The fade in the first run had raised the effects to 1.0. That level belongs to the source
    // and is not saved, so a new run starts at 0.5 again.
    EXPECT_EQ(manager->SoundSource()->Volume, 0.5f);
    EXPECT_EQ(MixRms(), 0.0f);
    manager->FadeOutVolum(false, 1.0f);
    Run(1.1f);
    EXPECT_EQ(manager->MusicSource()->Volume, 0.0f);
    manager->PlaySound(sounds::Jump);
    EXPECT_GT(MixRms(), 0.01f) << "effects are still on";
}

// One manager for the whole run; its music is the world's and goes on
// without a restart from one level of a world to the next.
TEST_F(MusicTest, TrackFollowsTheWorldAcrossSceneLoads) {
    Load("World-2-1");
    Run(0.5f);
    MusicManager* manager = MusicManager::Instance(engine_->GetScene());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CurrentMusic(), "music/world2");
    EXPECT_TRUE(manager->IsMusicPlaying());
    const float before = manager->MusicSource()->Time();
    EXPECT_GT(before, 0.3f);

    Load("World-2-2");
    Run(0.5f);
    std::vector<MusicManager*> managers;
    engine_->GetScene().FindAll(managers, true);
    // The manager outlives the scene change, and the next level must not add a second one, which
    // would play its music over the first.
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], manager);
    EXPECT_EQ(manager->CurrentMusic(), "music/world2");
    // A restarted track would stand near 0.5 s here, while one that ran on has passed 0.8 s.
    EXPECT_GT(manager->MusicSource()->Time(), before + 0.3f) << "the same world's music runs on";

    Load("World-3-1");
    Run(0.2f);
    EXPECT_EQ(manager->CurrentMusic(), "music/world3");
    EXPECT_TRUE(manager->IsMusicPlaying());
    // Another world's track starts from its beginning; a position carried over from the last track
    // would already be beyond 0.3 s.
    EXPECT_LT(manager->MusicSource()->Time(), 0.3f);

    Load("StartGame");
    Run(0.1f);
    EXPECT_EQ(manager->CurrentMusic(), "music/menu");
    manager->PlayBgMusic(false);
    EXPECT_FALSE(manager->IsMusicPlaying());
    EXPECT_EQ(MixRms(), 0.0f);

    struct Row {
        const char* scene;
        const char* track;
    };
    // The world's number picks the track and the level's number does not matter. Names without a
    // world, even an unknown one such as Sandbox, fall back to the menu's music.
    for (const Row& row : {Row{"World-1-0", "music/world1"}, Row{"World-4-8", "music/world4"},
                           Row{"World-5-1", "music/world5"}, Row{"StartGame", "music/menu"},
                           Row{"ChossenLevel", "music/menu"}, Row{"Sandbox", "music/menu"}})
        EXPECT_EQ(MusicManager::MusicForScene(row.scene), row.track) << row.scene;
}

// The start menu plays its music but no effects; the levels do.
TEST_F(MusicTest, NoEffectPlaysInTheStartMenu) {
    Load("StartGame");
    Run(0.1f);
    MusicManager* manager = MusicManager::Instance(engine_->GetScene());
    ASSERT_NE(manager, nullptr);
    manager->PlaySound(sounds::UiClick);
    manager->PlaySound(Clip(sounds::Coin), 0.7f);
    manager->PlayDieSound();
    Run(0.05f);
    EXPECT_EQ(Count(sounds::UiClick) + Count(sounds::Coin) + Count(sounds::Death), 0);
    EXPECT_FALSE(manager->SoundSource()->IsPlaying());

    Load("World-2-1");
    manager->PlaySound(sounds::UiClick);
    manager->PlayDieSound();
    // Exactly one each: the requests refused in the menu were dropped, not saved up for the next
    // level.
    EXPECT_EQ(Count(sounds::UiClick), 1);
    EXPECT_EQ(Count(sounds::Death), 1);

    // Three requests that can play nothing, an unknown name twice and a null, log one warning
    // between them, so a missing sound asked for again and again does not flood the log.
    LogCapture log;
    manager->PlaySound("sfx/nothing");
    manager->PlaySound("sfx/nothing");
    manager->PlaySound(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// A jump heard through either player of effects reaches the mix; with the
// sound setting off the positional one is silent too.
TEST_F(MusicTest, JumpIsAudibleInTheMix) {
    Load("World-2-1");
    Run(kFrame);  // the scene's music binding starts the music ...
    MusicManager* manager = MusicManager::Instance(engine_->GetScene());
    ASSERT_NE(manager, nullptr);
    manager->PlayBgMusic(false);  // ... which would hide the effects here
    ASSERT_EQ(MixRms(), 0.0f);

    manager->PlaySound(sounds::Jump);
    const float managerJump = MixRms(8192);
    EXPECT_GT(managerJump, 0.01f);
    // Lets the jump die away, so that the next measure holds the positional effect alone.
    Run(1.0f);
    ASSERT_EQ(MixRms(), 0.0f);

    SFX* sfx = SFX::Instance(engine_->GetScene());
    ASSERT_NE(sfx, nullptr);
    // The type of the fourth argument picks the overload: a float is the pitch, a bool says
    // whether to loop. Write 1.0f or true, since a plain int would fit both equally well.
    ASSERT_NE(sfx->PlayAt(std::string(sounds::Jump), Vec2{3, 4}, 1.0f, 1.0f), nullptr);
    EXPECT_GT(MixRms(8192), managerJump) << "full volume, not the manager's half";
    Run(1.0f);

    manager->SetSoundVolume(0.0f);
    AudioSource* muted = sfx->PlayAt(Clip(sounds::Jump), Vec2{3, 4}, 1.0f, false);
    // With effects off the source is still made and returned; it is merely silent, so callers need
    // no special case.
    ASSERT_NE(muted, nullptr);
    manager->PlaySound(sounds::Jump);
    EXPECT_EQ(MixRms(8192), 0.0f);
}

// Placed where asked, started after its delay, gone once surely over.
TEST_F(MusicTest, PlayAtPlacesDelaysAndCleansUp) {
    Load("World-2-1");
    SFX* sfx = SFX::Instance(engine_->GetScene());
    ASSERT_NE(sfx, nullptr);
    const AudioClip* land = Clip(sounds::Land);
    ASSERT_NE(land, nullptr);
    const float length = land->Length();

    // A delay longer than twice the clip: still heard.
    const float delay = 3.0f * length;
    AudioSource* late = sfx->PlayAt(land, Vec2{5, -2}, 0.8f, 1.0f, delay);
    // Turns false once the object is destroyed, while the raw pointer `late` would dangle and must
    // not be read after that.
    Weak<Object> lateObject(&late->GetObject());
    EXPECT_EQ(late->GetTransform().Position().x, 5.0f);
    EXPECT_EQ(late->GetTransform().Position().y, -2.0f);
    EXPECT_EQ(late->GetTransform().Position().z, 0.0f);
    EXPECT_EQ(late->Volume, 0.8f);
    // Stops 0.05 s before the start; the next run ends 0.05 s after it, which pins the delay from
    // both sides.
    Run(delay - 0.05f);
    EXPECT_EQ(Count(sounds::Land), 0);
    Run(0.1f);
    EXPECT_EQ(Count(sounds::Land), 1);
    ASSERT_TRUE(lateObject);
    Run(2.0f * length + 0.1f);
    EXPECT_FALSE(lateObject);

    // A loop plays on, and goes with its source after twice its length.
    AudioSource* loop = sfx->PlayAt(land, Vec2{}, 1.0f, true);
    Weak<Object> loopObject(&loop->GetObject());
    // One and a half lengths is past the end of a single play, so a source still playing proves
    // the loop.
    Run(1.5f * length);
    ASSERT_TRUE(loopObject);
    EXPECT_TRUE(loop->IsPlaying());
    // Now 2.1 lengths in total, just beyond the limit of two.
    Run(0.6f * length);
    EXPECT_FALSE(loopObject);

    AudioSource* high = sfx->PlayAt(land, Vec2{}, 1.0f, 2.0f);
    EXPECT_EQ(high->Pitch, 2.0f);
    EXPECT_FALSE(high->Loop);
    LogCapture log;
    EXPECT_EQ(sfx->PlayAt(static_cast<const AudioClip*>(nullptr), Vec2{}, 1.0f, false), nullptr);
    EXPECT_EQ(sfx->PlayAt(std::string("sfx/none"), Vec2{}, 1.0f, false), nullptr);
    // Unlike the manager's PlaySound, a null clip and an unknown name together give two warnings
    // here, and callers get a null source they have to expect.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// "Next different" never plays the clip just played (by name) when there is
// another to choose, and every other clip gets its turn.
TEST_F(MusicTest, NextDifferentNeverRepeats) {
    Load("World-2-1");
    SFX* sfx = SFX::Instance(engine_->GetScene());
    ASSERT_NE(sfx, nullptr);
    SoundBank& bank = engine_->GetAudio().Bank();
    const AudioClip* a = bank.Find(sounds::Jump);
    const AudioClip* b = bank.Find(sounds::Land);
    const AudioClip* c = bank.Find(sounds::Dash);
    // A second clip of the same name as `a`, as a list may hold.
    auto twin = std::make_unique<AudioClip>(*a);

    struct Row {
        const char* what;
        std::vector<const AudioClip*> clips;
        // The index handed in as the last one played; it may lie outside the list.
        int start;
        int distinctNames;
    };
    // Starts of -1 and 7 point at no clip and must be accepted. In "twins", `b` must follow either
    // copy of the jump, so just two names are heard. A null entry is passed over and never chosen.
    const std::vector<Row> rows = {
        {"two", {a, b}, -1, 2},
        {"three", {a, b, c}, 0, 3},
        {"twins", {a, twin.get(), b}, 1, 2},
        {"with a gap", {nullptr, a, b}, 7, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int last = row.start;
        std::string previous;
        std::set<std::string> heard;
        for (int i = 0; i < 200; ++i) {
            // `last` goes both ways: it names the clip to avoid, and on return holds the index of
            // the one chosen, ready for the next call.
            AudioSource* played = sfx->PlayNextRandomSound(row.clips, last, Vec2{}, 1.0f, 1.0f);
            ASSERT_NE(played, nullptr);
            ASSERT_GE(last, 0);
            ASSERT_LT(last, static_cast<int>(row.clips.size()));
            ASSERT_EQ(played->clip, row.clips[static_cast<size_t>(last)]);
            ASSERT_NE(played->clip->name, previous) << "at play " << i;
            previous = played->clip->name;
            heard.insert(previous);
            // Removes the source at once, or 200 of them would pile up in the scene. The name was
            // copied before, because the source is not to be used after this.
            engine_->GetScene().Destroy(&played->GetObject());
        }
        EXPECT_EQ(static_cast<int>(heard.size()), row.distinctNames);
        engine_->Step(kFrame);
    }

    // Nothing different to choose: still plays.
    int last = 0;
    const std::vector<const AudioClip*> same = {a, twin.get()};
    EXPECT_NE(sfx->PlayNextRandomSound(same, last, Vec2{}, 1.0f, 1.0f), nullptr);
    const std::vector<const AudioClip*> one = {b};
    EXPECT_NE(sfx->PlayNextRandomSound(one, last, Vec2{}, 1.0f, 1.0f), nullptr);
    // The call before may have left 1 here, which is outside this list of one; the index must come
    // back as 0.
    EXPECT_EQ(last, 0);
    LogCapture log;
    EXPECT_EQ(sfx->PlayNextRandomSound({}, last, Vec2{}, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(sfx->PlayRandomSound({}, Vec2{}, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // The plain random choice reaches every clip.
    std::set<const AudioClip*> picked;
    const std::vector<const AudioClip*> three = {a, b, c};
    // With even odds, the chance that 60 picks miss one of the three clips is below one in ten
    // billion, so a failure points at the choice and not at bad luck.
    for (int i = 0; i < 60; ++i) picked.insert(sfx->PlayRandomSound(three, Vec2{}, 1.0f, 1.0f)->clip);
    EXPECT_EQ(picked.size(), 3u);
}

// The state dump tells what the music manager plays and at which volumes.
TEST_F(MusicTest, DumpShowsMusicAndVolumes) {
    Load("World-2-1");
    Run(0.1f);
    MusicManager::Instance(engine_->GetScene())->SetSoundVolume(0.0f);
    StateDump root;
    engine_->Dump(root);
    const nlohmann::json doc = nlohmann::json::parse(root.ToJson());
    // The manager's entry sits inside the engine's own audio section, so writing it must add to
    // that section and not replace it.
    const auto& music = doc.at("audio").at("musicManager");
    EXPECT_EQ(music.at("music"), "music/world2");
    EXPECT_EQ(music.at("musicPlaying"), true);
    EXPECT_EQ(music.at("musicVolume"), 1.0);
    EXPECT_EQ(music.at("soundVolume"), 0.0);
    EXPECT_EQ(music.at("settings").at("Sound"), 0);
    // This test never sets Music, so the dump shows 1 for a setting left at its default.
    EXPECT_EQ(music.at("settings").at("Music"), 1);
    EXPECT_TRUE(doc.at("audio").contains("listenerVolume")) << "the engine's part is still there";
}

// The final world's mood leaves tension or narrative only through standard.
TEST(FinalMusic, StateChangesOnlyFromStandard) {
    FinalSceneMusicController controller;
    using S = FinalMusicState;
    struct Row {
        S from, to, result;
    };
    // From, wanted and resulting state. In the third row, tension asked to become narrative stays
    // tension; the last two rows show that standard can be reached from both.
    for (const Row& row : {Row{S::Standard, S::Tension, S::Tension}, Row{S::Standard, S::Narrative, S::Narrative},
                           Row{S::Tension, S::Narrative, S::Tension}, Row{S::Narrative, S::Tension, S::Narrative},
                           Row{S::Tension, S::Standard, S::Standard}, Row{S::Narrative, S::Standard, S::Standard}}) {
        // One controller serves all rows, so each must begin at standard; otherwise the state left
        // by the row before could block the step to `from`.
        controller.GoToStandard();
        controller.GoTo(row.from);
        controller.GoTo(row.to);
        EXPECT_EQ(controller.CurrentState(), row.result);
    }
}

// The music trigger areas answer the player's body walking in, and nothing
// else: not another object, not the player's own trigger zones.
TEST_F(MusicTest, TriggerAreasAnswerThePlayersBody) {
    Scene& scene = engine_->GetScene();
    Object* controllerObject = scene.CreateObject("Final Music");
    auto* controller = controllerObject->AddComponent<FinalSceneMusicController>();
    Object* chase = scene.CreateObject("Chase Area");
    chase->AddComponent<BoxCollider>()->isTrigger = true;
    chase->GetTransform().SetLocalScale({4, 4, 1});
    chase->AddComponent<FinalWorldMusicTrigger>()->StateToTransition = FinalMusicState::Tension;
    Object* intro = scene.CreateObject("Intro Area");
    // Far from the chase area at the origin, so that the player can be in one without touching the
    // other.
    intro->GetTransform().SetPosition({20, 0, 0});
    intro->GetTransform().SetLocalScale({4, 4, 1});
    intro->AddComponent<BoxCollider>()->isTrigger = true;
    intro->AddComponent<MusicParameterTrigger>()->Parameter = MusicParameter::GoToMain;

    Object* crate = scene.CreateObject("Crate");
    // The crate and the player start outside both areas, so that each entry happens while frames
    // run.
    crate->GetTransform().SetPosition({-50, 0, 0});
    crate->AddComponent<BoxCollider>();
    Object* player = scene.CreateObject("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition({-50, 0, 0});
    Object* zone = scene.CreateObject("Dash Zone", player);
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    // The tag is set on the parent alone, so the areas must recognise the player through a child's
    // untagged collider.
    Object* body = scene.CreateObject("Body", player);
    auto* bodyCollider = body->AddComponent<BoxCollider>();
    bodyCollider->SetEnabled(false);

    // Has to exist before an area can fire, because the intro trigger is observed through its log
    // line.
    LogCapture log;
    Run(0.1f);
    crate->GetTransform().SetPosition({0, 0, 0});
    player->GetTransform().SetPosition({0, 0, 0});  // only its trigger zone counts so far
    Run(0.1f);
    EXPECT_EQ(controller->CurrentState(), FinalMusicState::Standard);
    // Enabling a solid collider that is already inside the area has to count as walking in.
    bodyCollider->SetEnabled(true);
    Run(0.1f);
    EXPECT_EQ(controller->CurrentState(), FinalMusicState::Tension);
    // The intro area must not have answered yet, or the check after the move would prove nothing.
    EXPECT_FALSE(log.Contains("GoToMain"));
    player->GetTransform().SetPosition({20, 0, 0});
    Run(0.1f);
    EXPECT_TRUE(log.Contains("GoToMain"));
}

}  // namespace
}  // namespace sq
