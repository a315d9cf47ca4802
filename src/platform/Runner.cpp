/*
 * Runs the game from the command line: Parse fills an Options, RunMain builds the Engine from it,
 * loads the first scene and steps frames until a quit request or the frame limit. Headless runs
 * step a fixed time and windowed ones the measured time, while a browser build with a window hands
 * the stepping to the page's animation loop. A bad option, an unreadable input script or a
 * screenshot folder that can't be created ends the run before the engine exists. The final
 * screenshot, state dump and recording are written after the last frame.
 */
#include "platform/Runner.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>
#endif

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LevelLoader.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "platform/Storage.h"

namespace sq {
namespace {

// The program's name in its messages: the game's.
const char* Program() { return Project::Get().name.c_str(); }

constexpr const char* kUsage = R"(usage: squidge [options]

  (no options)              open the window at the first scene of the list
  --level NAME|PATH         start this level (a scene name, a level in assets/levels, or a .tmj path)
  --headless                no window, no audio device; frames of 1/60 s as fast as possible
  --frames N                run N frames, then stop (headless needs it)
  --input FILE              feed this input script (lines "FRAME down|up KEY", "FRAME touch-down ID X Y" ...)
  --record FILE             write the session's input as such a script
  --screenshot FILE         save a PNG of the last frame
  --screenshot-every N DIR  save a PNG every N frames into DIR
  --size WxH                output size in pixels (default 1280x720)
  --dump-state FILE         write the final state as JSON
  --seed N                  seed of the random source (default 0)
  --data-dir DIR            where preferences and progress live (headless without it: defaults, nothing kept)
  --assets DIR              the assets folder
  --validate                check every asset and exit (non-zero on any error)
  --help, --version
)";

// Everything Parse takes from the command line. An empty string means the option was not given;
// frames stays unset rather than 0, because --frames 0 is a legal request for no steps.
struct Options {
    EngineOptions engine;
    std::string level;
    std::optional<uint64_t> frames;
    std::string input, record, screenshot, screenshotDir, dump;
    int screenshotEvery = 0;
    bool validate = false;
};

// Accepts text only if the number fills it entirely: "12" passes, while "12a" stops at the a, so
// ptr falls short of end. Empty text and values out of T's range fail through ec; with an unsigned
// T a minus sign fails too.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end;
}

