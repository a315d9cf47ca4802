#pragma once
// Counts how long colliders with its tag spend inside its area (each one
// counts, so two inside count twice as fast); past TriggerTime it sends its
// completion message, once, to itself and everything below it.
#include <string>

#include "platform/Object.h"

namespace sq {

class Collider;

class TriggerAreaTimeTracker : public Component {
public:
    // ---- designer fields ----
    std::string TagCheck = "Player";
    float TriggerTime = 1;  // seconds
    std::string CompletionMessage;
    bool SendToChildren = true;  // without it nothing is sent (and it still counts as sent)

    // ---- engine calls ----
    void OnTriggerStay(Collider& other) override;
    void OnFrame() override;

    float TimeInside() const { return _curTime; }
    bool HasSent() const { return _hasSent; }

private:
    float _curTime = 0;
    bool _hasSent = false;
};

}  // namespace sq
