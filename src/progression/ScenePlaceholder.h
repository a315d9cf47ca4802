#pragma once
// A scene of the game's flow whose own features come later (the logos, the
// start menu, the level selection, the credits...): it says on screen what
// it will be and offers the way on, so the flow can be walked end to end
// and no scene is a silent blank. Continue is the button, Jump, Enter or
// the controller's A; some go on by themselves after a moment.
#include <string>

#include "platform/Object.h"

namespace sq {

class UiButton;

class ScenePlaceholder : public Component {
public:
    // ---- designer fields ----
    std::string Title;          // what the scene will be
    std::string Description;    // a line on what it will hold
    std::string NextScene;      // where Continue goes; empty: the next scene of the list
    float AutoAdvanceSeconds = 0;  // real seconds before going on alone; 0: wait for the player
    // The logo scene's ending: the game state then follows the whole-game
    // record (an existing game when it names a last scene, else a new one).
    bool CompletesLogos = false;
    // Going on from here starts play (the start menu's play button).
    bool StartsPlaying = false;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    void Continue();
    bool Continued() const { return _continued; }
    // The scene Continue goes to (empty when there is none).
    std::string Destination() const;

private:
    void OnFrame() override;
    void Build();

    Weak<UiButton> _button;
    double _shownFor = 0;  // real seconds
    bool _continued = false;
};

}  // namespace sq
