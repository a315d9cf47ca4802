#pragma once
// What an Animator plays, read from assets/animations/NAME.json: named
// states, each a clip of keyframed tracks with events, and the triggers and
// endings that move between them. See assets/animations/README.md.
#include <string>
#include <vector>

#include "platform/Keyframes.h"
#include "platform/Result.h"

namespace sq {

struct AnimationClip {
    float length = 0;  // seconds; at least the last key's time
    bool loop = false;
    Keyframes<Vec2> position;  // added to the object's resting local position
    Keyframes<float> rotation;  // degrees, added to its resting rotation
    Keyframes<Vec2> scale;     // multiplies its resting scale
    Keyframes<Color> color;    // the renderer's colour
    Keyframes<float> frame;    // index into `frames`, stepped
    std::vector<std::string> frames;  // sprite textures
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::string next;  // where a clip that does not loop goes when it ends; empty: it stays
    std::vector<std::pair<std::string, std::string>> on;  // trigger -> state
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::string initial;
    std::vector<std::pair<std::string, std::string>> any;  // triggers heard in every state
    const AnimatorState* Find(std::string_view name) const;
};

Result<AnimatorController> ReadAnimatorController(const std::string& path);

}  // namespace sq
