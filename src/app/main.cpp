// squidge: the game. Everything lives in the game's libraries; this file
// hands the command line to the runner and fills the start-up services.
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Runner.h"
#include "platform/WallClock.h"
#include "presentation/SoundLibrary.h"
#include "presentation/WindowIcon.h"

int main(int argc, char** argv) {
    return sq::RunMain(argc, argv, [](sq::Engine& engine) {
        sq::SoundLibrary::Provide(engine.GetAudio().Bank());
        constexpr int kIconSize = 64;  // pixels; window managers scale it down
        engine.GetRender().SetWindowIcon(kIconSize, kIconSize, sq::DrawWindowIcon(kIconSize));
        // Headless runs replay bit for bit, so the calendar they see is fixed
        // too (daily rewards, time stamps); the window uses the real one.
        if (engine.Options().headless) engine.GetClock().Set([] { return sq::DateTime{2026, 1, 1, 12, 0, 0}; });
        // The game manager lives across every scene the run goes through.
        engine.Instantiate("GameManager", {});
    });
}
