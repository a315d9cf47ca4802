/*
 * Puts one line of text on the screen and removes it after a real-time wait. Show builds the
 * object, its renderer and the component; OnCreate starts the sequence that ends by destroying
 * that object.
 */
#include "progression/SaveNotice.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {
namespace {

const auto kRegistration =
    ComponentType<SaveNotice>("SaveNotice").Field("Text", &SaveNotice::Text).Field("Seconds", &SaveNotice::Seconds);

constexpr float kFontSize = 28;          // screen pixels of line height
constexpr float kHeightFraction = 0.9f;  // of the screen, from the bottom

}  // namespace

SaveNotice* SaveNotice::Show(Scene& scene, std::string text) {
    Object* object = scene.CreateObject("Save Notice");
    object->SetLayer(Layers::NameToLayer("UI"));
    const EngineOptions& screen = scene.GetEngine().Options();
    // Centred across and nine tenths up: a 1280 x 720 screen gives (640, 648).
    object->GetTransform().SetPosition(
        {static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) * kHeightFraction, 0});
    TextRenderer* renderer = object->AddComponent<TextRenderer>();
    renderer->sortingLayer = "UI";
    renderer->fontSize = kFontSize;
    // Copied here because the string is moved into the notice below; the other order would leave
    // the renderer a moved-from text.
    renderer->text = text;
    auto* notice = object->AddComponent<SaveNotice>();
    notice->Text = std::move(text);
    return notice;
}

void SaveNotice::OnCreate() { StartSequence(*this, ShowThenGo(), "notice"); }

Sequence SaveNotice::ShowThenGo() {
    co_await WaitReal(Seconds);
    // Destroys the whole object, so the drawn text goes with the component.
    GetScene().Destroy(&GetObject());
}

}  // namespace sq
