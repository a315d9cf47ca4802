// The game manager: its states, the pause, the fades that cover a scene
// change, the death reload, saving, the whole-game record and the debug keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "FlowRig.h"
#include "character/Character2DPhysics.h"
#include "mechanisms/MovementPause.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/CameraFollow.h"
#include "platform/UiCanvas.h"
#include "presentation/AddGameManagerCamera.h"
#include "presentation/CameraBehaviour.h"
#include "presentation/MusicParameterTrigger.h"
#include "progression/LevelManager.h"
#include "terrain/DeformablePlatform.h"

namespace sq {
namespace {

using test::FlowLevel;
using test::FlowRig;

constexpr Color kDeathColor{0.6f, 0.8f, 1, 1};

// Counts tenths of scaled game seconds on a sequence, so a test sees
// whether the game's timed sequences stand still.
class TickCounter : public Component {
public:
    int ticks = 0;
    void OnFirstFrame() override { StartSequence(*this, Count()); }

private:
    Sequence Count() {
        for (;;) {
            co_await Wait(0.1);
            ++ticks;
        }
    }
};

TEST(GameManagerStates, AFreshOneReadsNewGameWithoutHavingStartedIt) {
    FlowRig rig("fresh");
    ASSERT_NE(rig.gm, nullptr);
    EXPECT_EQ(rig.gm->CurrentState(), GameState::NewGame);
    EXPECT_FALSE(rig.gm->DidStartNewGame) << "NewGame's start ran without a change of state";
    EXPECT_TRUE(rig.gm->GetObject().KeptAcrossLoads());

    // A second one (a scene that brings its own) gives way to the live one.
    rig.engine->Instantiate("GameManager", {});
    rig.Frames(1);
    std::vector<GameManager*> all;
    rig.GetScene().FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(GameManager::Instance(rig.GetScene()), rig.gm);
}

TEST(GameManagerStates, PauseTogglesTimeStateAndEventAndTheIntroFormKeepsTheState) {
    FlowRig rig("pause-forms");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(2);
    std::vector<bool> raised;
    rig.gm->OnPause.Subscribe([&](bool paused) { raised.push_back(paused); });
    Time& time = rig.engine->GetTime();

    rig.gm->Pause(true);
    EXPECT_TRUE(rig.gm->IsPaused);
    EXPECT_EQ(time.timeScale, 0);
    EXPECT_EQ(rig.gm->CurrentState(), GameState::NewGame);
    EXPECT_TRUE(raised.empty());
    rig.gm->Pause(true);
    EXPECT_EQ(time.timeScale, 1);

    rig.gm->Pause(false);
    EXPECT_EQ(rig.gm->CurrentState(), GameState::Paused);
    EXPECT_FALSE(rig.Player()->HasControl) << "the player still has its controls while paused";
    rig.gm->Pause(false);
    EXPECT_EQ(rig.gm->CurrentState(), GameState::Playing);
    EXPECT_TRUE(rig.Player()->HasControl);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // A scene change asked for in a paused game lifts the pause (its fades
    // run on game time), and one under way ignores the pause.
    rig.gm->Pause(false);
    ASSERT_TRUE(rig.gm->IsPaused);
    rig.gm->GoToScene(FlowLevel("FlowHall"));
    EXPECT_TRUE(rig.gm->LoadingScene);
    EXPECT_FALSE(rig.gm->IsPaused);
    EXPECT_EQ(time.timeScale, 1);
    EXPECT_EQ(raised.back(), false);
    rig.gm->Pause(false);
    EXPECT_FALSE(rig.gm->IsPaused);
    EXPECT_EQ(time.timeScale, 1);
    rig.FramesUntil([&] { return !rig.gm->LoadingScene; }, 200);
    EXPECT_EQ(rig.GetScene().Name(), "FlowHall");
}

// A touch player has no Escape: a tap on the dimmed screen plays on (it
// lies over the HUD's pause button), and a tap in play pauses nothing.
TEST(GameManagerPause, ATapOnTheDimmedScreenPlaysOn) {
    FlowRig rig("tap-resume");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(2);
    const std::string tap = "0 touch-down 1 160 40\n1 touch-up 1 160 40";
    rig.Play(tap);
    rig.Frames(3);
    EXPECT_FALSE(rig.gm->IsPaused);
    rig.Tap("Escape");
    ASSERT_TRUE(rig.gm->IsPaused);
    rig.Play(tap);
    rig.Frames(3);
    EXPECT_FALSE(rig.gm->IsPaused);
    EXPECT_EQ(rig.gm->CurrentState(), GameState::Playing);
}

// The blob walking right, a pause of 60 frames (by the pause key), then on:
// the same place, speed and sequence count as a run that never paused.
TEST(GameManagerPause, FreezesTheBlobAndTheSequencesAndResumesExactly) {
    struct Run {
        Vec3 position;
        Vec3 velocity;
        int ticks = 0;
    };
    auto play = [](bool pause) {
        FlowRig rig(pause ? "paused-run" : "straight-run");
        EXPECT_TRUE(rig.Load(FlowLevel("FlowRoom")));
        auto* counter = rig.GetScene().CreateObject("Ticks")->AddComponent<TickCounter>();
        rig.Play("0 down right\n200 up right");
        rig.Frames(40);
        if (pause) {
            rig.Play("0 down pause\n1 up pause");  // the held right key stays held
            rig.Frames(1);
            EXPECT_TRUE(rig.gm->IsPaused);
            const Vec3 frozen = rig.Player()->GetTransform().Position();
            const int ticks = counter->ticks;
            for (int i = 0; i < 60; ++i) {
                rig.Frames(1);
                EXPECT_EQ(rig.Player()->GetTransform().Position(), frozen) << "frame " << i << " of the pause";
            }
            EXPECT_EQ(counter->ticks, ticks) << "a sequence ran on while paused";
            rig.Play("0 down P\n1 up P");
            rig.Frames(1);
            EXPECT_FALSE(rig.gm->IsPaused);
            rig.Play("0 down right\n80 up right");
        }
        // The frame the pause key is read still moves the blob; the one
        // the key to go on is read starts from stopped time.
        rig.Frames(pause ? 60 : 61);
        auto* physics = rig.Player()->GetComponent<Character2DPhysics>();
        return Run{rig.Player()->GetTransform().Position(), physics->Velocity, counter->ticks};
    };
    const Run straight = play(false);
    const Run paused = play(true);
    EXPECT_EQ(paused.position, straight.position);
    EXPECT_EQ(paused.velocity, straight.velocity);
    EXPECT_EQ(paused.ticks, straight.ticks);
    EXPECT_GT(straight.position.x, 300) << "the blob did not walk";
}

// A death with no checkpoint: the blob crystallises, the screen goes black
// over a second, the room loads again behind it and comes back over a second.
TEST(GameManagerFlow, ADeathWithoutACheckpointReloadsTheSceneThroughOneSecondFades) {
    FlowRig rig("death", /*render=*/true);
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(2);
    std::vector<std::string> events;
    rig.gm->OnExitScene.Subscribe([&](const std::string& s) { events.push_back("exit " + s); });
    rig.gm->OnTransitionScene.Subscribe([&](const std::string& s) { events.push_back("loaded " + s); });
    rig.gm->OnFinishedSceneTransition.Subscribe([&] { events.push_back("finished"); });
    // By id: the new blob may well be built at the freed one's address.
    const uint64_t before = rig.Player()->GetObject().Id();

    rig.Player()->Die(kDeathColor);
    const int untilClosing = rig.FramesUntil([&] { return rig.gm->LoadingScene; });
    EXPECT_GE(untilClosing, 45) << "the level went before the blob had crystallised";
    EXPECT_LE(untilClosing, 60);
    const int fadeOut = rig.FramesUntil([&] { return rig.gm->BlackOverlayColor().a >= 1; });
    EXPECT_NEAR(fadeOut, 60, 2) << "the fade-out is not a second long";
    rig.engine->Render();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(rig.engine->GetRender().ReadPixels(pixels));
    size_t lit = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) lit += pixels[i] > 2 || pixels[i + 1] > 2 || pixels[i + 2] > 2;
    EXPECT_EQ(lit, 0u) << "the covered frame is not black";

