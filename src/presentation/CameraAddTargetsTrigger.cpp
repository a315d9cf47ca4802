/*
 * Changes the camera rig's targets when the trigger area is entered and, with RemoveOnExit, takes
 * the listed ones off on leaving. Names are resolved to weak object references on the first frame.
 * Entering records the player's influence and leaving restores it, so the two calls work as a
 * pair.
 */
#include "presentation/CameraAddTargetsTrigger.h"

#include "platform/CameraFollow.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "presentation/CameraBehaviour.h"

namespace sq {

void CameraAddTargetsTrigger::OnFirstFrame() {
    for (size_t i = 0; i < CameraTargetNames.size(); ++i) {
        Object* target = GetScene().FindObject(CameraTargetNames[i]);
        if (!target) {
            Log::Error("CameraAddTargetsTrigger on " + GetObject().Name() + ": CameraTargetNames[" + std::to_string(i) +
                       "]: no active object named \"" + CameraTargetNames[i] + "\"");
            continue;
        }
        // Influences pair with names by index, so a skipped name does not shift the later ones:
        // with two names and one influence, the second gets 1, 1.
        const Vec2 influence = i < CameraTargetInfluences.size() ? CameraTargetInfluences[i] : Vec2{1, 1};
        CameraTargets.push_back({target, influence.x, influence.y});
    }
}

void CameraAddTargetsTrigger::EnteredTrigger() {
    CameraTriggerArea::EnteredTrigger();
    CameraFollow* rig = Follow();
    if (!rig) return;
    Transform* player = CameraBehaviour::PlayerAnchor(GetScene());
    // Must be read before AdjustTargetInfluence below, otherwise leaving would restore the edited
    // weight and not the earlier one.
    if (player) rig->TargetInfluence(*player, _enteredPlayerInfluence);
    for (const CameraTargetEntry& entry : CameraTargets) {
        Object* target = entry.Target.get();
        if (!target) continue;
        if (_action == TriggerAction::Remove) {
            rig->RemoveTarget(target->GetTransform(), Duration);
        } else if (!rig->HasTarget(target->GetTransform())) {
            // Reached only for targets the rig lacks, so entering again does not add one twice.
            rig->AddTarget(target->GetTransform(), entry.InfluenceH, entry.InfluenceV, Duration, {0, 0});
        }
    }
    if (EditPlayerCameraInfluence && player)
        rig->AdjustTargetInfluence(*player, PlayerInfluenceH, PlayerInfluenceV, Duration);
}

void CameraAddTargetsTrigger::ExitedTrigger() {
    CameraTriggerArea::ExitedTrigger();
    if (!RemoveOnExit) return;
    CameraFollow* rig = Follow();
    if (!rig) return;
    for (const CameraTargetEntry& entry : CameraTargets)
        if (Object* target = entry.Target.get()) rig->RemoveTarget(target->GetTransform(), Duration);
    // Not tied to EditPlayerCameraInfluence: with RemoveOnExit set, the recorded pair is handed
    // back either way.
    if (Transform* player = CameraBehaviour::PlayerAnchor(GetScene()))
        rig->AdjustTargetInfluence(*player, _enteredPlayerInfluence.x, _enteredPlayerInfluence.y, Duration);
}

using Self = CameraAddTargetsTrigger;
// TriggerTag is inherited, so its member pointer has the base class's type and is cast to match
// this class.
static const auto kCameraAddTargetsTriggerType =
    ComponentType<Self>("CameraAddTargetsTrigger")
        .Field("TriggerTag", static_cast<std::string Self::*>(&CameraTriggerArea::TriggerTag))
        .Field("Duration", &Self::Duration)
        .Field("RemoveOnExit", &Self::RemoveOnExit)
        .Field("EditPlayerCameraInfluence", &Self::EditPlayerCameraInfluence)
        .Field("PlayerInfluenceH", &Self::PlayerInfluenceH)
        .Field("PlayerInfluenceV", &Self::PlayerInfluenceV)
        .EnumField("_action", &Self::_action, {{"Add", 0}, {"Remove", 1}})
        .Field("CameraTargetNames", &Self::CameraTargetNames)
        .Field("CameraTargetInfluences", &Self::CameraTargetInfluences);

}  // namespace sq
