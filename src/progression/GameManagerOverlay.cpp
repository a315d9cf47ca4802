#include "progression/GameManagerOverlay.h"

#include <cmath>
#include <string>

#include "platform/Scene.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiRect.h"
#include "progression/LoadingIcon.h"

namespace sq {
namespace {

constexpr float kFillBleed = 4;  // canvas units
constexpr Color kPauseDim{0.04f, 0.02f, 0.08f, 0.6f};
constexpr int kLoadingDots = 8;
constexpr float kLoadingSize = 64;     // canvas units
constexpr float kLoadingMargin = 48;   // from the bottom-right corner
constexpr float kDotSize = 14;
// The debug label: 12-point black text on white, its top at 90 % of the
// screen's height from the top, 2 % in from the left.
constexpr float kDebugFontSize = 12;
constexpr Vec2 kDebugAnchor{0.02f, 0.10f};

Object* Node(Scene& scene, const std::string& name, Object& parent) {
    Object* o = scene.CreateObject(name, &parent);
    o->AddComponent<UiRect>();
    return o;
}

UiImage* Fill(Object& o, Color color) {
    // Past the screen's edges: a rect's edge is feathered over a pixel,
    // which would leave the last row and column of the screen half lit.
    o.GetComponent<UiRect>()->Stretch(-kFillBleed);
    auto* image = o.AddComponent<UiImage>();
    image->CornerRadius = 0;
    image->color = color;
    return image;
}

UiLabel* Label(Scene& scene, const std::string& name, Object& parent, const std::string& text, float size,
               Vec2 position, TextFont font) {
    Object* o = Node(scene, name, parent);
    o->GetComponent<UiRect>()->Anchor({0.5f, 0.5f}, position, {1100, size * 1.6f});
    auto* label = o->AddComponent<UiLabel>();
    label->Text = text;
    label->FontSize = size;
    label->Font = font;
    label->ShadowOffset = {0, -3};
    return label;
}

}  // namespace

GameManagerOverlay BuildGameManagerOverlay(Object& owner) {
    Scene& scene = owner.GetScene();
    GameManagerOverlay built;
    Object* canvasObject = scene.CreateObject("GameManagerCanvas", &owner);
    auto* canvas = canvasObject->AddComponent<UiCanvas>();
    canvas->SortOrder = kGameManagerInterfaceOrder;
    canvas->FitSafeArea = false;  // the black covers the notch too

    // Drawn in the order made (renderers keep their first registration), so
    // the parts are made bottom to top and hidden by their renderers'
    // visibility, never by deactivation.
    Object* pause = Node(scene, "PauseOverlay", *canvasObject);
    Fill(*pause, kPauseDim);
    Label(scene, "PauseTitle", *pause, "Paused", 96, {0, 40}, TextFont::Display)->Bold = true;
    Label(scene, "PauseHint", *pause, "Tap, or press Escape, P or Start, to play on", 30, {0, -50}, TextFont::Body);
    // A tap anywhere plays on: the dimmed screen lies over the HUD's own
    // pause button. An object of its own, active only while the pause is
    // shown, as any widget under a finger takes the touch, pressable or not.
    Object* area = Node(scene, "ResumeArea", *pause);
    area->GetComponent<UiRect>()->Stretch();
    auto* resume = area->AddComponent<UiButton>();
    resume->PressScale = 1;
    built.resumeButton = resume;
    built.pauseOverlay = pause;

    Object* black = Node(scene, "BlackOverlay", *canvasObject);
    built.blackOverlay = Fill(*black, Color{0, 0, 0, 0});

    Object* icon = Node(scene, "LoadingIcon", *canvasObject);
    icon->GetComponent<UiRect>()->Anchor({1, 0}, {-kLoadingMargin, kLoadingMargin}, {kLoadingSize, kLoadingSize});
    auto* spinner = icon->AddComponent<LoadingIcon>();
    for (int i = 0; i < kLoadingDots; ++i) {
        // Clockwise from the top, as a clock's hand goes.
        const float angle = kPi / 2 - 2 * kPi * static_cast<float>(i) / kLoadingDots;
        const float radius = (kLoadingSize - kDotSize) / 2;
        Object* dot = Node(scene, "Dot" + std::to_string(i), *icon);
        auto* rect = dot->GetComponent<UiRect>();
        rect->Anchor({0.5f, 0.5f}, {radius * std::cos(angle), radius * std::sin(angle)}, {kDotSize, kDotSize});
        auto* image = dot->AddComponent<UiImage>();
        image->CornerRadius = kDotSize / 2;
        image->color = Color{1, 1, 1, 0.9f};
        spinner->Dots.push_back(rect);
    }
    built.loadingIcon = icon;

    Object* debug = Node(scene, "DebugOverlay", *canvasObject);
    built.debugRect = debug->GetComponent<UiRect>();
    built.debugRect->AnchorMin = built.debugRect->AnchorMax = kDebugAnchor;
    built.debugRect->Pivot = {0, 1};
    auto* paper = debug->AddComponent<UiImage>();
    paper->CornerRadius = 0;
    Object* text = Node(scene, "DebugText", *debug);
    text->GetComponent<UiRect>()->Stretch();
    built.debugLabel = text->AddComponent<UiLabel>();
    built.debugLabel->FontSize = kDebugFontSize;
    built.debugLabel->Align = TextAlign::Left;
    built.debugLabel->color = Color{0, 0, 0, 1};
    built.debugOverlay = debug;
    return built;
}

}  // namespace sq
