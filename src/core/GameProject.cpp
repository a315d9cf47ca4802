// The game as the engine knows it: its name, its input actions with their
// default keys and buttons, the physics layers its levels name, its sorting
// layers back to front and the player's tag the camera triggers watch for. Registered while the library loads, so every
// engine, the game's and the tests' alike, starts with them.
#include "core/GameActions.h"
#include "platform/Project.h"

namespace sq {
namespace {

void Define(Project& project, Action action, std::string name, std::vector<std::string> keys,
            std::vector<std::string> buttons) {
    project.actions[static_cast<size_t>(action)] = {std::move(name), std::move(keys), std::move(buttons)};
}

const bool kGameProjectRegistered = [] {
    Project& p = Project::Get();
    p.name = "squidge";
    p.title = "Squidge";
    p.actions.resize(static_cast<size_t>(kActionCount));
    Define(p, Action::Left, "left", {"Left", "A"}, {"dpleft"});
    Define(p, Action::Right, "right", {"Right", "D"}, {"dpright"});
    Define(p, Action::Up, "up", {"Up", "W"}, {"dpup"});
    Define(p, Action::Down, "down", {"Down", "S"}, {"dpdown"});
    Define(p, Action::Jump, "jump", {"Space", "Z"}, {"a"});
    Define(p, Action::Dash, "dash", {"X", "Left Shift", "Right Shift"}, {"x", "b"});
    Define(p, Action::Reset, "reset", {"R"}, {"y"});
    Define(p, Action::Pause, "pause", {"Escape", "P"}, {"start"});
    p.layers = {{4, "Water"}, {8, "Platform"}, {9, "Player"}, {10, "Tool"}, {11, "Trigger"}, {12, "Background"}};
    p.sortingLayers = {"Background", "Default", "Platform", "Player", "Foreground", "UI"};
    p.triggerTag = "Player";
    return true;
}();

}  // namespace
}  // namespace sq
