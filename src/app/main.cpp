// squidge: the game. Everything lives in the game's libraries; this file
// hands the command line to the runner and fills the start-up services.
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Runner.h"
#include "presentation/SoundLibrary.h"

int main(int argc, char** argv) {
    return sq::RunMain(argc, argv, [](sq::Engine& engine) { sq::SoundLibrary::Fill(engine.GetAudio().Bank()); });
}
