#pragma once
// Tells its parent object to run a named operation when a collider with one
// of its tags enters (and/or every physics step it stays inside).
#include <string>
#include <vector>

#include "platform/Object.h"

namespace sq {

class Collider;

class UtilitySendTriggerMessage : public Component {
public:
    // ---- designer fields ----
    bool OnEnter = true;
    bool OnStay = false;
    std::vector<std::string> TriggerTags{"Player"};
    std::string Message;
    bool MessageToParent = true;

    // ---- engine calls ----
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void Send(Collider& other);
};

}  // namespace sq
