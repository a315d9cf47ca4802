#pragma once
// The tutorial's dash prompt: two sprites (the control to press and what it
// does) that start clear and fade in together when a level event asks.
#include <string_view>

#include "core/IMessageReceiver.h"
#include "core/Singleton.h"
#include "platform/Object.h"

namespace sq {

class DashingControlPrompt : public Singleton<DashingControlPrompt>, public IMessageReceiver {
public:
    // ---- designer fields ----
    Weak<Object> ControlPrompt;  // objects with a sprite and a ColorLerpUtility each
    Weak<Object> ResultPrompt;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    // Both prompts fade in toward their end colours.
    void TriggerPrompt();
    // A level switch shows the prompt by sending "TriggerPrompt".
    bool ReceiveMessage(std::string_view message) override;
};

}  // namespace sq
