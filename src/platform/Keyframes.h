#pragma once
// A keyframed value over time: keys at times, eased toward each next key by
// that key's curve (linear by default). Animators and skeleton animations
// sample these; a track with no keys has no say.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Easing.h"
#include "platform/Math.h"

namespace sq {

template <class T>
struct Keyframe {
    float time = 0;  // seconds
    T value{};
    EaseType ease = EaseType::Linear;  // the curve into this key
};

template <class T>
class Keyframes {
public:
    std::vector<Keyframe<T>> keys;  // sorted by time

    bool Empty() const { return keys.empty(); }
    // Before the first key its value, after the last the last; `stepped`
    // tracks (sprite frames, attachments) jump instead of blending.
    T Sample(float time, bool stepped = false) const {
        if (keys.empty()) return T{};
        if (time <= keys.front().time) return keys.front().value;
        if (time >= keys.back().time) return keys.back().value;
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe<T>& k) { return t < k.time; });
        auto prev = next - 1;
        if (stepped) return prev->value;
        const float span = next->time - prev->time;
        const float k = span > 0 ? Ease(next->ease, (time - prev->time) / span) : 1;
        return Blend(prev->value, next->value, k);
    }

private:
    static float Blend(float a, float b, float k) { return Lerp(a, b, k); }
    static Vec2 Blend(Vec2 a, Vec2 b, float k) { return Vec2::Lerp(a, b, k); }
    static Color Blend(Color a, Color b, float k) { return Color::Lerp(a, b, k); }
    template <class U>
    static U Blend(const U& a, const U&, float) { return a; }
};

// A named moment of an animation (a footstep, a door's clank).
struct AnimationEvent {
    float time = 0;
    std::string name;
};

}  // namespace sq
