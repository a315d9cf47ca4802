/*
 * Passes a blob's entry into this area on to a button. OnCreate narrows the collider to objects
 * that have an IPassenger, AssignButton or the designer field supplies the button's object, and
 * OnTriggerEnter resolves it through a weak reference each time.
 */
#include "mechanisms/ButtonSetInStoneTrigger.h"

#include "core/IPassenger.h"
#include "mechanisms/ButtonLevelElement.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace sq {

void ButtonSetInStoneTrigger::OnCreate() {
    // The terrain it lies on is no visitor: only the blob coming through counts.
    if (auto* volume = GetComponent<Collider>())
        volume->meetsOnly = [](const Collider& other) { return IPassenger::Of(&other) != nullptr; };
}

void ButtonSetInStoneTrigger::AssignButton(ButtonLevelElement& button) {
    _buttonLevelElement = Weak<Object>(&button.GetObject());
}

void ButtonSetInStoneTrigger::OnTriggerEnter(Collider& /*other*/) {
    Object* o = _buttonLevelElement.get();
    ButtonLevelElement* button = o ? o->GetComponent<ButtonLevelElement>() : nullptr;
    if (!button) {
        Log::Error("ButtonSetInStoneTrigger is missing button");
        return;
    }
    // HasOpened is read only at the moment of entry, so entering earlier has no lasting effect.
    // Nothing here remembers past entries: a later one calls SetInStone again.
    if (button->Button && button->Button->HasOpened) button->SetInStone();
}

static const auto kButtonSetInStoneTriggerRegistration =
    ComponentType<ButtonSetInStoneTrigger>("ButtonSetInStoneTrigger")
        .Field("_buttonLevelElement", &ButtonSetInStoneTrigger::_buttonLevelElement);

}  // namespace sq
