#pragma once
// A trigger area of the final world that moves its music mood when the
// player walks in.
#include "platform/Object.h"
#include "presentation/FinalSceneMusicController.h"

namespace sq {

class Collider;

class FinalWorldMusicTrigger : public Component {
public:
    // ---- designer fields ----
    FinalMusicState StateToTransition = FinalMusicState::Standard;

    // ---- engine calls ----
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Weak<FinalSceneMusicController> _controller;  // the scene's, found at creation
};

}  // namespace sq
