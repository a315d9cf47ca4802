#pragma once
// The blob's motion-blur trail: while it moves, a fading copy of its drawn
// body is left behind every blurUpdate seconds, at most blurNo at a time.
// Sits on the player's child "MotionBlur" (StopBlurEffect switches it off).
// The copies are made once and reused, so a trail allocates nothing.
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sq {

class FadeDestroyUtility;
class MeshRenderer;

class EffectMotionBlurObject : public Component {
public:
    // ---- designer fields ----
    int blurNo = 5;              // copies at most
    float blurUpdate = 0.04f;    // seconds between copies
    float alphaDecTime = 0.22f;  // seconds each copy fades over
    float startAlpha = 0.55f;    // a copy starts at alpha 1 - startAlpha
    bool MustReflectParent = false;
    int PositionInLayer = -1;    // sorting order of the copies (behind the blob)
    Color BlurNodeColor = Color::White();  // the player's colour when the level starts
    bool matchObjectSpeed = false;
    float speedDiff = 0;         // units/s taken off the copies' x speed

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // ---- operations ----
    int ShownCopies() const;

private:
    struct Copy {
        Object* object = nullptr;
        MeshRenderer* renderer = nullptr;
        FadeDestroyUtility* fade = nullptr;
    };
    void Spawn();

    Object* _blurObject = nullptr;  // the player
    MeshRenderer* body_ = nullptr;
    std::vector<Copy> copies_;
    Vec3 lastPos{};
    float curTime = 0;
};

}  // namespace sq
