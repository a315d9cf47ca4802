#pragma once
// A hint clip: a recorded input script played on a level in a second engine
// of its own (headless, muted, keeping nothing on disk), from a given frame,
// and drawn every frame into an image that the interface image or sprite on
// this object shows. This is how the game shows its hint "videos". The host
// engine's scene, input, random source, audio and settings are never
// touched: the clip's engine has its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class Engine;

class ClipPlayer : public Component {
public:
    // ---- designer fields ----
    std::string Level;    // a scene name, a level of assets/levels or a path, as --level takes it
    std::string Input;    // the input script: a path, or relative to the assets folder
    int StartFrame = 0;   // frames played unseen first: where the clip begins
    int EndFrame = 0;     // the clip's last frame; 0: a second after the script's last event
    bool Loop = true;     // start over after the last frame
    int Seed = 0;         // the clip engine's random seed
    Vec2 Size{480, 270};  // pixels of the picture
    std::string Image;    // the texture name it is shown under; empty: "clip/" + the object's name

    // Run after the clip's level is built and before its first frame (the
    // game places the player at the hint's checkpoint here).
    std::function<void(Engine&)> Prepare;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    // ---- operations ----
    // Starts the clip again from its start; false (logged) when the level or script cannot be read.
    bool Play();
    void Stop();
    bool Playing() const { return clip_ != nullptr; }
    // The clip's own engine while playing (its state dump is the clip's state).
    Engine* ClipEngine() const { return clip_.get(); }
    const std::string& ImageName() const { return image_; }

private:
    void Publish();
    std::unique_ptr<Engine> clip_;
    InputScript script_;   // as read
    InputScript running_;  // the copy the clip engine is fed (it keeps its place)
    std::vector<uint8_t> pixels_;  // kept across frames so publishing allocates nothing
    std::string image_;
    uint64_t endFrame_ = 0;
    bool failed_ = false;
};

}  // namespace sq
