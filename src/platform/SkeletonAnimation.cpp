/*
 * Plays 2D skeleton animations and draws them as soft-edged filled shapes. Loading or SetData
 * fills data_, and the skin, animation and attachment pointers all point into it, so they are
 * looked up again whenever it is replaced. Each frame Advance moves the clock, raises the events
 * it passes and calls ComputePose, which turns keys into bone poses, slot colours and attachment
 * names. Draw only reads those results, so a change to the clock or animation shows after the next
 * ComputePose.
 */
#include "platform/SkeletonAnimation.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/FeatheredFill.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/RendererDetail.h"
#include "platform/StateDump.h"

namespace sq {
namespace {
constexpr float kFeatherPixels = 1.0f;  // the soft rim of every part
// SlotAttachment returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNothing;

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Rotated(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void SkeletonAnimation::OnCreate() {
    // Data already handed in through SetData wins over the Skeleton name.
    if (loaded_ || Skeleton.empty()) return;
    // A name ending in .json is used as the path unchanged; "hero" becomes skeletons/hero.json
    // under the assets directory.
    const std::string path =
        Skeleton.ends_with(".json") ? Skeleton : GetEngine().AssetsDir() + "/skeletons/" + Skeleton + ".json";
    auto read = ReadSkeleton(path);
    if (!read.ok()) {
        Log::Error("SkeletonAnimation on \"" + GetObject().Name() + "\": " + read.error().Describe());
        return;
    }
    SetData(std::move(read.value()));
}

void SkeletonAnimation::SetData(SkeletonData data) {
    data_ = std::move(data);
    loaded_ = true;
    defaultSkin_ = data_.Skin("default");
    skin_ = nullptr;
    // An unknown skin name falls back to the default skin, while the Skin field keeps the name
    // that was asked for.
    if (!SetSkin(Skin)) skin_ = defaultSkin_;
    animation_ = nullptr;
    // Copied before the clear, since SetAnimation writes Animation only on success; an unknown
    // name therefore leaves the field empty.
    const std::string first = Animation;
    Animation.clear();
    if (!first.empty()) SetAnimation(0, first, Loop);
    pose_.resize(data_.bones.size());
    slotColors_.resize(data_.slots.size());
    slotAttachments_.resize(data_.slots.size());
    // Poses the skeleton even when no animation was named, so it shows in its rest position.
    ComputePose();
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    const SkeletonSkin* s = data_.Skin(skin);
    if (!s) {
        Log::Error("SkeletonAnimation on \"" + GetObject().Name() + "\": no skin \"" + std::string(skin) + "\"");
        return false;
    }
    skin_ = s;
    Skin = std::string(skin);
    return true;
}

// Both checks come before any change, so a refused call leaves the current animation playing.
// Naming the animation already playing restarts it from 0.
bool SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    if (track != 0) {
        Log::Error("SkeletonAnimation on \"" + GetObject().Name() + "\": only track 0 plays (asked for track " +
                   std::to_string(track) + ")");
        return false;
    }
    const SkeletonAnimationData* a = data_.Animation(animation);
    if (!a) {
        Log::Error("SkeletonAnimation on \"" + GetObject().Name() + "\": no animation \"" + std::string(animation) + "\"");
        return false;
    }
    animation_ = a;
    Animation = std::string(animation);
    Loop = loop;
    time_ = 0;
    completed_ = false;
    // Advance leaves out the start of each time span, so events at time 0 have to be raised here.
    for (const AnimationEvent& e : a->events)
        if (e.time <= 0) EventFired.Raise(e.name);
    ComputePose();
    return true;
}

void SkeletonAnimation::OnFrame() {
    const Time& t = GetEngine().GetTime();
    // A negative TimeScale counts as 0, which holds the pose; animations don't run backwards.
    Advance((UnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * std::max(0.0f, TimeScale));
}

void SkeletonAnimation::Advance(double seconds) {
    // The negated comparison also rejects NaN. An infinite step would keep the lap loop below from
    // ending, because subtracting the length never shrinks it.
    if (!animation_ || completed_ || !(seconds > 0) || !std::isfinite(seconds)) return;
    // Handlers raised below may call SetAnimation, so the animation this step began with is kept
    // for comparison with animation_.
    const SkeletonAnimationData* a = animation_;
    const double length = a->length;
    double to = time_ + seconds;
    // The span excludes its start and includes its end, so an event lying exactly where one step
    // stops isn't raised again by the next.
    auto fire = [&](double from, double until) {
        for (const AnimationEvent& e : a->events)
            if (e.time > from && e.time <= until) EventFired.Raise(e.name);
    };
    // A looping animation of zero length takes the other branch, as its laps would never use up
    // the time. With length 1, time 0.8 and a step of 0.5, events up to 1 fire, Complete is
    // raised, then events up to 0.3 fire and the clock stays at 0.3.
    if (Loop && length > 0) {
        // One Complete per lap, as each run of the animation ends.
        while (to >= length && animation_ == a) {
            fire(time_, length);
            to -= length;
            time_ = 0;
            Complete.Raise(a->name);
            // SetAnimation has already reset the clock and computed the pose, so the rest of this
            // step is dropped.
            if (animation_ != a) return;  // the handler set another
            for (const AnimationEvent& e : a->events)
                if (e.time <= 0) EventFired.Raise(e.name);
        }
        fire(time_, to);
        time_ = to;
    } else {
        to = std::min(to, length);
        fire(time_, to);
        time_ = to;
        if (time_ >= length) {
            completed_ = true;
            // Posed before Complete is raised, so a handler that reads bones or slots sees the
            // final pose.
            ComputePose();
            Complete.Raise(a->name);
            return;
        }
    }
    ComputePose();
}

void SkeletonAnimation::ComputePose() {
    if (pose_.size() != data_.bones.size()) return;
    const float t = static_cast<float>(time_);
    for (size_t i = 0; i < data_.bones.size(); ++i) {
        const SkeletonBone& b = data_.bones[i];
        Vec2 position = b.position;
        float rotation = b.rotation;
        Vec2 scale = b.scale;
        // Keys are relative to the rest pose: rotation and translation add, scale multiplies. A
        // rest rotation of 30 with a key of 15 gives 45, and a rest scale of 2 with a key of 1.5
        // gives 3.
        if (animation_)
            for (const auto& track : animation_->bones) {
                if (track.bone != static_cast<int>(i)) continue;
                if (!track.rotate.Empty()) rotation += track.rotate.Sample(t);
                if (!track.translate.Empty()) position += track.translate.Sample(t);
                if (!track.scale.Empty()) {
                    const Vec2 k = track.scale.Sample(t);
                    scale = {scale.x * k.x, scale.y * k.y};
                }
            }
        // The bone's frame in its parent's space, then carried into the object's.
        Pose local{position, Rotated({scale.x, 0}, rotation), Rotated({0, scale.y}, rotation), rotation};
        // Reads the parent's pose from this same pass, so parents must come before their children
        // in data_.bones. A parent at (10, 0) turned by 90 degrees carries a child offset of (2,
        // 0) to (10, 2).
        if (b.parent >= 0) {
            const Pose& p = pose_[static_cast<size_t>(b.parent)];
            local = {p.origin + p.axisX * local.origin.x + p.axisY * local.origin.y,
                     p.axisX * local.axisX.x + p.axisY * local.axisX.y, p.axisX * local.axisY.x + p.axisY * local.axisY.y,
                     p.rotation + rotation};
        }
        pose_[i] = local;
    }
    // Every slot starts again from its rest values, so nothing from an earlier animation lingers
    // on slots the current one doesn't key. Attachments are pointers to names held in data_, not
    // copies.
    for (size_t i = 0; i < data_.slots.size(); ++i) {
        slotColors_[i] = data_.slots[i].color;
        slotAttachments_[i] = &data_.slots[i].attachment;
    }
    if (animation_)
        for (const auto& track : animation_->slots) {
            const size_t s = static_cast<size_t>(track.slot);
            if (!track.color.Empty()) slotColors_[s] = track.color.Sample(t);
            if (!track.attachment.Empty()) {
                // Stepped: the last key at or before now.
                const std::string* shown = &track.attachment.keys.front().value;
                // Later matches overwrite earlier ones, so keys must be sorted by time. With keys
                // at 0.2 and 0.5, a time of 0.1 already shows the first and 0.7 shows the second.
                for (const auto& k : track.attachment.keys)
                    if (k.time <= t) shown = &k.value;
                slotAttachments_[s] = shown;
            }
        }
}

bool SkeletonAnimation::BoneWorld(std::string_view bone, Vec2& position, float& rotation) const {
    const int i = data_.BoneIndex(bone);
    // On failure both outputs keep the values the caller gave them.
    if (i < 0 || static_cast<size_t>(i) >= pose_.size()) return false;
    const Transform& t = GetTransform();
    position = t.TransformPoint(Vec3(pose_[static_cast<size_t>(i)].origin)).xy();
    rotation = t.Rotation() + pose_[static_cast<size_t>(i)].rotation;
    return true;
}

const std::string& SkeletonAnimation::SlotAttachment(std::string_view slot) const {
    const int i = data_.SlotIndex(slot);
    if (i < 0 || static_cast<size_t>(i) >= slotAttachments_.size() || !slotAttachments_[static_cast<size_t>(i)])
        return kNothing;
    return *slotAttachments_[static_cast<size_t>(i)];
}

void SkeletonAnimation::Draw(RenderPass& pass) {
    if (!loaded_ || pose_.size() != data_.bones.size()) return;
    const render_detail::Affine2 toWorld = render_detail::LocalToWorld(GetTransform());
    // The lower bound keeps the division for the feather width away from zero.
    const float ppu = std::max(pass.pixelsPerUnit, 1e-6f);
    const float feather = kFeatherPixels / ppu;
    // Outlines are built at the part's drawn size, so curves keep their smoothness.
    const float worldScale = std::sqrt(std::fabs(Vec2::Cross(toWorld.axisX, toWorld.axisY)));
    pass.scratchPositions.clear();
    pass.scratchColors.clear();
    pass.scratchIndices.clear();
    const feather::Buffers buffers{pass.scratchPositions, pass.scratchColors, pass.scratchIndices};
    for (size_t s = 0; s < data_.slots.size(); ++s) {
        const std::string* name = slotAttachments_[s];
        // An empty attachment name hides the slot.
        if (!name || name->empty()) continue;
        // The active skin needs to hold only the parts it changes; the others come from the
        // default skin, and a part found in neither is skipped.
        const SkeletonPart* part = skin_ ? skin_->Find(static_cast<int>(s), *name) : nullptr;
        if (!part && defaultSkin_) part = defaultSkin_->Find(static_cast<int>(s), *name);
        if (!part) continue;
        const Pose& bone = pose_[static_cast<size_t>(data_.slots[s].bone)];
        const float boneScale = std::sqrt(std::fabs(Vec2::Cross(bone.axisX, bone.axisY)));
        switch (part->shape) {
            case PartShape::Polygon: outline_ = part->points; break;
            case PartShape::Circle: feather::CircleOutline(part->offset, part->radius, ppu * worldScale * boneScale, outline_); break;
            case PartShape::Box:
                feather::RoundedRectOutline(Bounds::FromCenterSize(part->offset, part->size), part->radius,
                                            ppu * worldScale * boneScale, outline_);
                break;
        }
        Vec2 centre{};
        // Points go from bone space through the object's space to world space, and their sum
        // becomes the average used as the fill centre.
        for (Vec2& p : outline_) {
            p = toWorld.Apply(bone.origin + bone.axisX * p.x + bone.axisY * p.y);
            centre += p;
        }
        if (outline_.empty()) continue;
        centre = centre / static_cast<float>(outline_.size());
        Color c = render_detail::Tint(render_detail::Tint(part->color, slotColors_[s]), color);
        feather::AppendFill(buffers, outline_, centre, feather, c, c.WithAlpha(0));
    }
    if (pass.scratchIndices.empty()) return;
    // All parts share one call, and their triangles were appended in slot order, so reordering the
    // slots changes how parts overlap.
    pass.Geometry(pass.scratchPositions.data(), pass.scratchColors.data(), nullptr,
                  static_cast<int>(pass.scratchPositions.size()), pass.scratchIndices.data(),
                  static_cast<int>(pass.scratchIndices.size()), {});
}

void SkeletonAnimation::DumpState(StateDump& root) const {
    StateDump entry = root.Append("skeletons");
    entry.Set("object", GetObject().Name());
    entry.Set("skin", Skin);
    entry.Set("animation", Animation);
    entry.Set("time", time_);
}

// The initialiser runs once during static initialisation, and this component's own fields are
// chained after the sorting fields.
static const auto kSkeletonAnimationType = [] {
    ComponentType<SkeletonAnimation> type("SkeletonAnimation");
    render_detail::SortingFields(type)
        .Field("Skeleton", &SkeletonAnimation::Skeleton)
        .Field("Skin", &SkeletonAnimation::Skin)
        .Field("Animation", &SkeletonAnimation::Animation)
        .Field("Loop", &SkeletonAnimation::Loop)
        .Field("TimeScale", &SkeletonAnimation::TimeScale)
        .Field("UnscaledTime", &SkeletonAnimation::UnscaledTime);
    return type;
}();

}  // namespace sq
