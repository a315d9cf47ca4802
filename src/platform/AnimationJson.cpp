/*
 * Turns JSON arrays into sorted keyframe tracks. The ReadTrack overloads all go through the
 * ReadKeys template, which picks the ReadValue overload for the track's value type; ReadEvents
 * reads its names as a text track and repacks them. A failure comes back as false with a message
 * in `error`, and ReadKeys puts the number of the key in front of it.
 */
#include "platform/AnimationJson.h"

#include <algorithm>
#include <cmath>

namespace sq::anim_json {
namespace {

using nlohmann::json;

bool ReadValue(const json& v, float& out, std::string& error) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        error = "expected a number";
        return false;
    }
    out = v.get<float>();
    return true;
}
bool ReadValue(const json& v, Vec2& out, std::string& error) { return ReadVec2(v, out, error); }
bool ReadValue(const json& v, Color& out, std::string& error) { return ReadColor(v, out, error); }
bool ReadValue(const json& v, std::string& out, std::string& error) {
    if (!v.is_string()) {
        error = "expected a name";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// The match is exact, capitals included. On a miss `out` is left alone.
bool EaseByName(const std::string& name, EaseType& out) {
    for (const auto& [n, value] : EaseTypeNames())
        if (n == name) {
            out = static_cast<EaseType>(value);
            return true;
        }
    return false;
}

template <class T>
bool ReadKeys(const json& track, Keyframes<T>& out, std::string& error) {
    // Cleared first, so a track read twice does not keep its old keys. An empty array is a valid,
    // empty track; after a failure the keys before the bad one are still in `out`.
    out.keys.clear();
    if (!track.is_array()) {
        error = "a track is an array of [time, value] keys";
        return false;
    }
    for (size_t i = 0; i < track.size(); ++i) {
        const json& key = track[i];
        // Counted from 1 for the designer: a fault in track[0] is reported as "key 1: ".
        const std::string where = "key " + std::to_string(i + 1) + ": ";
        if (!key.is_array() || key.size() < 2 || key.size() > 3 || !key[0].is_number()) {
            error = where + "expected [time, value] or [time, value, \"Ease\"]";
            return false;
        }
        Keyframe<T> k;
        k.time = key[0].get<float>();
        if (!std::isfinite(k.time) || k.time < 0) {
            error = where + "the time must be 0 or more";
            return false;
        }
        if (!ReadValue(key[1], k.value, error)) {
            error = where + error;
            return false;
        }
        // A key of two items keeps the default ease. is_string() has to come before get(), which
        // throws on any other kind.
        if (key.size() == 3 && (!key[2].is_string() || !EaseByName(key[2].get<std::string>(), k.ease))) {
            error = where + "unknown ease " + key[2].dump();
            return false;
        }
        out.keys.push_back(std::move(k));
    }
    // Stable, so keys of equal time keep the order of the file: two events written at 0.5 still
    // fire in the order they were written.
    std::stable_sort(out.keys.begin(), out.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}

}  // namespace

bool ReadVec2(const json& v, Vec2& out, std::string& error) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = "expected [x, y]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    if (!IsFinite(out)) {
        error = "expected finite numbers";
        return false;
    }
    return true;
}

bool ReadColor(const json& v, Color& out, std::string& error) {
    if (v.is_string() && Color::FromHex(v.get<std::string>(), out)) return true;
    error = "expected a colour \"#rrggbb\" or \"#aarrggbb\"";
    return false;
}

bool ReadTrack(const json& json, Keyframes<float>& out, std::string& error) { return ReadKeys(json, out, error); }
bool ReadTrack(const json& json, Keyframes<Vec2>& out, std::string& error) { return ReadKeys(json, out, error); }
bool ReadTrack(const json& json, Keyframes<Color>& out, std::string& error) { return ReadKeys(json, out, error); }
bool ReadTrack(const json& json, Keyframes<std::string>& out, std::string& error) {
    return ReadKeys(json, out, error);
}

bool ReadEvents(const json& events, std::vector<AnimationEvent>& out, std::string& error) {
    out.clear();
    // Events share the checks and the sorting of the tracks. An ease given as third item must be a
    // known one, but is then dropped, as only time and name are copied.
    Keyframes<std::string> keys;
    if (!ReadKeys(events, keys, error)) return false;
    for (auto& k : keys.keys) out.push_back({k.time, std::move(k.value)});
    return true;
}

}  // namespace sq::anim_json
