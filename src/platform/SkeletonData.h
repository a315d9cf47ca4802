#pragma once
// A 2D skeleton in our own JSON format (assets/skeletons/NAME.json, see the
// README there): a hierarchy of bones, slots that hang a drawn part on a
// bone in drawing order, skins that say which part each slot shows, and
// named animations that turn, move and scale bones and tint or swap slots.
// Parts are vector shapes (polygons, circles, rounded boxes) drawn by the
// engine, so a skeleton needs no image files.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keyframes.h"
#include "platform/Result.h"

namespace sq {

struct SkeletonBone {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    Vec2 position;    // in the parent's space
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
};

struct SkeletonSlot {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown at rest; empty: nothing
    Color color = Color::White();
};

enum class PartShape { Polygon, Circle, Box };

struct SkeletonPart {
    PartShape shape = PartShape::Polygon;
    std::vector<Vec2> points;  // polygon, in the bone's space
    Vec2 offset;               // circle and box centre
    float radius = 10;         // circle; box corner rounding
    Vec2 size{20, 20};         // box
    Color color = Color::White();
};

struct SkeletonSkin {
    std::string name;
    struct Entry {
        int slot;
        std::string name;
        SkeletonPart part;
    };
    std::vector<Entry> parts;
    const SkeletonPart* Find(int slot, std::string_view name) const;
};

struct SkeletonAnimationData {
    std::string name;
    float length = 0;
    struct BoneTrack {
        int bone;
        Keyframes<float> rotate;    // degrees added to the rest rotation
        Keyframes<Vec2> translate;  // added to the rest position
        Keyframes<Vec2> scale;      // multiplies the rest scale
    };
    struct SlotTrack {
        int slot;
        Keyframes<Color> color;
        Keyframes<std::string> attachment;  // stepped
    };
    std::vector<BoneTrack> bones;
    std::vector<SlotTrack> slots;
    std::vector<AnimationEvent> events;
};

struct SkeletonData {
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<SkeletonSkin> skins;
    std::vector<SkeletonAnimationData> animations;
    int BoneIndex(std::string_view name) const;
    int SlotIndex(std::string_view name) const;
    const SkeletonSkin* Skin(std::string_view name) const;
    const SkeletonAnimationData* Animation(std::string_view name) const;
};

Result<SkeletonData> ReadSkeleton(const std::string& path);

}  // namespace sq
