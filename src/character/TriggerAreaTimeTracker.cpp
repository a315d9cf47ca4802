/*
 * Adds up trigger time in the physics callback and checks the total on each frame, so the message
 * goes out from the frame update.
 */
#include "character/TriggerAreaTimeTracker.h"

#include "core/IMessageReceiver.h"
#include "platform/Collider.h"
#include "platform/Registry.h"

namespace sq {

// Leaving does not reset the total, so separate visits add up.
void TriggerAreaTimeTracker::OnTriggerStay(Collider& other) {
    if (other.GetObject().CompareTag(TagCheck)) _curTime += DeltaTime();
}

void TriggerAreaTimeTracker::OnFrame() {
    // The total must exceed TriggerTime: with a limit of 1 and steps of 0.25, the fifth step
    // sends.
    if (_hasSent || !(_curTime > TriggerTime)) return;
    _hasSent = true;
    if (SendToChildren) IMessageReceiver::Send(GetObject(), CompletionMessage, true);
}

static const auto kTriggerAreaTimeTrackerRegistration =
    ComponentType<TriggerAreaTimeTracker>("TriggerAreaTimeTracker")
        .Field("TagCheck", &TriggerAreaTimeTracker::TagCheck)
        .Field("TriggerTime", &TriggerAreaTimeTracker::TriggerTime)
        .Field("CompletionMessage", &TriggerAreaTimeTracker::CompletionMessage)
        .Field("SendToChildren", &TriggerAreaTimeTracker::SendToChildren);

}  // namespace sq