    const int load = rig.FramesUntil([&] { return events.size() >= 2; });
    EXPECT_LE(load, 2);
    EXPECT_NE(rig.Player(), nullptr);
    EXPECT_NE(rig.Player()->GetObject().Id(), before) << "the level was not loaded again";
    EXPECT_FALSE(rig.Player()->IsDead());
    const int fadeIn = rig.FramesUntil([&] { return rig.gm->BlackOverlayColor().a <= 0; });
    EXPECT_NEAR(fadeIn, 60, 2) << "the fade-in is not a second long";
    EXPECT_FALSE(rig.gm->LoadingScene);
    EXPECT_EQ(events, (std::vector<std::string>{"exit FlowRoom", "loaded FlowRoom", "finished"}));
}

TEST(GameManagerFlow, SaveThenARestartShowsTheStoredStates) {
    FlowRig rig("save-restart");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(2);
    // The intro's music trigger marks the record as the player passes it.
    auto* trigger = rig.GetScene().CreateObject("Intro Music")->AddComponent<MusicParameterTrigger>();
    Collider* body = rig.Player()->GetComponent<Collider>();
    ASSERT_NE(body, nullptr);
    trigger->OnTriggerEnter(*body);
    Weak<LevelManager> level = LevelManager::Instance(rig.GetScene());
    ASSERT_TRUE(level->PlayHasPassedIntro());
    rig.gm->Save();

    rig.gm->RestartScene();
    EXPECT_TRUE(rig.gm->RestartingScene);
    rig.FramesUntil([&] { return !rig.gm->LoadingScene; });
    EXPECT_FALSE(rig.gm->RestartingScene);
    rig.Frames(1);
    LevelManager* again = LevelManager::Instance(rig.GetScene());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(level) << "the level was not loaded again";
    EXPECT_TRUE(again->PlayHasPassedIntro()) << "the saved record did not come back";
}

TEST(GameManagerFlow, AResetOfTheSituationSpringsTheSoftTerrainBack) {
    FlowRig rig("situation");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(2);
    auto* soft = rig.GetScene().FindFirst<DeformablePlatform>();
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(rig.gm->ResetSituation.Count(), 1u);
    // A dash down into the middle of its top.
    const IndexPoint2D top{soft->ColumnCount() / 2, soft->RowCount()};
    const Vec3 surface = soft->GetDeformPoint(top)->StaticPosition();
    ASSERT_TRUE(soft->Deform(COLLISIONSIDE::BOTTOM, surface + Vec3{0, 24, 0}, top, false));
    rig.Frames(30);
    rig.gm->ResetSituation.Raise();
    EXPECT_TRUE(soft->IsReforming());
    // A level that goes takes its subscriptions with it.
    ASSERT_TRUE(rig.Load(FlowLevel("FlowHall")));
    rig.Frames(1);
    EXPECT_EQ(rig.gm->ResetSituation.Count(), 1u);
}

// An existing game holds the player still in the level it loads until the
// world takes over; in the other states a level starts with its player free.
TEST(GameManagerFlow, ALevelLoadedInAnExistingGameStartsWithThePlayerHeld) {
    for (GameState state : {GameState::ExistingGame, GameState::Playing, GameState::Logos}) {
        FlowRig rig("existing");
        ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
        rig.Frames(1);
        rig.gm->ChangeState(state);
        rig.gm->GoToScene(FlowLevel("FlowHall"));
        rig.FramesUntil([&] { return rig.GetScene().Name() == "FlowHall"; });
        rig.Frames(1);
        ASSERT_NE(rig.Player(), nullptr);
        EXPECT_EQ(rig.Player()->HasControl, state != GameState::ExistingGame) << GameStateName(state);
    }
}

TEST(GameManagerFades, ZeroTimeEndsAtOnceAndStoppedTimeHoldsAFade) {
    FlowRig rig("fades");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    StartSequence(*rig.gm, rig.gm->FadeOut(0, false));
    EXPECT_EQ(rig.gm->BlackOverlayColor().a, 1);
    StartSequence(*rig.gm, rig.gm->FadeIn(0, false));
    EXPECT_EQ(rig.gm->BlackOverlayColor().a, 0);

    rig.engine->GetTime().timeScale = 0;
    StartSequence(*rig.gm, rig.gm->FadeOut(1, false));
    rig.Frames(30);
    EXPECT_EQ(rig.gm->BlackOverlayColor().a, 0) << "a fade ran on stopped time";
    rig.engine->GetTime().timeScale = 1;
    rig.Frames(30);
    EXPECT_NEAR(rig.gm->BlackOverlayColor().a, 0.5f, 0.02f);
}

// Changes are not queued: two asked for in one frame both fade, the later
// load replaces the earlier, and only the later scene arrives and completes.
TEST(GameManagerFlow, TwoChangesAtOnceEndInTheLaterScene) {
    FlowRig rig("two-changes");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(1);
    std::vector<std::string> events;
    rig.gm->OnExitScene.Subscribe([&](const std::string& s) { events.push_back("exit " + s); });
    rig.gm->OnTransitionScene.Subscribe([&](const std::string& s) { events.push_back("loaded " + s); });
    rig.gm->OnFinishedSceneTransition.Subscribe([&] { events.push_back("finished"); });
    const size_t before = rig.engine->GetSequences().Count();
    rig.gm->GoToScene(FlowLevel("FlowHall"));
    rig.gm->RestartScene();
    rig.FramesUntil([&] { return events.size() >= 4; }, 200);
    rig.Frames(70);
    EXPECT_EQ(events, (std::vector<std::string>{"exit FlowHall", "exit FlowRoom", "loaded FlowRoom", "finished"}));
    EXPECT_EQ(rig.GetScene().Name(), "FlowRoom");
    EXPECT_FALSE(rig.gm->LoadingScene);
    EXPECT_FALSE(rig.gm->RestartingScene);
    EXPECT_EQ(rig.gm->BlackOverlayColor().a, 0);
    EXPECT_LE(rig.engine->GetSequences().Count(), before) << "a replaced change still runs";
}

// Loads a scene of its own in the frame the game manager's change starts
// its load (after the sequences), as another screen transition might.
class LoadTaker : public Component {
public:
    GameManager* gm = nullptr;
    std::string scene;

private:
    void OnAfterFrame() override {
        if (taken || gm->BlackOverlayColor().a < 1) return;
        taken = true;
        GetEngine().LoadSceneInBackground(scene);
    }
    bool taken = false;
};

TEST(GameManagerFlow, AChangeWhoseLoadAnotherTakesOverStillUncoversTheScreen) {
    FlowRig rig("taken-over");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(1);
    auto* taker = rig.GetScene().CreateObject("Taker")->AddComponent<LoadTaker>();
    taker->gm = rig.gm;
    taker->scene = FlowLevel("FlowHall");
    rig.gm->RestartScene();
    rig.FramesUntil([&] { return !rig.gm->LoadingScene; }, 200);
    rig.Frames(70);
    EXPECT_EQ(rig.GetScene().Name(), "FlowHall");
    EXPECT_FALSE(rig.gm->LoadingScene) << "the game manager waits for good; the pause is locked";
    EXPECT_EQ(rig.gm->BlackOverlayColor().a, 0) << "the screen stays black";
}

TEST(GameManagerFlow, ScenesTheGameCannotLoadAreRefusedAndMinusOneQuits) {
    FlowRig rig("refused");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    LogCapture log;
    rig.gm->GoToScene("No Such Scene");
    EXPECT_FALSE(rig.gm->LoadingScene);
    EXPECT_TRUE(log.Contains("No Such Scene"));
    rig.gm->GoToScene(100000);
    EXPECT_FALSE(rig.gm->LoadingScene);
    EXPECT_TRUE(log.Contains("100000"));
    rig.Frames(90);
    EXPECT_EQ(rig.GetScene().Name(), "FlowRoom");
    EXPECT_EQ(rig.gm->BlackOverlayColor().a, 0);

    EXPECT_FALSE(rig.engine->QuitRequested());
    rig.gm->GoToScene(-1);
    EXPECT_TRUE(rig.engine->QuitRequested());
    EXPECT_TRUE(log.Contains("QUIT GAME!"));
}

TEST(GameManagerMovement, EveryWriteOfIsPauseMovementIsAnnouncedAndHoldsTheMechanisms) {
    FlowRig rig("movement");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    auto* pause = rig.GetScene().CreateObject("Pause")->AddComponent<MovementPause>();
    std::vector<bool> raised;
    rig.gm->PauseAction.Subscribe([&](bool v) { raised.push_back(v); });
    rig.gm->SetIsPauseMovement(false);
    rig.gm->SetIsPauseMovement(true);
    EXPECT_TRUE(pause->IsPauseMovement());
    rig.gm->SetIsPauseMovement(true);
    EXPECT_EQ(raised, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(rig.gm->IsPauseMovement());
}

// Save offers the special level on two draws of ten, never in the first
// lesson, never while the game's movement is already held.
TEST(GameManagerSave, OpensTheSpecialLevelGateOnlyOnItsDraws) {
    constexpr uint64_t kSeed = 77;
    struct Case {
        std::string level;
        bool heldBefore;
        bool expectAny;
    };
    for (const Case& c : {Case{"FlowRoom", false, true}, Case{"World-1-0", false, false}, Case{"FlowRoom", true, false}}) {
        FlowRig rig("special-" + c.level, false, kSeed);
        ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
        if (c.level != "FlowRoom") rig.GetScene().BeginBuild(c.level, -1), rig.GetScene().EndBuild();
        rig.Frames(1);
        int opened = 0;
        rig.gm->CheckCanShowSpecialLevel = [] { return true; };
        rig.gm->OpenSpecialLevelGate = [&] { ++opened; };
        // The draws Save will make, from a copy of the game's random source.
        Random draws = rig.engine->GetRandom();
        int expected = 0;
        for (int i = 0; i < 40; ++i) {
            rig.gm->SetIsPauseMovement(c.heldBefore);
            rig.gm->Save();
            if (c.expectAny && draws.Range(0, 10) < 2) ++expected;
        }
        EXPECT_EQ(opened, expected) << c.level;
        if (c.expectAny) {
            EXPECT_GT(opened, 0);
        }
    }
}

TEST(GameManagerRecord, LoadReadsTheBinaryRecordOrStartsAFreshOne) {
    {
        FlowRig rig("record-missing");
        rig.gm->Load();
        EXPECT_EQ(rig.gm->CurrentState(), GameState::Logos);
        EXPECT_NE(rig.gm->SavedGameData.Language, Language::NotSet);
        EXPECT_FALSE(rig.gm->IsSaveFileCorrupted);
    }
    {
        FlowRig rig("record-played");
        std::filesystem::copy_file(SQUIDGE_FIXTURES "/records/played.bin", rig.data / rig.gm->LoadFileName);
        rig.gm->DidStartNewGame = true;
        rig.gm->Load();
        EXPECT_EQ(rig.gm->CurrentState(), GameState::NewGame);
        EXPECT_FALSE(rig.gm->IsSaveFileCorrupted);
        EXPECT_FALSE(rig.gm->SavedGameData.CuddlyWorld.Levels.empty()) << "the played record was not read";

        // A broken file keeps the record read before it, and stays where it is.
        const GameData before = rig.gm->SavedGameData;
        std::ofstream(rig.data / rig.gm->LoadFileName, std::ios::trunc) << "not a saved game";
        LogCapture log;
        rig.gm->Load();
        EXPECT_TRUE(rig.gm->IsSaveFileCorrupted);
        EXPECT_TRUE(log.Contains("SAVE FILE CORRUPTED"));
        EXPECT_EQ(rig.gm->SavedGameData.CuddlyWorld.Levels.size(), before.CuddlyWorld.Levels.size());
        EXPECT_TRUE(std::filesystem::exists(rig.data / rig.gm->LoadFileName));

        rig.gm->Delete();
        EXPECT_FALSE(std::filesystem::exists(rig.data / rig.gm->LoadFileName));
    }
}

TEST(GameManagerRecord, ARunThatKeepsNothingHasNoSaveFile) {
    EngineOptions options;
    options.render = false;
    options.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    Engine engine(options);
    engine.Instantiate("GameManager", {});
    GameManager* gm = GameManager::Instance(engine.GetScene());
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetSaveFilePath(), "");
    gm->Load();
    gm->Delete();
    EXPECT_EQ(gm->CurrentState(), GameState::Logos);
}

TEST(GameManagerScene, ANewGameEndsWithThePlayerFollowedAndTheHudUnderTheFades) {
    FlowRig rig("camera");
    ASSERT_TRUE(rig.Load(FlowLevel("FlowRoom")));
    rig.Frames(2);
    CameraFollow* rig2 = CameraFollow::Main(rig.GetScene());
    ASSERT_NE(rig2, nullptr);
    rig2->RemoveAllTargets();
    rig.gm->ChangeState(GameState::NewGame);
    EXPECT_TRUE(rig.gm->DidStartNewGame);
    EXPECT_EQ(rig2->TargetCount(), 0);
    rig.gm->ChangeState(GameState::Playing);
    Transform* anchor = CameraBehaviour::PlayerAnchor(rig.GetScene());
    ASSERT_NE(anchor, nullptr);
    EXPECT_TRUE(rig2->HasTarget(*anchor)) << "leaving the new game did not give the camera the player back";

    Object* hud = rig.GetScene().CreateObject("HUD");
    auto* canvas = hud->AddComponent<UiCanvas>();
    canvas->SortOrder = 9000;
    hud->AddComponent<AddGameManagerCamera>();
    EXPECT_LT(canvas->SortOrder, rig.gm->InterfaceOrder());
}

TEST(GameManagerLevels, NextLevelWalksTheLevelRootsAndStopsAtTheLast) {
    FlowRig rig("next-level");
    Object* parent = rig.GetScene().CreateObject("Levels");
    for (int i = 0; i < 3; ++i) rig.GetScene().CreateObject("Level" + std::to_string(i), parent)->SetActive(i == 0);
    rig.gm->levelsParent = parent;
    rig.gm->levels = parent->GetTransform().ChildCount() - 1;
    rig.gm->NextLevel();
    rig.gm->NextLevel();
    EXPECT_EQ(rig.gm->currentLevelId, 2);
    EXPECT_FALSE(parent->Children()[0]->ActiveSelf());
    EXPECT_TRUE(parent->Children()[2]->ActiveSelf());
    LogCapture log;
    rig.gm->NextLevel();
    EXPECT_TRUE(log.Contains("Next World"));
    EXPECT_EQ(rig.gm->currentLevelId, 2);
}

}  // namespace
}  // namespace sq
