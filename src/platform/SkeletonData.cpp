/*
 * Turns a skeleton's JSON into a SkeletonData in which bone and slot references are list indices.
 * ReadSkeleton loads the document and hands it to Build, which reads bones first, then slots, then
 * skins and animations, because slots name bones, skins name slots and animations name both.
 * Helpers report trouble by throwing a Failure, callers that know where they are add the place,
 * and ReadSkeleton turns it into an Error, so nothing half built is returned.
 */
#include "platform/SkeletonData.h"

#include <algorithm>

#include "platform/AnimationJson.h"
#include "platform/AssetJson.h"

namespace sq {

using nlohmann::json;

// Slot and name must both match, since two slots may use the same part name. The pointer leads
// into parts, so it holds only while that list is left unchanged.
const SkeletonPart* SkeletonSkin::Find(int slot, std::string_view name) const {
    for (const Entry& e : parts)
        if (e.slot == slot && e.name == name) return &e.part;
    return nullptr;
}

// Gives -1 for an unknown name; Build relies on this both to resolve references and to spot
// duplicates.
int SkeletonData::BoneIndex(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::SlotIndex(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into this object's own list, so a copy of the data needs its own lookup.
const SkeletonSkin* SkeletonData::Skin(std::string_view name) const {
    for (const SkeletonSkin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const SkeletonAnimationData* SkeletonData::Animation(std::string_view name) const {
    for (const SkeletonAnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

// Errors carry the place ("bone wing", "animation flap, bone wing, rotate").
struct Failure {
    std::string place, reason;
};

// Only a missing key gives the fallback; a key that is present but malformed is a failure, so a
// mistake in the file is not hidden by a default.
Vec2 ReadVec2Or(const json& j, const char* key, Vec2 fallback) {
    if (!j.contains(key)) return fallback;
    Vec2 v;
    std::string error;
    if (!anim_json::ReadVec2(j.at(key), v, error)) throw Failure{"", std::string(key) + ": " + error};
    return v;
}

Color ReadColorOr(const json& j, const char* key, Color fallback) {
    if (!j.contains(key)) return fallback;
    Color c;
    std::string error;
    if (!anim_json::ReadColor(j.at(key), c, error)) throw Failure{"", std::string(key) + ": " + error};
    return c;
}

// A missing key leaves out untouched, which for a new track means no keys. The place is known
// here, so the failure is complete when thrown and needs no rethrow.
template <class Keys>
void Track(const json& j, const char* key, Keys& out, const std::string& place) {
    if (!j.contains(key)) return;
    std::string error;
    if (!anim_json::ReadTrack(j.at(key), out, error)) throw Failure{place + ", " + key, error};
}

SkeletonPart ReadPart(const json& j) {
    SkeletonPart p;
    const std::string shape = j.value("shape", std::string("polygon"));
    p.color = ReadColorOr(j, "color", Color::White());
    if (shape == "polygon") {
        p.shape = PartShape::Polygon;
        if (!j.contains("points") || !j.at("points").is_array() || j.at("points").size() < 3)
            throw Failure{"", "a polygon needs three or more points"};
        for (const json& point : j.at("points")) {
            Vec2 v;
            std::string error;
            if (!anim_json::ReadVec2(point, v, error)) throw Failure{"", "points: " + error};
            p.points.push_back(v);
        }
    } else if (shape == "circle") {
        p.shape = PartShape::Circle;
        p.offset = ReadVec2Or(j, "offset", {});
        // When the key holds the wrong type, value() throws a json exception and not a Failure, so
        // the error passes the handlers in Build and reaches ReadSkeleton without a place.
        p.radius = j.value("radius", 10.0f);
    } else if (shape == "box") {
        p.shape = PartShape::Box;
        p.offset = ReadVec2Or(j, "offset", {});
        p.size = ReadVec2Or(j, "size", {20, 20});
        // Corner rounding shares the radius field with circles; its default here is 0, square
        // corners, in place of the struct's 10.
        p.radius = j.value("corner", 0.0f);
    } else {
        throw Failure{"", "unknown shape \"" + shape + "\" (polygon, circle or box)"};
    }
    return p;
}

SkeletonData Build(const json& j) {
    SkeletonData d;
    if (!j.is_object() || !j.contains("bones") || !j.at("bones").is_array() || j.at("bones").empty())
        throw Failure{"", "expected an object with a list of \"bones\""};
    for (const json& b : j.at("bones")) {
        SkeletonBone bone;
        bone.name = b.value("name", std::string());
        const std::string place = "bone " + bone.name;
        // The bone is not in the list yet, so an index found here belongs to an earlier bone of
        // the same name.
        if (bone.name.empty() || d.BoneIndex(bone.name) >= 0) throw Failure{place, "every bone needs its own name"};
        if (b.contains("parent")) {
            // Looked up before this bone is added, so a bone naming itself is refused as well and
            // the hierarchy cannot contain a loop.
            bone.parent = d.BoneIndex(b.at("parent").get<std::string>());
            // Parents come first, so a pose is one pass down the list.
            if (bone.parent < 0) throw Failure{place, "the parent must be a bone listed before it"};
        }
        // The value readers leave the place empty, so the failure is rethrown with the bone's
        // name.
        try {
            bone.position = ReadVec2Or(b, "position", {});
            bone.scale = ReadVec2Or(b, "scale", {1, 1});
        } catch (Failure& f) {
            throw Failure{place, f.reason};
        }
        bone.rotation = b.value("rotation", 0.0f);
        d.bones.push_back(std::move(bone));
    }
    if (j.contains("slots"))
        for (const json& s : j.at("slots")) {
            SkeletonSlot slot;
            slot.name = s.value("name", std::string());
            const std::string place = "slot " + slot.name;
            if (slot.name.empty() || d.SlotIndex(slot.name) >= 0) throw Failure{place, "every slot needs its own name"};
            slot.bone = d.BoneIndex(s.value("bone", std::string()));
            if (slot.bone < 0) throw Failure{place, "no bone \"" + s.value("bone", std::string()) + "\""};
            // Kept as a name and not checked: skins are read later, and each may map it to a
            // different part.
            slot.attachment = s.value("attachment", std::string());
            try {
                slot.color = ReadColorOr(s, "color", Color::White());
            } catch (Failure& f) {
                throw Failure{place, f.reason};
            }
            d.slots.push_back(std::move(slot));
        }
    // nlohmann::json keeps object members sorted by key, so skins, and animations below, end up in
    // name order, not file order.
    if (j.contains("skins"))
        for (const auto& [skinName, slots] : j.at("skins").items()) {
            SkeletonSkin skin;
            skin.name = skinName;
            for (const auto& [slotName, parts] : slots.items()) {
                const int slot = d.SlotIndex(slotName);
                const std::string place = "skin " + skinName + ", slot " + slotName;
                if (slot < 0) throw Failure{place, "no such slot"};
                for (const auto& [partName, part] : parts.items()) {
                    try {
                        skin.parts.push_back({slot, partName, ReadPart(part)});
                    } catch (Failure& f) {
                        throw Failure{place + ", part " + partName, f.reason};
                    }
                }
            }
            d.skins.push_back(std::move(skin));
        }
    if (j.contains("animations"))
        for (const auto& [animName, a] : j.at("animations").items()) {
            SkeletonAnimationData anim;
            anim.name = animName;
            const std::string place = "animation " + animName;
            // Largest end time found so far among this animation's tracks and events.
            float last = 0;
            if (a.contains("bones"))
                for (const auto& [boneName, tracks] : a.at("bones").items()) {
                    SkeletonAnimationData::BoneTrack t;
                    t.bone = d.BoneIndex(boneName);
                    const std::string where = place + ", bone " + boneName;
                    if (t.bone < 0) throw Failure{where, "no such bone"};
                    Track(tracks, "rotate", t.rotate, where);
                    Track(tracks, "translate", t.translate, where);
                    Track(tracks, "scale", t.scale, where);
                    // Each track contributes the time of its final key; an empty one counts as 0,
                    // because back() on an empty list is undefined.
                    for (float end : {t.rotate.Empty() ? 0 : t.rotate.keys.back().time,
                                      t.translate.Empty() ? 0 : t.translate.keys.back().time,
                                      t.scale.Empty() ? 0 : t.scale.keys.back().time})
                        last = std::max(last, end);
                    anim.bones.push_back(std::move(t));
                }
            if (a.contains("slots"))
                for (const auto& [slotName, tracks] : a.at("slots").items()) {
                    SkeletonAnimationData::SlotTrack t;
                    t.slot = d.SlotIndex(slotName);
                    const std::string where = place + ", slot " + slotName;
                    if (t.slot < 0) throw Failure{where, "no such slot"};
                    Track(tracks, "color", t.color, where);
                    Track(tracks, "attachment", t.attachment, where);
                    if (!t.color.Empty()) last = std::max(last, t.color.keys.back().time);
                    if (!t.attachment.Empty()) last = std::max(last, t.attachment.keys.back().time);
                    anim.slots.push_back(std::move(t));
                }
            if (a.contains("events")) {
                std::string error;
                if (!anim_json::ReadEvents(a.at("events"), anim.events, error)) throw Failure{place + ", events", error};
                for (const AnimationEvent& e : anim.events) last = std::max(last, e.time);
            }
            // A stated length can extend the animation but not cut keys off: length 0.5 with a
            // final key at 0.8 gives 0.8, while length 2 gives 2. Without a length the last key or
            // event decides.
            anim.length = std::max(a.value("length", 0.0f), last);
            d.animations.push_back(std::move(anim));
        }
    return d;
}

}  // namespace

Result<SkeletonData> ReadSkeleton(const std::string& path) {
    auto doc = asset::ReadJsonFile(path);
    if (!doc.ok()) return doc.error();
    try {
        return Build(doc.value());
    } catch (const Failure& f) {
        return Error{path, f.place, f.reason};
    } catch (const json::exception& e) {
        // Wrong types met by value() or get() end up here, for example a parent given as a number;
        // the place stays empty and the library's message tells what was wrong.
        return Error{path, "", e.what()};
    }
}

}  // namespace sq
