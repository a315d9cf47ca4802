#pragma once
// An area that changes what the camera follows while the player is in it:
// on entering it adds (or removes) the listed targets and may change the
// player's own pull on the camera; on leaving, if RemoveOnExit, it takes the
// listed targets away and gives the player back the pull it had on entering.
#include <string>
#include <vector>

#include "platform/CameraTriggerArea.h"
#include "platform/Math.h"

namespace sq {

enum class TriggerAction : int { Add = 0, Remove = 1 };

struct CameraTargetEntry {
    Weak<Object> Target;
    float InfluenceH = 1;
    float InfluenceV = 1;
};

class CameraAddTargetsTrigger : public CameraTriggerArea {
public:
    // ---- designer fields ----
    float Duration = 0;  // seconds over which targets are added, removed or re-weighted
    bool RemoveOnExit = false;
    bool EditPlayerCameraInfluence = false;
    float PlayerInfluenceH = 0;
    float PlayerInfluenceV = 0;
    TriggerAction _action = TriggerAction::Add;
    std::vector<CameraTargetEntry> CameraTargets;
    // The level's way to fill CameraTargets: object names, and their
    // (horizontal, vertical) influences (missing ones are 1, 1). Resolved on
    // the first frame.
    std::vector<std::string> CameraTargetNames;
    std::vector<Vec2> CameraTargetInfluences;

    // ---- engine calls ----
    void OnFirstFrame() override;

    // ---- operations ----
    void EnteredTrigger() override;
    void ExitedTrigger() override;
    Vec2 EnteredPlayerInfluence() const { return _enteredPlayerInfluence; }

private:
    Vec2 _enteredPlayerInfluence{};
};

}  // namespace sq
