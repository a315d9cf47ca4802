// The level HUD: the caption names the level, the essence row has one icon
// per essence of the level lit by the record, the celebration pulses every
// icon once, a pause fades the row on real time, the buttons do what they
// say, and the whole HUD stays inside the safe area and clear of the touch
// controls at every phone shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhoneShapes.h"
#include "ShippedLevels.h"
#include "character/CharacterBehaviour.h"
#include "character/Joystick.h"
#include "character/TouchControls.h"
#include "core/StringHelper.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"
#include "presentation/UIManager.h"
#include "progression/GameManager.h"
#include "progression/LevelElementFakes.h"

namespace sq {
namespace {

// Fixed frame time, so the frame counts below are seconds at sixty to one: 50 frames are about
// 0.83 s. The tests build an engine with a level in it, step it by this amount so the HUD can
// start and lay itself out, and then read the result from the components, from the events the HUD
// raises or from the text of a state dump.
constexpr float kDt = 1.0f / 60;

// Nothing is drawn, yet layout, colours and events are still worked out. The assets come from the
// source tree, so the tests run on the shipped scenes and prefabs whatever the working directory.
EngineOptions Options() {
    EngineOptions o;
    o.assetsDir = SQUIDGE_SOURCE_DIR "/assets";
    o.render = false;
    return o;
}

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

// The table checks the caption rule without an engine; the loaded level then shows that the
// running HUD uses it. "World-3-7" has one digit in each place and becomes "Level 3.7", while
// "World-12-3" has two digits in the first and keeps its own name.
TEST(HudTest, TheCaptionNamesTheLevel) {
    const std::pair<const char*, const char*> cases[] = {
        {"World-3-7", "Level 3.7"}, {"World-1-0", "Level 1.0"}, {"World-5-9", "Level 5.9"},
        // Scenes outside the numbering show their own name, never a digit read past the end.
        {"Sandbox", "Sandbox"}, {"World-12-3", "World-12-3"}, {"World-", "World-"},
    };
    for (const auto& [scene, caption] : cases) EXPECT_EQ(UIManager::Caption(scene), caption) << scene;

    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Mechanisms1").ok());
    Frames(engine, 1);
    UIManager* hud = UIManager::Instance(engine.GetScene());
    ASSERT_NE(hud, nullptr) << "the shipped level has no HUD";
    StateDump root;
    engine.Dump(root);
    // The search is on plain text, so it relies on the dump being written compactly, with no space
    // after the colon.
    EXPECT_NE(root.Child("hud").ToJson(-1).find("\"caption\":\"Mechanisms1\""), std::string::npos);
}

TEST(HudTest, EveryShippedLevelWithAPlayerHasTheHud) {
    int levels = 0;
    // A new engine for each level, so that no HUD or player can carry over from the one before.
    for (const std::string& name : ShippedLevels()) {
        Engine engine(Options());
        ASSERT_TRUE(engine.LoadSceneNow(name).ok()) << name;
        if (!CharacterBehaviour::Instance(engine.GetScene())) continue;
        ++levels;
        EXPECT_NE(UIManager::Instance(engine.GetScene()), nullptr) << name << " has no HUD";
    }
    // Levels without a player are skipped above; this floor keeps the test from passing when the
    // list is empty or no player is found.
    EXPECT_GE(levels, 3);
}

// A level scene made by code, as the loader makes it, with the HUD prefab.
struct HudLevel {
    // The order matters: the level is built and its essences are marked before the HUD is created,
    // so the row reads a finished record on its first frame. The indices in collected must be
    // below essences, as they are used unchecked. The HUD is looked up last and may be null, which
    // is why the tests assert it first.
    explicit HudLevel(int essences, std::vector<int> collected = {}) : engine(Options()) {
        level = fakes::BuildLevelScene(engine.GetScene(), "World-2-4", {.essences = essences});
        for (int i : collected) level.essences[static_cast<size_t>(i)]->Collectible->Collected = true;
        engine.Instantiate("HUD", {0, 0, 0});
        Frames(engine, 1);
        hud = UIManager::Instance(engine.GetScene());
    }
    // Reads the images from the object tree, not from the HUD's own count, so the two can be
    // checked against each other. Needs a non-null hud; a missing row parent gives an empty list.
    // Call it again after a new set-up, since the list holds pointers to the old icons.
    std::vector<UiImage*> Icons() const {
        std::vector<UiImage*> icons;
        if (Object* parent = hud->PanelParent.get()) parent->GetComponentsInChildren(icons);
        return icons;
    }
    // Declared first, so it is destroyed last: level and hud refer to objects that live in its
    // scene.
    Engine engine;
    fakes::LevelScene level;
    UIManager* hud = nullptr;
};

TEST(HudTest, TheRowHasAnIconPerEssenceLitByTheRecord) {
    // Essences 1 and 3 of four are collected, so the row must read unlit, lit, unlit, lit; a shift
    // by one or a reversed row would fail.
    HudLevel scene(4, {1, 3});
    ASSERT_NE(scene.hud, nullptr);
    ASSERT_EQ(scene.hud->IconCount(), 4);
    const std::vector<UiImage*> icons = scene.Icons();
    ASSERT_EQ(icons.size(), 4u);
    for (size_t i = 0; i < icons.size(); ++i) {
        const bool collected = i == 1 || i == 3;
        EXPECT_EQ(icons[i]->color, collected ? scene.hud->CollectedColor : scene.hud->NotCollectedColor) << i;
        EXPECT_EQ(icons[i]->Texture, "art/swamp/essence") << "world 2 draws its own essences";
    }
    // In a row, left to right, below the caption.
    for (size_t i = 1; i < icons.size(); ++i)
        EXPECT_GT(icons[i]->GetComponent<UiRect>()->Rect().Center().x, icons[i - 1]->GetComponent<UiRect>()->Rect().Center().x);
    const UiLabel* caption = scene.hud->levelName.get()->GetComponent<UiLabel>();
    EXPECT_EQ(caption->Text, "Level 2.4");

    // A second set-up replaces the row.
    scene.hud->SetupCollectibleUI(2);
    Frames(scene.engine, 1);
    // Both counts are checked, since icons left over from the first row of four would still show
    // in the tree even if the HUD's own count were right.
    EXPECT_EQ(scene.hud->IconCount(), 2);
    EXPECT_EQ(scene.Icons().size(), 2u);
}

TEST(HudTest, TheCelebrationPulsesEveryIconOnce) {
    // Zero covers the empty row: with nothing to pulse, the celebration must still finish and be
    // counted once.
    for (const int essences : {3, 0}) {
        SCOPED_TRACE(essences);
        HudLevel scene(essences);
        ASSERT_NE(scene.hud, nullptr);
        scene.hud->CelebratePulseUINodes();
        StateDump before;
        scene.engine.Dump(before);
        // The delay, an icon every 0.28 s, and the last pulse's half second.
        const int frames = static_cast<int>((scene.hud->CelebrationDelay + 0.28 * essences + 0.5) * 60) + 4;
        // Leaving out the delay, three essences take 0.28 * 3 + 0.5 = 1.34 s, or 80.4 frames, and
        // none takes 30. The sum is cut to whole frames and four are added as slack.
        Frames(scene.engine, frames);
        EXPECT_FALSE(scene.engine.GetSequences().IsRunning(*scene.hud, "celebrate"));
        StateDump after;
        scene.engine.Dump(after);
        const std::string row = after.Child("hud").ToJson(-1);
        EXPECT_EQ(scene.hud->Celebrations(), 1);
        for (const UiImage* icon : scene.Icons()) EXPECT_EQ(icon->color, scene.hud->CollectedColor);
        int pulses = 0;
        // Counts the icons whose dump says one pulse, moving on one character after each match. An
        // icon that pulsed twice would read 2 and be missed, so the total also shows that none was
        // pulsed again.
        for (size_t at = row.find("\"pulses\":1"); at != std::string::npos; at = row.find("\"pulses\":1", at + 1)) ++pulses;
        EXPECT_EQ(pulses, essences) << row;
        // Two more seconds, long enough for a repeated celebration to show up in the count.
        Frames(scene.engine, 120);
        EXPECT_EQ(scene.hud->Celebrations(), 1) << "the celebration came back";
    }
}

TEST(HudTest, APauseFadesTheRowOnRealTime) {
    HudLevel scene(3, {0});
    ASSERT_NE(scene.hud, nullptr);
    // Game time stands still before the fade begins, so a fade that ran on scaled time would never
    // move and the alpha check below would fail.
    scene.engine.GetTime().timeScale = 0;
    scene.hud->OnPause(true);
    Frames(scene.engine, 50);  // 0.8 s and a little
    for (const UiImage* icon : scene.Icons()) EXPECT_EQ(icon->color.a, 0);
    scene.hud->OnPause(false);
    Frames(scene.engine, 50);
    const std::vector<UiImage*> icons = scene.Icons();
    // Icon 0 is collected and icon 1 is not. Each must return to the alpha of its own colour, so a
    // fade that brought the whole row back to one shared value would fail wherever the two differ.
    EXPECT_EQ(icons[0]->color.a, scene.hud->CollectedColor.a);
    EXPECT_EQ(icons[1]->color.a, scene.hud->NotCollectedColor.a);
}

// A collected essence flies to its icon: the icon's place in the world is
// where the camera shows the icon.
TEST(HudTest, AnIconsWorldTargetIsWhereTheCameraShowsIt) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Playground").ok());
    Frames(engine, 2);
    UIManager* hud = UIManager::Instance(engine.GetScene());
    ASSERT_NE(hud, nullptr);
    // Replaces whatever row the level built, so that indices 0 to 2 exist and 3 is the first one
    // past the end.
    hud->SetupCollectibleUI(3);
    Frames(engine, 1);
    const Camera* camera = engine.GetScene().FindFirst<Camera>();
    ASSERT_NE(camera, nullptr);
    for (int i = 0; i < 3; ++i) {
        const Vec3 target = hud->GetWorldSpaceTarget(i);
        EXPECT_EQ(target.z, 0);
        // Relies on the row's children being in icon order, so that child i is the icon
        // GetWorldSpaceTarget(i) aims at.
        const Vec2 ui = hud->PanelParent.get()->Children()[static_cast<size_t>(i)]->GetComponent<UiRect>()->Rect().Center();
        const Vec2 seen = camera->WorldToScreen(target);
        EXPECT_NEAR(seen.x, ui.x, 1) << i;
        // UI and screen heights run in opposite directions, hence the flip: on a UI 720 high, an
        // icon at 40 is seen at 680. One unit of tolerance absorbs rounding on the way through the
        // camera.
        EXPECT_NEAR(seen.y, static_cast<float>(engine.GetUi().Height()) - ui.y, 1) << i;
    }
    EXPECT_FALSE(hud->HasUISprite(3));
    // An index past the row gives the zero vector, which is also a valid place in the world, so
    // HasUISprite is what tells the two apart.
    EXPECT_EQ(hud->GetWorldSpaceTarget(3), Vec3{});
}

TEST(HudTest, ThePauseButtonPausesTheGameWithoutSteeringTheBlob) {
    Engine engine(Options());
    engine.Instantiate("GameManager", {});  // as the game starts every run
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    Frames(engine, 2);
    UIManager* hud = UIManager::Instance(engine.GetScene());
    ASSERT_NE(hud, nullptr);
    int paused = 0;
    hud->PauseRequested.Subscribe([&] { ++paused; });
    const Vec2 ui = hud->pauseButton.get()->GetComponent<UiRect>()->Rect().Center();
    // Touches are given in screen coordinates, so the button's UI height is flipped before it goes
    // into the script.
    const Vec2 screen{ui.x, static_cast<float>(engine.GetUi().Height()) - ui.y};
    const uint64_t f = engine.GetTime().frameCount;
    // The script's lines are frame, action, finger and position. Starting from the current frame
    // count, finger 2 goes down at once and comes up two frames later at the same place, which
    // makes a tap and not a drag.
    auto script = InputScript::Parse(std::to_string(f) + " touch-down 2 " + std::to_string(screen.x) + " " +
                                         std::to_string(screen.y) + "\n" + std::to_string(f + 2) + " touch-up 2 " +
                                         std::to_string(screen.x) + " " + std::to_string(screen.y) + "\n",
                                     "tap");
    ASSERT_TRUE(script.ok());
    engine.AttachInputScript(&script.value());
    Frames(engine, 1);
    // Checked while the finger is still down, as the claim is what keeps this touch from steering.
    EXPECT_TRUE(engine.GetUi().Claimed(2)) << "the touch controls took the pause button's finger";
    Frames(engine, 3);
    EXPECT_EQ(paused, 1);
    // The engine was handed a pointer to a local script, so it is detached once the tap is over.
    engine.AttachInputScript(nullptr);
    GameManager* game = GameManager::Instance(engine.GetScene());
    ASSERT_NE(game, nullptr);
    // Subscribing shows that the request was raised once; these lines show that the game acted on
    // it, with its own flag set and time stopped.
    EXPECT_TRUE(game->IsPaused);
    EXPECT_EQ(engine.GetTime().timeScale, 0);
    StateDump root;
    engine.Dump(root);
    EXPECT_NE(root.Child("hud").ToJson(-1).find("\"hidden\":true"), std::string::npos) << "the row did not hide";
}

TEST(HudTest, TheHintButtonShowsItsFaceAndRaisesItsRequest) {
    HudLevel scene(1);
    UIManager& hud = *scene.hud;
    EXPECT_FALSE(hud.buttonHint.get()->ActiveSelf());
    // The second argument says whether the hint is free. With false the reward face shows, and the
    // request raised below carries isFree as false.
    hud.SetupVideo("hints/World-2-4-1", false, 1);
    EXPECT_TRUE(hud.buttonHint.get()->ActiveSelf());
    EXPECT_TRUE(hud.rewardVideo.get()->ActiveSelf());
    EXPECT_FALSE(hud.freeVideo.get()->ActiveSelf());
    std::vector<VideoHintRequest> asked;
    hud.VideoHintRequested.Subscribe([&](const VideoHintRequest& r) { asked.push_back(r); });
    // Must exist before PlayVideo, so that the line logged by that call is captured.
    LogCapture log;
    hud.PlayVideo();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].clip, "hints/World-2-4-1");
    EXPECT_EQ(asked[0].checkpoint, 1);
    EXPECT_FALSE(asked[0].isFree);
    EXPECT_TRUE(log.Contains("hint_level_2.4_checkpoint_1"));
    // Being rewarded swaps the faces without a new SetupVideo, and the button itself stays until
    // it is hidden.
    hud.OnHintRewarded();
    EXPECT_TRUE(hud.freeVideo.get()->ActiveSelf());
    EXPECT_FALSE(hud.rewardVideo.get()->ActiveSelf());
    hud.HideButtonHint();
    EXPECT_FALSE(hud.buttonHint.get()->ActiveSelf());
}

