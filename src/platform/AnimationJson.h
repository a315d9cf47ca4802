#pragma once
// Reading keyframe tracks from the animation files (animator controllers and
// skeletons); internal to the engine layer. A track is an array of keys,
// each [time, value] or [time, value, "Ease"]; errors name the track.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Keyframes.h"

namespace sq::anim_json {

// False with `error` set when the track is malformed; keys come out sorted.
bool ReadTrack(const nlohmann::json& json, Keyframes<float>& out, std::string& error);
bool ReadTrack(const nlohmann::json& json, Keyframes<Vec2>& out, std::string& error);
bool ReadTrack(const nlohmann::json& json, Keyframes<Color>& out, std::string& error);
bool ReadTrack(const nlohmann::json& json, Keyframes<std::string>& out, std::string& error);
// [[time, "name"], ...]
bool ReadEvents(const nlohmann::json& json, std::vector<AnimationEvent>& out, std::string& error);
bool ReadColor(const nlohmann::json& json, Color& out, std::string& error);
bool ReadVec2(const nlohmann::json& json, Vec2& out, std::string& error);

}  // namespace sq::anim_json
