#pragma once
// The weather of a level: gusts of wind that sweep from MinObject to
// MaxObject shaking each plant once as the front passes, and rain, spawned
// above the view when the level starts, slanted by RainDirection.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class LevelDressing_Wiggle;

class LevelDressingWeather : public Component {
public:
    // ---- designer fields ----
    bool IsRaining = false;
    bool IsWindy = false;
    std::string RainObject;        // prefab of the rain effect
    float RainDirection = 0;       // degrees, -45 .. 45
    Weak<Object> MinObject;        // where a gust starts
    Weak<Object> MaxObject;        // where it ends
    float GustPushSwing = 5;       // degrees added to a plant's swing by a gust

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- operations ----
    void ResetWigglers();
    Vec3 GustFront() const { return _curPos; }
    // The rain's sideways speed for a slant: from the slant's end of
    // 600 .. -600 units per second, up to 100 further.
    static Vec2 RainSpeedRange(float rainDirection);

private:
    Vec3 _curPos{};
    std::vector<Weak<LevelDressing_Wiggle>> _windyObjects;
};

}  // namespace sq