TEST(HudTest, TheLayoutChoiceHoldsUntilThePreferenceChanges) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
    Frames(engine, 2);
    UIManager* hud = UIManager::Instance(engine.GetScene());
    TouchControls* controls = engine.GetScene().FindFirst<TouchControls>();
    ASSERT_TRUE(hud && controls);
    EXPECT_TRUE(controls->SwipeStyle());
    hud->ShowInput(false);
    Frames(engine, 3);
    EXPECT_FALSE(controls->SwipeStyle());
    // Half a second more, in case the stored style is applied again later than the first few
    // frames.
    Frames(engine, 30);
    EXPECT_FALSE(controls->SwipeStyle()) << "the stored style took the layout back";
    // Chosen again in the settings, later.
    engine.GetPrefs().SetInt(StringHelper::InputStyle, 1);
    // This frame lets the change to 1 be noticed. With both writes in a row, the next frame would
    // find just the 0 in the store, perhaps no different from before.
    Frames(engine, 1);
    engine.GetPrefs().SetInt(StringHelper::InputStyle, 0);
    Frames(engine, 1);
    EXPECT_TRUE(controls->SwipeStyle());
}

// Everything the HUD draws, with a full row, at every phone shape: inside
// the safe area and off the stick, the jump and the dash buttons.
TEST(HudTest, TheHudFitsEveryPhoneShapeClearOfTheTouchControls) {
    for (const test::Shape& shape : test::kShapes) {
        SCOPED_TRACE(shape.name);
        EngineOptions o = Options();
        o.width = shape.width;
        o.height = shape.height;
        Engine engine(o);
        // Set before the level loads, so the HUD and the touch controls are laid out within this
        // shape's safe area from the start.
        engine.GetUi().SetSafeArea(shape.safe);
        engine.GetPrefs().SetInt(StringHelper::InputStyle, 1);  // the dash button shows too
        ASSERT_TRUE(engine.LoadSceneNow("Sandbox").ok());
        UIManager* hud = UIManager::Instance(engine.GetScene());
        ASSERT_NE(hud, nullptr);
        Frames(engine, 2);  // the level starts (its manager builds an empty row)
        hud->SetupCollectibleUI(5);
        // The hint button starts hidden, so it is set up here to be measured with the rest, this
        // time with its free face.
        hud->SetupVideo("clip", true, 0);
        Frames(engine, 2);
        TouchControls* controls = engine.GetScene().FindFirst<TouchControls>();
        ASSERT_NE(controls, nullptr);
        const float s = controls->UiScale();
        // Radii are scaled to UI units before use: a radius of 100 at scale 0.5 gives 50, and so a
        // box 100 wide. The boxes enclose the round controls, so their corners keep out a little
        // more than the circles would.
        const float stick = controls->GetJoystick()->BackgroundRadius * s;
        const Bounds keepOut[] = {
            Bounds::FromCenterSize(controls->JoystickUiCentre(), Vec2{2, 2} * stick),
            Bounds::FromCenterSize(controls->JumpButtonUiCentre(), Vec2{2, 2} * controls->JumpButtonRadius * s),
            Bounds::FromCenterSize(controls->DashButtonUiCentre(), Vec2{2, 2} * controls->DashButtonRadius * s),
        };
        const Bounds content = hud->GetComponent<UiCanvas>()->ContentRect();
        std::vector<Renderer*> drawn;
        hud->GetObject().GetComponentsInChildren(drawn);
        int checked = 0;
        for (Renderer* r : drawn) {
            const UiRect* rect = r->GetComponent<UiRect>();
            // Renderers without a UI rectangle have no place in the layout to check, and
            // GateParent is left out by name; its children are still checked.
            if (!rect || rect->GetObject().Name() == "GateParent") continue;
            const Bounds b = rect->DrawRect();
            // A rectangle with no width covers nothing, so it is not counted as checked either.
            if (b.Size().x <= 0) continue;
            ++checked;
            const std::string& name = rect->GetObject().Name();
            EXPECT_TRUE(test::Inside(b, content)) << name << " leaves the safe area";
            for (const Bounds& k : keepOut) EXPECT_FALSE(test::Overlap(b, k)) << name << " lies on a touch control";
        }
        // Guards against a pass with nothing measured, as would happen if the skips above dropped
        // the whole HUD.
        EXPECT_GE(checked, 8);
    }
}

}  // namespace
}  // namespace sq
