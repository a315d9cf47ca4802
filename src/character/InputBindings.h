#pragma once
// Key and controller-button bindings of the player's actions, kept in the
// preferences store so that players can change them: "Keys.<action>" and
// "Buttons.<action>" hold comma-separated names ("Left,A"; "x,b"), as the
// keyboard and the controller report them. Absent keys keep the defaults.
#include <string>
#include <string_view>
#include <vector>

#include "core/GameActions.h"
#include "platform/Input.h"

namespace sq {

class Preferences;

class InputBindings {
public:
    static std::string KeysKey(Action action);
    static std::string ButtonsKey(Action action);
    // Sets every action's bindings from the store (defaults where absent).
    static void Apply(const Preferences& prefs, Input& input);
    // Changes one action's bindings, in the store and at once.
    static void SetKeys(Preferences& prefs, Input& input, Action action, const std::vector<std::string>& keyNames);
    static void SetButtons(Preferences& prefs, Input& input, Action action, const std::vector<std::string>& buttonNames);
    // Back to the defaults, in the store and at once.
    static void Reset(Preferences& prefs, Input& input);

    static std::vector<std::string> Split(std::string_view list);
    static std::string Join(const std::vector<std::string>& names);
};

}  // namespace sq
