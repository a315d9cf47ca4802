/*
 * Passes trigger events on to the parent object as a named message, filtered by tag.
 */
#include "character/UtilitySendTriggerMessage.h"

#include "core/IMessageReceiver.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace sq {

void UtilitySendTriggerMessage::OnTriggerEnter(Collider& other) {
    if (OnEnter) Send(other);
}

void UtilitySendTriggerMessage::OnTriggerStay(Collider& other) {
    if (OnStay) Send(other);
}

// The loop does not stop at a match, so a tag listed twice sends the message twice. With
// MessageToParent off, nothing is sent or logged.
void UtilitySendTriggerMessage::Send(Collider& other) {
    for (const std::string& tag : TriggerTags) {
        if (!other.GetObject().CompareTag(tag) || !MessageToParent) continue;
        Object* parent = GetObject().Parent();
        // The parent must answer: a message nobody hears is a level mistake.
        if (!parent || IMessageReceiver::Send(*parent, Message) == 0)
            Log::Warning("UtilitySendTriggerMessage \"" + GetObject().Name() + "\": no receiver for \"" + Message +
                         "\"");
    }
}

static const auto kUtilitySendTriggerMessageRegistration =
    ComponentType<UtilitySendTriggerMessage>("UtilitySendTriggerMessage")
        .Field("OnEnter", &UtilitySendTriggerMessage::OnEnter)
        .Field("OnStay", &UtilitySendTriggerMessage::OnStay)
        .Field("TriggerTags", &UtilitySendTriggerMessage::TriggerTags)
        .Field("Message", &UtilitySendTriggerMessage::Message)
        .Field("MessageToParent", &UtilitySendTriggerMessage::MessageToParent);

}  // namespace sq
