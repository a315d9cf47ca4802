#pragma once
// The `squidge` command line: parses the options, builds the engine, runs
// the window or a headless run, and writes screenshots and state dumps.
#include <functional>

namespace sq {

class Engine;

// `setup` runs once the engine exists and before the first scene loads
// (the game registers its start-up services there). Returns the exit code.
int RunMain(int argc, char** argv, const std::function<void(Engine&)>& setup = {});

}  // namespace sq
