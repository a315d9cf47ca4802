#pragma once
// What the game tells the engine about itself, once, before the first engine
// starts: its name (the data folder, the window's title, the runner's
// messages), its input actions with their default bindings, the physics
// layers it names, its sorting layers back to front and the tag trigger
// areas watch for. The engine layer holds no game words; every name here
// is the game's, set by its registration at start.
#include <string>
#include <string_view>
#include <vector>

namespace sq {

struct ActionDefinition {
    std::string name;                  // as input scripts spell it ("jump")
    std::vector<std::string> keys;     // default keys, as SDL names them ("Space")
    std::vector<std::string> buttons;  // default controller buttons ("a", "dpleft")
};

struct LayerDefinition {
    int index = 0;  // 0..31
    std::string name;
};

class Project {
public:
    // The one project of the process. The game fills it while its libraries
    // load; engines only read it.
    static Project& Get();

    std::string name = "game";   // the data folder's name
    std::string title = "Game";  // the window's title
    // By number: an action's index is its number (see ActionId).
    std::vector<ActionDefinition> actions;
    // Named physics layers beyond the engine's own (Default 0,
    // TransparentFX 1, IgnoreRaycast 2, UI 5).
    std::vector<LayerDefinition> layers;
    // Sorting layers back to front; unknown names sort as "Default".
    std::vector<std::string> sortingLayers{"Default", "UI"};
    // The tag a camera trigger area watches for unless its designer sets one.
    std::string triggerTag;
};

}  // namespace sq
