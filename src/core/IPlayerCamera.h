#pragma once
// The camera rig's face to the layers below it: the game manager puts the
// player back among the camera's targets when a new game starts. The main
// camera's CameraBehaviour implements it; a scene without one has none.
namespace sq {

class Object;

class IPlayerCamera {
public:
    virtual ~IPlayerCamera() = default;
    // The camera follows the player again (as well as its other targets).
    virtual void FollowPlayer() = 0;
    // The view jumps at once to what the camera trigger on `triggerHolder`
    // sets (a respawn puts the view back where the puzzle starts).
    virtual void SnapToTrigger(Object& triggerHolder) = 0;
};

}  // namespace sq