// Returns an error text, or empty on success.
std::string Parse(int argc, char** argv, Options& o, bool& exitNow, int& exitCode) {
    o.engine.headless = false;
    o.engine.audio = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&](const char* what) -> const char* {
            // Advances i past the value, so the loop doesn't read it as an option. The result is
            // null at the end of the command line; any other text is taken as it stands, leading
            // dashes included.
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        auto missing = [&](const std::string& flag) { return flag + " needs a value (see --help)"; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            exitNow = true;
            exitCode = 0;
            return {};
        } else if (arg == "--version") {
            std::printf("%s %s\n", Program(), SQUIDGE_VERSION);
            exitNow = true;
            exitCode = 0;
            return {};
        } else if (arg == "--headless") {
            o.engine.headless = true;
            o.engine.audio = false;
        } else if (arg == "--validate") {
            o.validate = true;
        } else if (arg == "--level" || arg == "--input" || arg == "--record" || arg == "--screenshot" ||
                   arg == "--dump-state" || arg == "--data-dir" || arg == "--assets") {
            const char* v = next(arg.c_str());
            if (!v) return missing(arg);
            if (arg == "--level") o.level = v;
            else if (arg == "--input") o.input = v;
            else if (arg == "--record") o.record = v;
            else if (arg == "--screenshot") o.screenshot = v;
            else if (arg == "--dump-state") o.dump = v;
            else if (arg == "--data-dir") o.engine.dataDir = v;
            else o.engine.assetsDir = v;
        } else if (arg == "--frames") {
            const char* v = next("N");
            uint64_t n = 0;
            if (!v || !ParseNumber(v, n)) return "--frames needs a whole number";
            o.frames = n;
        } else if (arg == "--seed") {
            const char* v = next("N");
            uint64_t n = 0;
            if (!v || !ParseNumber(v, n)) return "--seed needs a whole number";
            o.engine.seed = n;
        } else if (arg == "--screenshot-every") {
            const char* n = next("N");
            const char* dir = next("DIR");
            if (!n || !dir || !ParseNumber(n, o.screenshotEvery) || o.screenshotEvery <= 0)
                return "--screenshot-every needs a positive N and a folder";
            o.screenshotDir = dir;
        } else if (arg == "--size") {
            const char* v = next("WxH");
            if (!v) return missing(arg);
            std::string text = v;
            auto x = text.find('x');
            int w = 0, h = 0;
            // Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 leaves "720x2",
            // which ParseNumber refuses. Each side must lie between 16 and 8192.
            if (x == std::string::npos || !ParseNumber(text.substr(0, x).c_str(), w) ||
                !ParseNumber(text.substr(x + 1).c_str(), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
                return "--size needs WxH, e.g. 1280x720";
            o.engine.width = w;
            o.engine.height = h;
        } else {
            return "unknown option " + arg + " (see --help)";
        }
    }
    // Checked after the loop, so --frames may stand before or after --headless. A --validate run
    // goes headless later, in RunMain, and so needs no frame count of its own.
    if (o.engine.headless && !o.frames) return "--headless needs --frames N";
    return {};
}

// Writes the session's input as a script: every change of a frame, in the
// order it came, so that the replay ends each frame in the same state.
class Recorder {
public:
    // Call it after each Step with that frame's zero-based index. A frame without changes adds no
    // line.
    void Capture(uint64_t frame, const Input& input) {
        for (const InputChange& change : input.Changes()) lines_ += InputScript::Format(frame, change) + "\n";
    }
    const std::string& Text() const { return lines_; }

private:
    std::string lines_ = "# recorded by " + Project::Get().name + " --record\n";
};

bool WriteDump(Engine& engine, const std::string& path) {
    StateDump root;
    engine.Dump(root);
    auto written = WriteFileAtomic(path, root.ToJson(2) + "\n");
    if (!written.ok()) {
        std::fprintf(stderr, "%s: cannot write the state dump: %s\n", Program(), written.error().Describe().c_str());
        return false;
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// The page reads the live game's state through squidgeDump(): the same JSON
// as --dump-state. Only the browser build has one game per page.
Engine* g_pageEngine = nullptr;

// The browser owns the loop: one step per animation frame, never blocking.
// Everything the frames use lives on the heap, because main() gives the
// browser its thread back and never returns.
struct BrowserLoop {
    std::unique_ptr<Engine> engine;
    std::optional<InputScript> script;
    Uint64 last = 0;
};

// Does not return: the last argument, true, makes emscripten_set_main_loop_arg leave by unwinding
// the stack, so nothing a frame needs may stay in the caller's locals and ownership moves in
// through the parameters. The 0 before it ties the pace to animation frames.
void RunInBrowser(std::unique_ptr<Engine> engine, std::optional<InputScript> script) {
    auto* loop = new BrowserLoop{std::move(engine), std::move(script), SDL_GetPerformanceCounter()};
    // Attached only after the move into loop: the engine is given the script's address, which must
    // be that of the object on the heap.
    if (loop->script) loop->engine->AttachInputScript(&*loop->script);
    g_pageEngine = loop->engine.get();
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* l = static_cast<BrowserLoop*>(arg);
            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt = static_cast<float>((now - l->last) / static_cast<double>(SDL_GetPerformanceFrequency()));
            l->last = now;
            l->engine->Step(dt);
        },
        loop, 0, true);
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* squidge_dump_json() {
    // Static, so the returned pointer outlives the call; the text holds until the next call
    // assigns a new one. The result is null while g_pageEngine is unset.
    static std::string text;
    if (!g_pageEngine) return nullptr;
    StateDump root;
    g_pageEngine->Dump(root);
    text = root.ToJson(0);
    return text.c_str();
}
#endif

// Returns 0 for success, 1 when the display, a scene, an asset check or an output fails, and 2 for
// a bad command line, input script or screenshot folder. setup runs once the display is known to
// be open and before the first scene loads; --help, --version and --validate return without
// calling it.
int RunMain(int argc, char** argv, const std::function<void(Engine&)>& setup) {
#ifdef __EMSCRIPTEN__
    // The browser's C library starts with a file mask of 0777 (nothing may
    // be read back); give the run the mask a shell would.
    ::umask(022);
#endif
    Options o;
    bool exitNow = false;
    int exitCode = 0;
    std::string error = Parse(argc, argv, o, exitNow, exitCode);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", Program(), Printable(error).c_str());
        return 2;
    }
    if (exitNow) return exitCode;

    if (o.validate) {
        o.engine.headless = true;
        o.engine.audio = false;
        // This engine serves only to supply the assets folder; no scene is loaded and no frame is
        // run.
        Engine engine(o.engine);
        std::vector<Error> errors = ValidateAssets(engine.AssetsDir());
        for (const Error& e : errors) std::fprintf(stderr, "%s\n", e.Describe().c_str());
        if (errors.empty()) std::printf("%s: every asset is valid\n", Program());
        return errors.empty() ? 0 : 1;
    }

    // Declared before the engine so that it is destroyed after it: the engine is handed a pointer
    // to this object, not ownership.
    std::optional<InputScript> script;
    if (!o.input.empty()) {
        auto loaded = InputScript::Load(o.input);
        if (!loaded.ok()) {
            std::fprintf(stderr, "%s: %s\n", Program(), loaded.error().Describe().c_str());
            return 2;
        }
        script = std::move(loaded.value());
    }
    if (!o.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "%s: cannot create %s: %s\n", Program(), Printable(o.screenshotDir).c_str(), ec.message().c_str());
            return 2;
        }
    }

    auto ownedEngine = std::make_unique<Engine>(o.engine);
    Engine& engine = *ownedEngine;
    if (!engine.GetRender().Ok()) {
        std::fprintf(stderr, "%s: no display could be opened (try --headless)\n", Program());
        return 1;
    }
    if (setup) setup(engine);
