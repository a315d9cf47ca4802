#pragma once
// Named messages: a trigger in the level tells the objects it names to do
// something by the operation's name ("TurnOn"), as level designers wire
// switches to vents, doors and effects. Every component of the target that
// answers the name runs its operation.
#include <string_view>

namespace sq {

class Object;

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // Runs the operation called `message`; false when it has none of that name.
    virtual bool ReceiveMessage(std::string_view message) = 0;

    // Sends `message` to every component of `target` (and of its descendants
    // with `toChildren`). Returns how many answered it.
    static int Send(Object& target, std::string_view message, bool toChildren = false);
};

}  // namespace sq
