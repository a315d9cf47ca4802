#pragma once
// Draws a skeleton (SkeletonData) on its object and plays its animations:
// set a skin, set an animation on track 0, looping or not; Complete is
// raised when a run of it ends (each lap, when it loops) and EventFired at
// its events. Doors, gates and flying creatures are skeletons. All parts
// are drawn in one batch with smooth edges.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/Render.h"
#include "platform/SkeletonData.h"

namespace sq {

class SkeletonAnimation : public Renderer {
public:
    // ---- designer fields ----
    std::string Skeleton;          // assets/skeletons/NAME.json, or a path to a .json
    std::string Skin = "default";
    std::string Animation;         // played from the start; empty: the rest pose
    bool Loop = true;
    float TimeScale = 1;
    bool UnscaledTime = false;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFrame() override;
    void Draw(RenderPass& pass) override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // False (logged) for a name the skeleton lacks; the old one stays.
    bool SetSkin(std::string_view skin);
    bool SetAnimation(int track, std::string_view animation, bool loop);
    void SetData(SkeletonData data);  // instead of the file (tests, generated content)
    void Advance(double seconds);

    // World position and rotation (degrees) of a bone in the current pose.
    bool BoneWorld(std::string_view bone, Vec2& position, float& rotation) const;
    const std::string& CurrentAnimation() const { return Animation; }
    double AnimationTime() const { return time_; }
    // What a slot shows now (after attachment keys); empty: nothing.
    const std::string& SlotAttachment(std::string_view slot) const;

    Event<const std::string&> Complete;    // the animation's name
    Event<const std::string&> EventFired;  // the event's name

private:
    struct Pose {
        Vec2 origin, axisX, axisY;  // bone space to the object's local space
        float rotation = 0;
    };
    void ComputePose();

    SkeletonData data_;
    const SkeletonSkin* skin_ = nullptr;
    const SkeletonSkin* defaultSkin_ = nullptr;
    const SkeletonAnimationData* animation_ = nullptr;
    double time_ = 0;
    bool completed_ = false;
    std::vector<Pose> pose_;
    std::vector<Color> slotColors_;
    std::vector<const std::string*> slotAttachments_;
    std::vector<Vec2> outline_;  // kept across frames so drawing allocates nothing
    bool loaded_ = false;
};

}  // namespace sq
