/*
 * Reads an animator controller from JSON and refuses one whose transitions lead nowhere.
 * ReadAnimatorController loads the document and hands it to Build, which fills each state through
 * ReadClip and ReadTriggers and, once all states are known, checks the names they point at. The
 * helpers report plain text, which Build wraps with the path and the state's name; exceptions the
 * JSON library throws on a wrong kind of value are caught at the outermost call.
 */
#include "platform/AnimatorController.h"

#include <algorithm>
#include <functional>

#include "platform/AnimationJson.h"
#include "platform/AssetJson.h"

namespace sq {

using nlohmann::json;

// Null when no state has the name. The pointer leads into `states` and goes stale when that vector
// changes.
const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

bool ReadTriggers(const json& j, std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected {\"trigger\": \"State\"}";
        return false;
    }
    for (const auto& [trigger, target] : j.items()) {
        if (!target.is_string()) {
            error = "trigger \"" + trigger + "\": expected a state name";
            return false;
        }
        out.emplace_back(trigger, target.get<std::string>());
    }
    return true;
}

// A track missing from the JSON stays empty, which is how the animator knows that the state leaves
// that property alone.
bool ReadClip(const json& j, AnimationClip& clip, std::string& error) {
    clip.loop = j.value("loop", false);
    struct Named {
        const char* key;
        std::function<bool(const json&)> read;
    };
    // Each reader captures `error` by reference, so the loop below can put the track's name in
    // front of it, as in "rotation: key 2: expected a number".
    const Named tracks[] = {
        {"position", [&](const json& t) { return anim_json::ReadTrack(t, clip.position, error); }},
        {"rotation", [&](const json& t) { return anim_json::ReadTrack(t, clip.rotation, error); }},
        {"scale", [&](const json& t) { return anim_json::ReadTrack(t, clip.scale, error); }},
        {"color", [&](const json& t) { return anim_json::ReadTrack(t, clip.color, error); }},
        {"frame", [&](const json& t) { return anim_json::ReadTrack(t, clip.frame, error); }},
        {"events", [&](const json& t) { return anim_json::ReadEvents(t, clip.events, error); }},
    };
    for (const Named& n : tracks) {
        if (!j.contains(n.key)) continue;
        if (!n.read(j.at(n.key))) {
            error = std::string(n.key) + ": " + error;
            return false;
        }
    }
    if (j.contains("frames")) {
        if (!j.at("frames").is_array()) {
            error = "frames: expected a list of texture names";
            return false;
        }
        for (const json& f : j.at("frames"))
            if (f.is_string()) clip.frames.push_back(f.get<std::string>());
    }
    // Tracks come out of the reader sorted, so the last key is the latest. Only rotation and frame
    // share a type and fit one loop; the others are separate template types.
    float last = 0;
    for (const auto* keys : {&clip.rotation, &clip.frame})
        if (!keys->Empty()) last = std::max(last, keys->keys.back().time);
    if (!clip.position.Empty()) last = std::max(last, clip.position.keys.back().time);
    if (!clip.scale.Empty()) last = std::max(last, clip.scale.keys.back().time);
    if (!clip.color.Empty()) last = std::max(last, clip.color.keys.back().time);
    for (const AnimationEvent& e : clip.events) last = std::max(last, e.time);
    // "length" can only lengthen a clip: with the last key at 0.8, a length of 0.5 becomes 0.8 and
    // one of 2 stays 2.
    clip.length = std::max(j.value("length", 0.0f), last);
    return true;
}

}  // namespace

namespace {
Result<AnimatorController> Build(const std::string& path, const json& j) {
    AnimatorController c;
    std::string error;
    // An empty "states" is refused here because the default for "initial" below takes the first
    // state.
    if (!j.is_object() || !j.contains("states") || !j.at("states").is_object() || j.at("states").empty())
        return Error{path, "", "expected an object with \"states\""};
    // The JSON library keeps object members sorted by name, so states arrive in that order and not
    // as written. Without "initial", a file with "Run" and then "Idle" starts in Idle.
    for (const auto& [name, state] : j.at("states").items()) {
        AnimatorState s;
        s.name = name;
        if (!state.is_object()) return Error{path, "state " + name, "expected an object"};
        if (!ReadClip(state, s.clip, error)) return Error{path, "state " + name, error};
        s.next = state.value("next", std::string());
        if (state.contains("on") && !ReadTriggers(state.at("on"), s.on, error))
            return Error{path, "state " + name, error};
        c.states.push_back(std::move(s));
    }
    if (j.contains("any") && !ReadTriggers(j.at("any"), c.any, error)) return Error{path, "any", error};
    c.initial = j.value("initial", c.states.front().name);
    // Every name a transition points at must be a state, or the animator
    // would stop in a place the designer never drew.
    auto known = [&](const std::string& n) { return c.Find(n) != nullptr; };
    if (!known(c.initial)) return Error{path, "initial", "no state \"" + c.initial + "\""};
    // A second pass, since a state may point at one that is read after it.
    for (const AnimatorState& s : c.states) {
        // An empty `next` is not a mistake: the clip stays at its end.
        if (!s.next.empty() && !known(s.next)) return Error{path, "state " + s.name, "next: no state \"" + s.next + "\""};
        for (const auto& [trigger, target] : s.on)
            if (!known(target))
                return Error{path, "state " + s.name, "trigger \"" + trigger + "\": no state \"" + target + "\""};
    }
    for (const auto& [trigger, target] : c.any)
        if (!known(target)) return Error{path, "any", "trigger \"" + trigger + "\": no state \"" + target + "\""};
    return c;
}
}  // namespace

Result<AnimatorController> ReadAnimatorController(const std::string& path) {
    auto doc = asset::ReadJsonFile(path);
    if (!doc.ok()) return doc.error();
    // value() gives its default only for a missing key; for one of the wrong kind it throws, and
    // Build does not catch that itself.
    try {
        return Build(path, doc.value());
    } catch (const json::exception& e) {
        // A value of the wrong kind ("loop": "yes").
        return Error{path, "", e.what()};
    }
}

}  // namespace sq
