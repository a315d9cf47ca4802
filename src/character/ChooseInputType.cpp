#include "character/ChooseInputType.h"

#include "character/TouchControls.h"
#include "core/StringHelper.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {

constexpr int kSwipeStyle = 0;
constexpr int kButtonStyle = 1;
constexpr float kControlPanelDelay = 3.0f;  // seconds before the first-run panel opens
constexpr float kUnchosenAlpha = 0.6f;

void Tint(Object* button, Color color) {
    if (!button) return;
    for (const auto& c : button->Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->color = color;
}

void Show(Object* mark, bool shown) {
    if (mark) mark->SetActive(shown);
}

}  // namespace

void ChooseInputType::OnCreate() {
    coll.a = kUnchosenAlpha;
    Setup();
}

void ChooseInputType::OnFirstFrame() {
    if (isControlPanel) StartSequence(*this, ShowPanelLater(), "showPanel");
}

Sequence ChooseInputType::ShowPanelLater() {
    co_await Wait(kControlPanelDelay);
    ShowPanel();
}

int ChooseInputType::InputStyle() const { return GetEngine().GetPrefs().GetInt(StringHelper::InputStyle, kSwipeStyle); }

void ChooseInputType::Setup() {
    if (InputStyle() == kButtonStyle) SetInputStyleButtonDash();
    else SetInputStyleSwipeDash();
    // (A tutorial that shows the chosen style learns it here, in scenes that have one.)
}

void ChooseInputType::SetInputStyleSwipeDash() { Choose(true); }
void ChooseInputType::SetInputStyleButtonDash() { Choose(false); }

void ChooseInputType::Choose(bool swipe) {
    GetEngine().GetPrefs().SetInt(StringHelper::InputStyle, swipe ? kSwipeStyle : kButtonStyle);
    // The controls follow a change of the stored style by themselves; the
    // same style chosen again must still bring its layout back.
    if (TouchControls* controls = GetScene().FindFirst<TouchControls>(true)) controls->ShowStyle(swipe);
    Tint(dashSwipe.get(), swipe ? Color::White() : coll);
    Tint(dashButton.get(), swipe ? coll : Color::White());
    Show(checkDashSwipe.get(), swipe);
    Show(checkDashButton.get(), !swipe);
}

void ChooseInputType::ShowPanel() {
    // The panel is modal: the player's controls wait until it is confirmed.
    // It holds the gate as modal panels do, so it neither opens the gate
    // under a running transition nor has it opened under it.
    if (!_holdsGate) GetScene().GetEngine().GetInput().CloseGate();
    _holdsGate = true;
    GetObject().SetActive(true);
}

void ChooseInputType::OnDestroy() {
    if (_holdsGate) GetScene().GetEngine().GetInput().OpenGate();
    _holdsGate = false;
}

void ChooseInputType::ConfirmInputType() {
    if (_holdsGate) GetScene().GetEngine().GetInput().OpenGate();
    _holdsGate = false;
    if (isControlPanel) GetObject().SetActive(false);
}

namespace {

const bool kChooseInputTypeRegistration = [] {
    ComponentType<ChooseInputType>("ChooseInputType")
        .Field("dashSwipe", &ChooseInputType::dashSwipe)
        .Field("dashButton", &ChooseInputType::dashButton)
        .Field("checkDashSwipe", &ChooseInputType::checkDashSwipe)
        .Field("checkDashButton", &ChooseInputType::checkDashButton)
        .Field("isControlPanel", &ChooseInputType::isControlPanel)
        .Field("coll", &ChooseInputType::coll);
    return true;
}();

}  // namespace

}  // namespace sq