#ifdef __EMSCRIPTEN__
    if (!o.engine.headless) {
        std::string first = o.level.empty() && !engine.SceneNames().empty() ? engine.SceneNames().front() : o.level;
        if (!engine.LoadSceneNow(first).ok()) return 1;  // logged
        RunInBrowser(std::move(ownedEngine), std::move(script));
        return 0;
    }
#endif
    if (script) engine.AttachInputScript(&*script);

    std::string first = o.level;
    if (first.empty()) {
        if (engine.SceneNames().empty()) {
            std::fprintf(stderr, "%s: the scene list is empty (%s/scenes.json)\n", Program(), Printable(engine.AssetsDir()).c_str());
            return 1;
        }
        first = engine.SceneNames().front();
    }
    // A failed load ends a headless run at once, while a windowed run goes on into its loop.
    if (!engine.LoadSceneNow(first).ok() && o.engine.headless) return 1;  // logged

    Recorder recorder;
    const bool recording = !o.record.empty();
    // Shared by both loops below. frameIndex counts from 0 but the file names count from 1: with
    // --screenshot-every 30, index 29 is the first to match and gives frame_000030.png.
    auto afterFrame = [&](uint64_t frameIndex) {
        if (recording) recorder.Capture(frameIndex, engine.GetInput());
        if (o.screenshotEvery > 0 && (frameIndex + 1) % static_cast<uint64_t>(o.screenshotEvery) == 0) {
            // The headless branch below calls Render only once, after its last frame, so a picture
            // taken midway has to be drawn here.
            if (o.engine.headless) engine.Render();
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%06llu.png", static_cast<unsigned long long>(frameIndex + 1));
            engine.SaveScreenshot(o.screenshotDir + name);
        }
    };

    if (o.engine.headless) {
        // A fixed step keeps game time independent of the machine's speed: 600 frames make 10
        // seconds of play however fast they run.
        const float dt = 1.0f / 60.0f;
        for (uint64_t f = 0; f < *o.frames && !engine.QuitRequested(); ++f) {
            engine.Step(dt);
            afterFrame(f);
        }
        // Draws the final state for --screenshot, even when --frames 0 ran no step.
        engine.Render();
    } else {
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        uint64_t f = 0;
        while (!engine.QuitRequested() && (!o.frames || f < *o.frames)) {
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>((now - last) / frequency);
            last = now;
            engine.Step(dt);
            afterFrame(f++);
            // Without vsync, cap to the target frame rate.
            int target = engine.GetTime().targetFrameRate;
            if (target > 0) {
                // spent counts from the start of this frame, so it covers Step and afterFrame. At
                // a target of 60 the budget is about 16.7 ms; after 5 ms of work about 11.7 remain
                // and SDL_Delay gets 11, the fraction being dropped.
                double spent = (SDL_GetPerformanceCounter() - now) / frequency;
                double budget = 1.0 / target;
                if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            }
        }
    }

    // Each requested output is tried even if an earlier one failed; a single failure is enough to
    // make the exit code 1.
    int code = 0;
    if (!o.screenshot.empty() && !engine.SaveScreenshot(o.screenshot)) {
        std::fprintf(stderr, "%s: cannot write the screenshot %s\n", Program(), Printable(o.screenshot).c_str());
        code = 1;
    }
    if (!o.dump.empty() && !WriteDump(engine, o.dump)) code = 1;
    if (recording) {
        auto written = WriteFileAtomic(o.record, recorder.Text());
        if (!written.ok()) {
            std::fprintf(stderr, "%s: cannot write the recording: %s\n", Program(), written.error().Describe().c_str());
            code = 1;
        }
    }
#ifdef __EMSCRIPTEN__
    // The page stays open after a headless replay: its state can still be read.
    g_pageEngine = ownedEngine.release();
#endif
    return code;
}

}  // namespace sq
