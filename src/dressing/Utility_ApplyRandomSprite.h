#pragma once
// A plant or stone that picks its sprite from a few when the level starts,
// may grow in with an elastic pop, and on a platform that cannot be
// squashed places itself at a random spot of it in the platform's colour.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Sequence.h"

namespace sq {

class Utility_ApplyRandomSprite : public Component {
public:
    // ---- designer fields ----
    std::vector<std::string> SpriteOptions;  // texture names
    bool SetSeed = false;                    // not read
    int RandomSeed = 0;                      // from the position when created
    bool GenerateSpriteOnStart = true;
    bool GrowPlantActual = false;
    bool isNonSquaPlatform = false;
    Weak<Object> platform;                   // the platform the decoration belongs to
    float EdgeMargin = 75;                   // units kept from the platform's edges

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;

    // ---- operations ----
    void GenerateNewSprite();
    // Grows from nothing to full size; then, if given, goes under parentAfterTween.
    void GrowPlant(Object* parentAfterTween);
    void SetupDeco();
    void SetTransformParent(Transform* t);

private:
    Sequence Grow(Weak<Object> parentAfterTween, float seconds);
    Random random_;
};

}  // namespace sq
