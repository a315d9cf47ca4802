/*
 * Builds a level's row of essence icons, animates it, and drives the caption, the pause button,
 * the video hint and the special-level gate. SetupCollectibleUI fills the icon list that redraws,
 * pulses and fades work on; until then the row is empty and they have nothing to act on.
 * Animations run as sequences owned by this component, named by icon or by purpose, since several
 * write the same scale or colour. Pressing pause raises an event and asks the game manager to
 * pause; the manager's own event then comes back to fade the row.
 */
#include "presentation/UIManager.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "character/TouchControls.h"
#include "core/LevelNumbers.h"
#include "core/StringHelper.h"
#include "core/UtilityFunctions.h"
#include "core/WorldPalette.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Tween.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"
#include "progression/GameManager.h"
#include "progression/LevelManager.h"

namespace sq {
namespace {

// The icon row: the first icon's centre and the step between icons, in
// canvas units from the top-left corner of the icons' parent, and the
// icons' resting scale.
constexpr Vec2 kFirstIcon{60, -105};
constexpr float kIconStep = 70;
constexpr float kIconScale = 0.6f;
constexpr float kPulseRestScale = 0.7f;  // where a pulse settles
constexpr float kPlatePadding = 40;      // canvas units from the end icons' centres to the plate's ends
// The celebration: one icon after another, each bounced and lit.
constexpr double kCelebrationStep = 0.28;  // seconds between icons
constexpr float kCelebrationScale = 1.25f;
constexpr float kCelebrationPulseSeconds = 0.5f;
constexpr double kColorPulseSeconds = 0.5;
constexpr double kReturnScaleSeconds = 2;
constexpr double kHideSeconds = 0.8;  // real time: it runs while paused
// The bob of the icon whose essence the player is near (called every frame
// while near).
constexpr float kBobLow = 0.9f, kBobHigh = 1.2f, kBobPeriod = 2.2f;
// "Input Style": 0 dashes by swipe, 1 by the button.
constexpr int kSwipeStyle = 0;
// The tutorial's start level teaches with its own controls.
constexpr const char* kTutorialStart = "World-1-0";

// The generated sprites are named "art/<world>/<sprite>": the prefab names
// the first world's, and a level takes its own world's.
void Theme(std::string& texture, std::string_view world) {
    constexpr std::string_view kArt = "art/";
    // Names outside "art/", or with no second slash, stay as they are. In "art/abc/orb" the slash
    // is found at index 7, so the three characters from index 4 are replaced, whatever the length
    // of the new world's name.
    if (texture.rfind(kArt, 0) != 0) return;
    const size_t end = texture.find('/', kArt.size());
    if (end == std::string::npos) return;
    texture.replace(kArt.size(), end - kArt.size(), world);
}

// A scene whose name does not parse as a level takes the look of world 1.
std::string_view WorldOfScene(const std::string& sceneName) {
    const auto id = LevelNumbers::ParseSceneName(sceneName);
    return ThemeName(ThemeOfWorld(id ? id->world : 1));
}

}  // namespace

// ---- engine calls ----

void UIManager::OnCreate() {
    Singleton<UIManager>::OnCreate();
    // The base call can leave this component destroyed; it must then not touch the HUD's objects
    // or subscribe to the button.
    if (IsDestroyed()) return;
    Show(buttonHint, false);
    Show(animParent, false);
    Show(iconPlate, false);
    if (Object* pause = pauseButton.get())
        if (UiButton* button = pause->GetComponent<UiButton>())
            pauseToken_ = button->Clicked.Subscribe([this] { PauseGame(); });
}

void UIManager::OnFirstFrame() {
    const std::string& scene = GetScene().Name();
    if (Object* caption = levelName.get())
        if (UiLabel* label = caption->GetComponent<UiLabel>()) label->Text = Caption(scene);
    std::vector<UiImage*> images;
    GetObject().GetComponentsInChildren(images, true);
    // Theme changes only names under "art/", so images with other textures keep them.
    for (UiImage* image : images) Theme(image->Texture, WorldOfScene(scene));
    // The row fades while the game is paused, whoever paused it.
    if (GameManager* game = GameManager::Instance(GetScene())) {
        // Kept so that OnDestroy unsubscribes from the very manager that issued the token; the
        // weak reference reads as null if that manager has gone first.
        game_ = game;
        gamePauseToken_ = game->OnPause.Subscribe([this](bool paused) { OnPause(paused); });
    }
    if (scene != kTutorialStart)
        ShowInput(GetEngine().GetPrefs().GetInt(StringHelper::InputStyle, kSwipeStyle) == kSwipeStyle);
}

// Both subscriptions capture `this`, so they must end with the component, or a later pause or
// press would call into a dead HUD.
void UIManager::OnDestroy() {
    // The game manager outlives the level's HUD.
    if (GameManager* game = game_.get()) game->OnPause.Unsubscribe(gamePauseToken_);
    if (Object* pause = pauseButton.get())
        if (UiButton* button = pause->GetComponent<UiButton>()) button->Clicked.Unsubscribe(pauseToken_);
}

void UIManager::DumpState(StateDump& root) const {
    StateDump hud = root.Child("hud");
    if (Object* caption = levelName.get())
        if (UiLabel* label = caption->GetComponent<UiLabel>()) hud.Set("caption", label->Text);
    hud.Set("icons", IconCount());
    // One entry per icon, in row order; an icon without an image or a rect leaves out the values
    // that come from it.
    for (const Icon& icon : _collectibleSprites) {
        StateDump entry = hud.Append("row");
        if (icon.image) entry.Set("color", Vec3{icon.image->color.r, icon.image->color.g, icon.image->color.b});
        if (icon.image) entry.Set("alpha", icon.image->color.a);
        if (icon.rect) entry.Set("scale", icon.rect->Scale);
        entry.Set("pulses", icon.pulses);
    }
    hud.Set("celebrations", celebrations_);
    hud.Set("hidden", hidden_);
    const Object* hint = buttonHint.get();
    hud.Set("hint", hint && hint->ActiveSelf());
    hud.Set("hintFree", hintFree_);
    const Object* gate = animParent.get();
    hud.Set("gate", gate && gate->ActiveSelf());
}

// ---- the essence icons ----

void UIManager::SetupCollectibleUI(int noCollectibles) {
    // A negative count is treated as an empty row, which also keeps the size cast below from
    // turning into a huge number.
    const int count = std::max(0, noCollectibles);
    // The running pulses and fades hold the old icons.
    StopSequences(*this);
    _collectibleSprites.clear();
    Object* parent = PanelParent.get();
    if (parent) {
        // A copy of the list, so the loop does not depend on the parent's own list while its
        // children are being destroyed.
        const std::vector<Object*> children = parent->Children();
        for (Object* child : children) {
            child->SetActive(false);
            GetScene().Destroy(child);
        }
    }
    _chosenSpritePositions.assign(static_cast<size_t>(count), 0);
    // Each icon keeps one picture of the set, drawn once; with no pictures
    // every icon is the drawn orb and nothing is drawn from the random source.
    if (!CollectedSprite.empty())
        for (int& chosen : _chosenSpritePositions)
            chosen = GetEngine().GetRandom().Range(0, static_cast<int>(CollectedSprite.size()));
    // The names are only added to: after a row of five, a row of three still has five names and
    // reuses the first three.
    while (static_cast<int>(pulseKinds_.size()) < count)
        pulseKinds_.push_back("pulse" + std::to_string(pulseKinds_.size()));
    for (int i = 0; i < count && parent; ++i) {
        Object* made = GetEngine().Instantiate(UICollectible, {0, 0, 0}, parent);
        // Stopping here, rather than skipping one, keeps an icon's index in the list equal to its
        // place in the row, which the drawn pictures and pulse names are also indexed by.
        if (!made) break;
        Icon icon;
        icon.object = made;
        icon.rect = made->GetComponent<UiRect>();
        icon.image = made->GetComponent<UiImage>();
        if (icon.rect) {
            // Centres run right from the first icon: the third one (i = 2) sits at x = 60 + 2 * 70
            // = 200.
            icon.rect->Anchor({0, 1}, {kFirstIcon.x + kIconStep * static_cast<float>(i), kFirstIcon.y},
                              icon.rect->Size);
            icon.rect->Pivot = {0.5f, 0.5f};
            icon.rect->Scale = kIconScale;
        }
        // With no uncollected pictures the prefab's own texture stays and is themed here, because
        // an icon made after OnFirstFrame has missed the pass over the HUD's images there.
        if (icon.image && !NotCollectedSprite.empty())
            icon.image->Texture = NotCollectedSprite[static_cast<size_t>(i) % NotCollectedSprite.size()];
        else if (icon.image) Theme(icon.image->Texture, WorldOfScene(GetScene().Name()));
        _collectibleSprites.push_back(icon);
    }
    if (Object* plate = iconPlate.get()) {
        plate->SetActive(count > 0);
        // Three icons give 70 * 2 + 2 * 40 = 220 units, from 40 left of the first centre to 40
        // right of the last. One icon gives 80; for none the plate is inactive and its width does
        // not show.
        if (UiRect* rect = plate->GetComponent<UiRect>())
            rect->Size = {kIconStep * static_cast<float>(count - 1) + 2 * kPlatePadding, rect->Size.y};
    }
}

// An icon with no matching record, or with a null one, is drawn as not collected.
void UIManager::UpdateLevelCollectiblesUI(const Level& level) {
    for (int i = 0; i < IconCount(); ++i)
        DrawIcon(i, static_cast<size_t>(i) < level.Collectibles.size() && level.Collectibles[static_cast<size_t>(i)] &&
                        level.Collectibles[static_cast<size_t>(i)]->Collected);
}

void UIManager::DrawIcon(int pos, bool collected) {
    Icon& icon = _collectibleSprites[static_cast<size_t>(pos)];
    if (!icon.image) return;
    const std::vector<std::string>& sprites = collected ? CollectedSprite : NotCollectedSprite;
    // The index was drawn from the size of CollectedSprite, and the other set may be shorter,
    // hence the remainder: index 4 in a set of three picks picture 1.
    const size_t chosen = static_cast<size_t>(_chosenSpritePositions[static_cast<size_t>(pos)]);
    if (!sprites.empty()) icon.image->Texture = sprites[chosen % sprites.size()];
    // FadeIcons reads this flag later to know which tint's alpha the icon returns to.
    icon.collected = collected;
    // Read before the tint overwrites it. In a row faded to 0, a collected tint of alpha 1 gives
    // min(0, 1) = 0, so the icon takes its new colour without showing.
    const float alpha = icon.image->color.a;
    icon.image->color = collected ? CollectedColor : NotCollectedColor;
    // A hidden row (a paused game) stays hidden while it is redrawn.
    if (hidden_) icon.image->color.a = std::min(alpha, icon.image->color.a);
}

bool UIManager::HasUISprite(int pos) const { return pos >= 0 && pos < IconCount(); }

// A position outside the row, an icon without a rect and a scene without a camera all give the
// zero vector, which looks the same as a real target at the origin; HasUISprite tells the first
// case apart.
Vec3 UIManager::GetWorldSpaceTarget(int pos) const {
    if (!HasUISprite(pos)) return {};
    const UiRect* rect = _collectibleSprites[static_cast<size_t>(pos)].rect;
    const Camera* camera = GetScene().FindFirst<Camera>();
    if (!rect || !camera) return {};
    const Vec2 ui = rect->Rect().Center();
    // UI units run up from the bottom; screen pixels run down from the top.
    Vec3 world = camera->ScreenToWorld({ui.x, static_cast<float>(GetEngine().GetUi().Height()) - ui.y});
    world.z = 0;
    return world;
}

// Pulses and ReturnScaleUINode use the same name for an icon, since both write its scale, and
// OscillateUINode looks for that name before it bobs. _pulseTween remembers just the latest pulse,
// whichever icon it was for.
void UIManager::PulseUINode(int pos, float scale, float time, EaseType ease, bool update) {
    if (!HasUISprite(pos)) return;
    _pulseTween = StartSequence(*this, Pulse(pos, scale, time, ease, update), pulseKinds_[static_cast<size_t>(pos)]);
}

Sequence UIManager::Pulse(int pos, float scale, float time, EaseType ease, bool update) {
    Icon& icon = _collectibleSprites[static_cast<size_t>(pos)];
    ++icon.pulses;
    if (!icon.rect) co_return;
    // The tween holds the rect itself and not the Icon reference, which points into a list that
    // SetupCollectibleUI clears.
    UiRect* rect = icon.rect;
    // Multiplies whatever scale the icon has now, so pulses that follow closely build on each
    // other: from a settled 0.7, a factor of 1.25 gives 0.875.
    rect->Scale *= scale;
    // Redraws the whole row from the level's record, not just this icon, so an essence just
    // collected lights up as its icon jumps.
    if (update)
        if (LevelManager* manager = LevelManager::Instance(GetScene())) UpdateLevelCollectiblesUI(*manager->LevelData);
    co_await TweenValue(rect->Scale, kPulseRestScale, time, ease, [rect](float s) { rect->Scale = s; });
}

void UIManager::PulseUINodeColor(int pos) {
    if (!HasUISprite(pos)) return;
    // A name apart from the scale pulse's, as Celebrate starts both on the same icon and they
    // change different things.
    StartSequence(*this, PulseColor(pos), "colour" + std::to_string(pos));
}

Sequence UIManager::PulseColor(int pos) {
    UiImage* image = _collectibleSprites[static_cast<size_t>(pos)].image;
    if (!image) co_return;
    // Starts from the uncollected tint whatever the icon showed before, so an icon already lit
    // dims first and then lights again. The icon's collected flag is left alone.
    image->color = NotCollectedColor;
    co_await ColorTo(image->color, CollectedColor, kColorPulseSeconds, EaseType::ElasticOut);
}

void UIManager::ReturnScaleUINode(int pos) {
    if (!HasUISprite(pos)) return;
    StartSequence(*this, ReturnScale(pos), pulseKinds_[static_cast<size_t>(pos)]);
}

Sequence UIManager::ReturnScale(int pos) {
    UiRect* rect = _collectibleSprites[static_cast<size_t>(pos)].rect;
    if (!rect) co_return;
    // Ends at full scale 1, not at the row's starting scale of 0.6.
    co_await TweenValue(rect->Scale, 1.0f, kReturnScaleSeconds, EaseType::Linear, [rect](float s) { rect->Scale = s; });
}

// Meant to be called each frame: the scale comes straight from the engine's time, so no state is
// kept between calls. It gives way to the latest pulse on any icon and to a scale sequence on this
// one, which would otherwise fight over the same value.
void UIManager::OscillateUINode(int pos) {
    if (!HasUISprite(pos) || GetEngine().GetSequences().IsRunning(_pulseTween)) return;
    Icon& icon = _collectibleSprites[static_cast<size_t>(pos)];
    if (!icon.rect || GetEngine().GetSequences().IsRunning(*this, pulseKinds_[static_cast<size_t>(pos)])) return;
    icon.rect->Scale = UtilityFunctions::BobWave(GetEngine().GetTime(), kBobLow, kBobHigh, kBobPeriod, 0);
}

void UIManager::CelebratePulseUINodes() { StartSequence(*this, Celebrate(), "celebrate"); }

Sequence UIManager::Celebrate() {
    if (!DoEndLevelCelebration) co_return;
    // Counted at the start, before the delay, so the number covers celebrations begun and not just
    // those finished.
    ++celebrations_;
    co_await Wait(CelebrationDelay);
    // With the default delay of 1 second the first icon pulses at about 1.28 s and the second at
    // 1.56 s. A pulse lasts 0.5 s, longer than the step, so neighbours overlap.
    for (int i = 0; i < IconCount(); ++i) {
        co_await Wait(kCelebrationStep);
        // No redraw from the level's record here; PulseUINodeColor lights the icon instead.
        PulseUINode(i, kCelebrationScale, kCelebrationPulseSeconds, EaseType::BounceOut, false);
        PulseUINodeColor(i);
    }
}

void UIManager::Hide(bool pause) {
    // Set before the fade starts, so a redraw during it already knows which way the row is going.
    hidden_ = pause;
    StartSequence(*this, FadeIcons(pause ? 0.0f : 1.0f), "hide");
}

// `alpha` works as a switch: 0 fades out, and any other value fades each icon to its own tint's
// alpha, by default 1 if collected and 0.3 if not. Each fade starts from the alpha the icon has
// now, so resuming halfway through a fade-out causes no jump.
Sequence UIManager::FadeIcons(float alpha) {
    struct Fade {
        UiImage* image;
        float from, to;
    };
    std::vector<Fade> fades;
    // Shown again, each icon takes the alpha of its tint.
    for (const Icon& icon : _collectibleSprites)
        if (icon.image)
            fades.push_back({icon.image, icon.image->color.a,
                             alpha == 0 ? 0 : (icon.collected ? CollectedColor.a : NotCollectedColor.a)});
    co_await Tween(
        kHideSeconds, EaseType::Linear,
        // By reference: the list lives in this sequence's frame as long as the tween.
        [&fades](float k) {
            for (const Fade& f : fades) f.image->color.a = Lerp(f.from, f.to, k);
        },
        TweenTime::Unscaled);
}

// ---- controls and buttons ----

void UIManager::ShowInput(bool isSwipeDash) {
    if (TouchControls* controls = GetScene().First<TouchControls>(true)) controls->ShowStyle(isSwipeDash);
}

void UIManager::PauseGame() {
    // Raised before the manager acts, so listeners hear of the press ahead of the change, and also
    // when there is no manager. The row is not faded here; that comes through the manager's
    // OnPause.
    PauseRequested.Raise();
    if (GameManager* game = GameManager::Instance(GetScene())) game->Pause();
}

// ---- the video hint ----

void UIManager::SetupVideo(const std::string& clip, bool isFree, int checkpoint) {
    // Stores what PlayVideo will send later, and sets the free or rewarded face before the button
    // itself is shown.
    hintClip_ = clip;
    hintFree_ = isFree;
    currentCheckpointID = checkpoint;
    Show(freeVideo, isFree);
    Show(rewardVideo, !isFree);
    Show(buttonHint, true);
}

void UIManager::SwitchToFree() {
    hintFree_ = true;
    Show(freeVideo, true);
    Show(rewardVideo, false);
}

// Hides the button and both faces but keeps the stored clip, checkpoint and free flag until the
// next SetupVideo.
void UIManager::HideButtonHint() {
    Show(buttonHint, false);
    Show(freeVideo, false);
    Show(rewardVideo, false);
}

void UIManager::PlayVideo() {
    // For "World-2-3" at checkpoint 4 the logged name is "hint_level_2.3_checkpoint_4"; a scene
    // that is not a level puts its whole name in place of the numbers.
    std::string event = "hint_level_";
    if (const auto id = LevelNumbers::ParseSceneName(GetScene().Name()))
        event += std::to_string(id->world) + "." + std::to_string(id->level);
    else event += GetScene().Name();
    Log::Info("analytics: " + event + "_checkpoint_" + std::to_string(currentCheckpointID));
    // Nothing is played here: listeners get the clip and decide, with isFree telling them whether
    // a rewarded video comes first.
    VideoHintRequested.Raise({hintClip_, currentCheckpointID, hintFree_});
}

// Does not start the hint; it changes the face, so the next press sends a free request.
void UIManager::OnHintRewarded() {
    if (!hintFree_) SwitchToFree();
}

// ---- the special-level gate ----

ISpecialLevelGate* UIManager::Gate() const {
    // Looked up on each call rather than stored, so a gate placed or replaced under the parent
    // later is still found. The first component that implements the interface wins.
    Object* parent = animParent.get();
    if (!parent) return nullptr;
    std::vector<Component*> parts;
    parent->GetComponentsInChildren(parts, true);
    for (Component* c : parts)
        if (auto* gate = dynamic_cast<ISpecialLevelGate*>(c)) return gate;
    return nullptr;
}

void UIManager::OpenAnim() {
    // The parent is hidden from OnCreate on, so it has to be active before the gate is told to
    // open.
    Show(animParent, true);
    if (ISpecialLevelGate* gate = Gate()) gate->Open();
}

// Only tells the gate to close and leaves its parent active, so the closing can still be seen;
// CloseGate is what hides it.
void UIManager::CloseAnim() {
    if (ISpecialLevelGate* gate = Gate()) gate->Close();
}

void UIManager::CloseGate() { Show(animParent, false); }

void UIManager::GetPlayer() {
    if (ISpecialLevelGate* gate = Gate()) gate->GetPlayer();
}

// ---- helpers ----

std::string UIManager::Caption(const std::string& sceneName) {
    if (const auto id = LevelNumbers::ParseSceneName(sceneName))
        return "Level " + std::to_string(id->world) + "." + std::to_string(id->level);
    return sceneName;
}

// An object that is unset or already destroyed is passed over, so a HUD may lack some of its
// parts.
void UIManager::Show(const Weak<Object>& object, bool show) {
    if (Object* o = object.get()) o->SetActive(show);
}

namespace {

// Evaluated for its side effect while statics are initialised: it registers the component and its
// designer fields by name. The bool just gives the initialiser something to set.
const bool kUIManagerRegistration = [] {
    ComponentType<UIManager>("UIManager")
        .Field("currentCheckpointID", &UIManager::currentCheckpointID)
        .Field("PanelParent", &UIManager::PanelParent)
        .Field("UICollectible", &UIManager::UICollectible)
        .Field("NotCollectedSprite", &UIManager::NotCollectedSprite)
        .Field("CollectedSprite", &UIManager::CollectedSprite)
        .Field("NotCollectedColor", &UIManager::NotCollectedColor)
        .Field("CollectedColor", &UIManager::CollectedColor)
        .Field("DoEndLevelCelebration", &UIManager::DoEndLevelCelebration)
        .Field("CelebrationDelay", &UIManager::CelebrationDelay)
        .Field("iconPlate", &UIManager::iconPlate)
        .Field("levelName", &UIManager::levelName)
        .Field("pauseButton", &UIManager::pauseButton)
        .Field("buttonHint", &UIManager::buttonHint)
        .Field("freeVideo", &UIManager::freeVideo)
        .Field("rewardVideo", &UIManager::rewardVideo)
        .Field("animParent", &UIManager::animParent);
    return true;
}();

}  // namespace
}  // namespace sq
