#pragma once
// The camera rig's face to the layers below it: the game manager puts the
// player back among the camera's targets when a new game starts. The main
// camera's CameraBehaviour implements it; a scene without one has none.
namespace sq {

class IPlayerCamera {
public:
    virtual ~IPlayerCamera() = default;
    // The camera follows the player again (as well as its other targets).
    virtual void FollowPlayer() = 0;
};

}  // namespace sq
