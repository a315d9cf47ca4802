#pragma once
// The game's input actions. The engine's input knows actions only by their
// numbers; the game's project registration gives each its name (as input
// scripts spell it) and its default keys and buttons.
namespace sq {

enum class Action : int { Left, Right, Up, Down, Jump, Dash, Reset, Pause, Count };
constexpr int kActionCount = static_cast<int>(Action::Count);

}  // namespace sq
