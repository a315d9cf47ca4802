/*
 * Draws a card with a title, a description, a button and a hint, and leads from it to another
 * scene. The first frame builds the card; after that each frame adds up real time and looks at the
 * input. The button, the keys and the timer all end in Continue, which finds the destination,
 * latches _continued, updates the game state where the flags ask for it and then loads the scene.
 */
#include "progression/ScenePlaceholder.h"

#include "core/GameActions.h"
#include "core/SceneUtilityEx.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiRect.h"
#include "progression/GameManager.h"

namespace sq {
namespace {

const auto kRegistration = ComponentType<ScenePlaceholder>("ScenePlaceholder")
                               .Field("Title", &ScenePlaceholder::Title)
                               .Field("Description", &ScenePlaceholder::Description)
                               .Field("NextScene", &ScenePlaceholder::NextScene)
                               .Field("AutoAdvanceSeconds", &ScenePlaceholder::AutoAdvanceSeconds)
                               .Field("CompletesLogos", &ScenePlaceholder::CompletesLogos)
                               .Field("StartsPlaying", &ScenePlaceholder::StartsPlaying);

// The card, in canvas units of the 1280 x 720 reference.
constexpr Vec2 kCardSize{760, 440};
constexpr Color kCardColor{0.13f, 0.12f, 0.2f, 0.96f};
constexpr Color kCardOutline{1, 1, 1, 0.12f};
constexpr Color kTitleColor{1, 0.93f, 0.97f, 1};
constexpr Color kTextColor{0.82f, 0.8f, 0.9f, 1};
constexpr Color kButtonColor{0.95f, 0.42f, 0.6f, 1};  // the blob's pink
constexpr Color kHintColor{0.6f, 0.58f, 0.7f, 1};

Object* Node(Scene& scene, const char* name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object* o = scene.CreateObject(name, &parent);
    o->AddComponent<UiRect>()->Anchor(anchor, position, size);
    return o;
}

UiLabel* Text(Object& o, const std::string& text, float size, Color color, TextFont font) {
    auto* label = o.AddComponent<UiLabel>();
    label->Text = text;
    label->FontSize = size;
    label->color = color;
    label->Font = font;
    label->Wrap = true;
    return label;
}

}  // namespace

void ScenePlaceholder::OnFirstFrame() {
    Build();
    // A missing title is logged but does not stop the card, which is already built with its way
    // on.
    if (Title.empty()) Log::Warning("ScenePlaceholder in " + GetScene().Name() + " has no Title: it says nothing");
}

void ScenePlaceholder::Build() {
    Scene& scene = GetScene();
    Object* canvasObject = scene.CreateObject("PlaceholderCanvas", &GetObject());
    auto* canvas = canvasObject->AddComponent<UiCanvas>();
    canvas->KeyboardNavigation = true;

    Object* card = Node(scene, "Card", *canvasObject, {0.5f, 0.5f}, {0, 10}, kCardSize);
    auto* face = card->AddComponent<UiImage>();
    face->color = kCardColor;
    face->CornerRadius = 32;
    face->OutlineWidth = 2;
    face->OutlineColor = kCardOutline;
    face->ShadowOffset = {0, -10};
    face->ShadowSoftness = 24;

    Object* title = Node(scene, "Title", *card, {0.5f, 1}, {0, -70}, {kCardSize.x - 80, 80});
    Text(*title, Title, 60, kTitleColor, TextFont::Display)->Bold = true;
    Object* about = Node(scene, "Description", *card, {0.5f, 0.5f}, {0, 48}, {kCardSize.x - 120, 130});
    Text(*about, Description, 27, kTextColor, TextFont::Body);

    Object* button = Node(scene, "Continue", *card, {0.5f, 0}, {0, 100}, {300, 84});
    auto* buttonFace = button->AddComponent<UiImage>();
    buttonFace->color = kButtonColor;
    buttonFace->CornerRadius = 42;
    buttonFace->ShadowOffset = {0, -5};
    _button = button->AddComponent<UiButton>();
    // A click and a key press can both arrive for one card; Continue's own _continued check makes
    // the second do nothing.
    _button->Clicked.Subscribe([this] { Continue(); });
    Object* buttonText = Node(scene, "Label", *button, {0.5f, 0.5f}, {0, 0}, {300, 84});
    Text(*buttonText, "Continue", 34, Color::White(), TextFont::Display)->Bold = true;

    Object* hint = Node(scene, "Hint", *card, {0.5f, 0}, {0, 40}, {kCardSize.x - 80, 36});
    // Worked out once for the hint's wording. Continue asks again, so a NextScene changed after
    // the build alters where it goes but not what the hint says.
    const std::string where = Destination();
    Text(*hint, where.empty() ? "Space, Enter or A" : "Space, Enter or A: on to " + where, 22, kHintColor,
         TextFont::Body);
}

void ScenePlaceholder::OnFrame() {
    if (_continued) return;
    // Unscaled time keeps the automatic advance running while the game's time stands still.
    _shownFor += GetTime().unscaledDeltaTime;
    Input& input = GetEngine().GetInput();
    // The gate holds back the keys alone; the timer below goes on whether it is open or not.
    const bool asked = input.GateOpen() && (input.Pressed(Action::Jump) || input.KeyPressed("Return"));
    // Zero or less turns the timer off. With 3, the first frame whose running total reaches 3
    // seconds goes on.
    if (asked || (AutoAdvanceSeconds > 0 && _shownFor >= AutoAdvanceSeconds)) Continue();
}

std::string ScenePlaceholder::Destination() const {
    if (!NextScene.empty()) return NextScene;
    // Without a named scene the build order decides: a scene at index 2 leads to the one at index
    // 3.
    return SceneUtilityEx::GetSceneNameByBuildIndex(GetEngine(), GetScene().BuildIndex() + 1);
}

void ScenePlaceholder::Continue() {
    if (_continued) return;
    const std::string next = Destination();
    // Returns before the latch is set, so a card with nowhere to go stays active and can be asked
    // again.
    if (next.empty()) {
        Log::Warning("ScenePlaceholder in " + GetScene().Name() + ": no scene to go on to");
        return;
    }
    // Set before the state changes and the load, so a further call during them, or before the
    // scene is gone, cannot start a second transition.
    _continued = true;
    GameManager* gm = GameManager::Instance(GetScene());
    // An empty LastScene means no game to resume and gives NewGame; a named one gives
    // ExistingGame. The state is changed before the load is requested.
    if (gm && CompletesLogos)
        gm->ChangeState(gm->SavedGameData.LastScene.empty() ? GameState::NewGame : GameState::ExistingGame);
    // Comes after the logo step, so with both flags set Playing is the last state asked for.
    if (gm && StartsPlaying) gm->ChangeState(GameState::Playing);
    // The game manager makes the transition when there is one; a scene run without it loads
    // through the engine directly.
    if (gm) gm->GoToScene(next);
    else GetEngine().LoadScene(next);
}

}  // namespace sq
