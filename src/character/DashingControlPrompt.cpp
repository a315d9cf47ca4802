/*
 * Turns two prompt objects clear white on the first frame, then starts both fades when the message
 * arrives. Each object is reached through its ColorLerpUtility, and one that is gone or has none
 * is passed over.
 */
#include "character/DashingControlPrompt.h"

#include "character/ColorLerpUtility.h"
#include "platform/Registry.h"

namespace sq {

namespace {
ColorLerpUtility* FadeOf(const Weak<Object>& prompt) {
    Object* o = prompt.get();
    return o ? o->GetComponent<ColorLerpUtility>() : nullptr;
}
}  // namespace

void DashingControlPrompt::OnFirstFrame() {
    for (const Weak<Object>* prompt : {&ControlPrompt, &ResultPrompt})
        if (ColorLerpUtility* fade = FadeOf(*prompt)) fade->SetColor(Color{1, 1, 1, 0});
}

void DashingControlPrompt::TriggerPrompt() {
    for (const Weak<Object>* prompt : {&ControlPrompt, &ResultPrompt})
        if (ColorLerpUtility* fade = FadeOf(*prompt)) fade->StartLerp();
}

bool DashingControlPrompt::ReceiveMessage(std::string_view message) {
    // The match is exact, and false tells the caller that the message was not handled here.
    if (message != "TriggerPrompt") return false;
    TriggerPrompt();
    return true;
}

// The strings are the names under which the two fields are registered.
static const auto kDashingControlPromptRegistration = ComponentType<DashingControlPrompt>("DashingControlPrompt")
                                                          .Field("ControlPrompt", &DashingControlPrompt::ControlPrompt)
                                                          .Field("ResultPrompt", &DashingControlPrompt::ResultPrompt);

}  // namespace sq
