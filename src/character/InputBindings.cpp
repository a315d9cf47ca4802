/*
 * Translates between comma-separated name lists in the preferences store and the bindings held by
 * Input. Apply lays the stored lists over fresh defaults, while the setters and Reset change the
 * store and Input together, so the two agree without another Apply. Join writes the stored format
 * and Split reads it.
 */
#include "character/InputBindings.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace sq {

std::string InputBindings::KeysKey(Action action) { return "Keys." + std::string(ActionName(action)); }
std::string InputBindings::ButtonsKey(Action action) { return "Buttons." + std::string(ActionName(action)); }

// Cuts at commas, trims spaces and drops empty names, so "Left, A,," gives Left and A. The last
// piece sets start to size + 1, which ends the loop; an empty list makes one pass and returns
// nothing.
std::vector<std::string> InputBindings::Split(std::string_view list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

// Names are written as they are, so one that contains a comma would come back from Split as two.
std::string InputBindings::Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ",";
        text += name;
    }
    return text;
}

void InputBindings::Apply(const Preferences& prefs, Input& input) {
    // Starting from the defaults keeps a binding from an earlier Apply from surviving once its
    // entry has left the store.
    input.ResetBindings();
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        const std::string keys = KeysKey(action), buttons = ButtonsKey(action);
        // An entry of another type (or an empty list) would leave the action
        // unplayable; the default is kept and the entry named.
        if (prefs.HasKey(keys)) {
            auto names = Split(prefs.GetString(keys));
            if (names.empty())
                Log::Warning("preferences: \"" + keys + "\" holds no key names; keeping the default keys");
            else
                input.Bind(action, std::move(names));
        }
        if (prefs.HasKey(buttons)) {
            auto names = Split(prefs.GetString(buttons));
            if (names.empty())
                Log::Warning("preferences: \"" + buttons + "\" holds no button names; keeping the default buttons");
            else
                input.BindButtons(action, std::move(names));
        }
    }
}

void InputBindings::SetKeys(Preferences& prefs, Input& input, Action action, const std::vector<std::string>& keyNames) {
    prefs.SetString(KeysKey(action), Join(keyNames));
    input.Bind(action, keyNames);
}

void InputBindings::SetButtons(Preferences& prefs, Input& input, Action action,
                               const std::vector<std::string>& buttonNames) {
    prefs.SetString(ButtonsKey(action), Join(buttonNames));
    input.BindButtons(action, buttonNames);
}

void InputBindings::Reset(Preferences& prefs, Input& input) {
    for (int i = 0; i < kActionCount; ++i) {
        // The entries are deleted rather than filled with default names, so a later Apply finds
        // nothing and leaves Input's own defaults.
        prefs.DeleteKey(KeysKey(static_cast<Action>(i)));
        prefs.DeleteKey(ButtonsKey(static_cast<Action>(i)));
    }
    input.ResetBindings();
}

}  // namespace sq
