/*
 * Delivers a named message depth first, a parent's components before its children's.
 */
#include "core/IMessageReceiver.h"

#include "platform/Object.h"

namespace sq {

// Counts components, not objects: two answering components on one object add 2.
int IMessageReceiver::Send(Object& target, std::string_view message, bool toChildren) {
    int answered = 0;
    for (const auto& component : target.Components())
        if (auto* receiver = dynamic_cast<IMessageReceiver*>(component.get()))
            if (receiver->ReceiveMessage(message)) ++answered;
    if (toChildren)
        for (Object* child : target.Children()) answered += Send(*child, message, true);
    return answered;
}

}  // namespace sq
