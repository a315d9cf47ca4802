/*
 * Sweeps gusts of wind across a level's plants and starts its rain. The first frame gathers the
 * tagged plants and, if asked, creates one rain object with a slanted fall. From then on OnFrame
 * moves a front from MinObject toward MaxObject and triggers plants as it passes them, using each
 * plant's WindSet flag to remember which ones it has done. Rain and wind are independent of each
 * other.
 */
#include "dressing/LevelDressingWeather.h"

#include <algorithm>

#include "core/UtilityFunctions.h"
#include "dressing/DressingRandom.h"
#include "dressing/LevelDressing_Wiggle.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace sq {

namespace {
// A gust's front moves this share of the way left each frame...
constexpr float kGustLerp = 0.025f;
// ... toward this far past the end, so it passes the end and starts again.
constexpr float kGustOvershoot = 50;  // units
constexpr float kRainSpread = 100;    // units per second of sideways speed among the drops
}  // namespace

void LevelDressingWeather::OnCreate() { GetObject().SetCosmetic(true); }

Vec2 LevelDressingWeather::RainSpeedRange(float rainDirection) {
    // A slant of 0 gives 0 to 100, and 45 gives -600 to -500; slants beyond 45 either way count as
    // 45.
    const float m = UtilityFunctions::Map(std::clamp(rainDirection, -45.0f, 45.0f), -45, 45, 600, -600);
    return {m, m + kRainSpread};
}

void LevelDressingWeather::OnFirstFrame() {
    std::vector<Object*> objects;
    GetScene().AllObjects(objects);
    // The list is made once, so plants created later get no gusts. The references are weak, and a
    // plant destroyed since is skipped.
    for (Object* o : objects)
        if (o->CompareTag("LevelDressing"))
            if (auto* w = o->GetComponent<LevelDressing_Wiggle>()) _windyObjects.emplace_back(w);
    if (const Object* min = MinObject.get()) _curPos = min->GetTransform().Position();

    // This return must stay below the wind's setup, or levels without rain would have no plants to
    // shake.
    if (!IsRaining || RainObject.empty()) return;
    const Camera* camera = GetScene().FindFirst<Camera>();
    const Vec3 at = camera ? camera->GetTransform().Position() + Vec3{0, 2 * camera->orthographicSize, 0}
                           : GetTransform().Position();
    Object* rain = GetEngine().Instantiate(RainObject, at);
    if (!rain) return;
    rain->SetCosmetic(true);
    rain->GetTransform().SetRotation(GetTransform().Rotation());
    if (auto* drops = rain->GetComponent<ParticleSystem>()) {
        Random random = DressingRandom(GetObject(), 7);
        const Vec2 range = RainSpeedRange(RainDirection);
        // Straight down, slanted: the sideways speed turns the fall's direction.
        const float sideways = random.Range(range.x, range.y);
        // With RainDirection 45 the speed is between -600 and -500, which maps to -45 to -37.5 and
        // gives a direction of -135 to -127.5 degrees.
        drops->Direction = -90 + UtilityFunctions::Map(sideways, -600, 600, -45, 45);
    }
}

void LevelDressingWeather::OnFrame() {
    if (!IsWindy) return;
    const Object* min = MinObject.get();
    const Object* max = MaxObject.get();
    if (!min || !max) return;
    const Vec3 end = max->GetTransform().Position() + Vec3{kGustOvershoot, 0, 0};
    // Each step covers 2.5% of what is left, so the front slows as it goes. From 0 to a MaxObject
    // at 1000 the first step is 26.25 and the front passes 1000 after 121 frames. Aimed at
    // MaxObject itself, it would only creep up to it and the gust would not start over.
    _curPos += (end - _curPos) * kGustLerp;
    if (max->GetTransform().Position().x < _curPos.x) {
        _curPos = min->GetTransform().Position();
        ResetWigglers();
    }
    for (auto& weak : _windyObjects) {
        LevelDressing_Wiggle* w = weak.get();
        // TriggerWiggle sets WindSet, which keeps a gust from restarting the same swing every
        // frame. An air stream or a particle knock sets it too, so the current gust passes over
        // such a plant.
        if (w && !w->WindSet && w->GetTransform().Position().x < _curPos.x) w->TriggerWiggle(GustPushSwing);
    }
}

void LevelDressingWeather::ResetWigglers() {
    // Only the flags are cleared; swings under way carry on dying down.
    for (auto& weak : _windyObjects)
        if (LevelDressing_Wiggle* w = weak.get()) w->WindSet = false;
}

namespace {
const bool kWeatherRegistration = [] {
    ComponentType<LevelDressingWeather>("LevelDressingWeather")
        .Field("IsRaining", &LevelDressingWeather::IsRaining)
        .Field("IsWindy", &LevelDressingWeather::IsWindy)
        .Field("RainObject", &LevelDressingWeather::RainObject)
        .Field("RainDirection", &LevelDressingWeather::RainDirection)
        .Field("MinObject", &LevelDressingWeather::MinObject)
        .Field("MaxObject", &LevelDressingWeather::MaxObject)
        .Field("GustPushSwing", &LevelDressingWeather::GustPushSwing);
    return true;
}();
}  // namespace

}  // namespace sq
