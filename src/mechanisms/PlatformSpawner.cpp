/*
 * Fills the object with randomly placed and sized copies of one prefab from its list, and empties
 * it again. Spawn adds to whatever children are already there, so DeletePlatforms has to come
 * first when a fresh set is wanted.
 */
#include "mechanisms/PlatformSpawner.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace sq {

void PlatformSpawner::Spawn() {
    // An empty list fails here for every index, the default 0 included.
    if (PlatformToSpawn < 0 || PlatformToSpawn >= static_cast<int>(Platforms.size())) {
        Log::Warning("PlatformSpawner \"" + GetObject().Name() + "\": no platform " + std::to_string(PlatformToSpawn) +
                     " among its " + std::to_string(Platforms.size()));
        return;
    }
    Engine& engine = GetEngine();
    Random& random = engine.GetRandom();
    const float n = static_cast<float>(NumberToSpawn);
    for (int i = 0; i < NumberToSpawn; ++i) {
        // The area's sides grow with the count: 10 copies at a largest width of 96 get an x from 0
        // to 960, in the spawner's local space.
        const Vec3 local{random.Range(0.0f, SizeXRange.y * n), random.Range(0.0f, SizeYRange.y * n), 0};
        Object* made = engine.Instantiate(Platforms[static_cast<size_t>(PlatformToSpawn)],
                                          GetTransform().TransformPoint(local), &GetObject());
        // One failed copy ends the run; those made before it stay.
        if (!made) return;
        Transform& t = made->GetTransform();
        t.SetLocalScale(
            {random.Range(SizeXRange.x, SizeXRange.y), random.Range(SizeYRange.x, SizeYRange.y), t.LocalScale().z});
    }
}

void PlatformSpawner::DeletePlatforms() {
    // At once: a designer spawning again right after sees only the new ones.
    std::vector<Object*> children = GetObject().Children();
    // Walks its own copy of the list, so destroying children cannot disturb the loop. Every child
    // goes, whether Spawn made it or not.
    for (Object* child : children) GetScene().DestroyImmediate(child);
}

static const auto kPlatformSpawnerRegistration = ComponentType<PlatformSpawner>("PlatformSpawner")
                                                     .Field("Platforms", &PlatformSpawner::Platforms)
                                                     .Field("PlatformToSpawn", &PlatformSpawner::PlatformToSpawn)
                                                     .Field("NumberToSpawn", &PlatformSpawner::NumberToSpawn)
                                                     .Field("SizeXRange", &PlatformSpawner::SizeXRange)
                                                     .Field("SizeYRange", &PlatformSpawner::SizeYRange);

}  // namespace sq
