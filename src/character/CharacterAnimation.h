#pragma once
// Makes the blob feel soft: springs its four key points (and their Bézier
// controls) toward the frame the behaviour asks for every physics step,
// hands "bendy" frames (a landing, a squash) over to their follow-up once
// they have nearly arrived, breathes while idle, and places the eyes along
// the bottom of the contour, leaning with it, blinking now and then and
// always inside the drawn body. Also wears the stored skin: its eye layout,
// its texture and skin 9's circle or the effect child of skins 10 and up.
//
// Only the drawing moves: the key points' rest positions, which the physics
// builds the collider from, are left to the behaviour, and the eyes are
// cosmetic objects, so no replay changes with the look.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "character/AnimationKeyFrame.h"
#include "character/CharacterColliderPoint.h"
#include "core/AnimationPoint.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Sequence.h"

namespace sq {

class CharacterBehaviour;
class Character2DPhysics;
class DrawCharacter;

class CharacterAnimation : public Component {
public:
    // An eye of the blob: its object and its sprung place and size.
    struct Eye {
        Weak<Object> Transform;
        EyeLayout Layout;
        AnimationPoint PositionAnimationPoint;
        AnimationPoint ScaleAnimationPoint;
    };

    // ---- designer fields ----
    float PercDecayEyes = 0.2f;  // the eyes' spring: this much of a swing is left ...
    float FreqEyes = 2;          // ... at this frequency, Hz ...
    float TimeDecayEyes = 5;     // ... after this many seconds
    int index = 0;               // the frame played first
    Vec2 ReferenceSize{72, 48};  // units: the shape the frames' offsets are made for
    float BreathDepth = 1.2f;    // units the top rises and falls while idle
    float BreathPeriod = 2.6f;   // seconds
    float EyeMargin = 1.0f;      // units the eyes keep from the drawn rim
    // The key points' spring. Damped enough that a squash into a new shape
    // overshoots by a quarter or so: barely damped, the blob flattened by a
    // slam sprang on into a sliver thinner than its eyes.
    float KeySpringZeta = 0.25f;
    float KeySpringOmega = 31.415928f;  // radians per second (5 Hz)
    std::vector<std::string> listSprite;  // body texture per skin id; empty: the plain body
    std::vector<Vec3> circlePos{{36, 24, 0}, {22, 40, 0}, {52, 16, 0}};  // skin 9's circle: Normal, Long, Flat
    Weak<Object> circle;         // skin 9's circle effect
    Weak<Object> effectParent;   // child i is the effect of skin 10 + i

    // Offered a free trial of this unbought skin, 3.5 s into a level; the
    // settings panel answers with ShowSkin.
    Event<int> TrySkinOffered;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

    // ---- operations ----
    void SetFrame(const std::string& name);
    void SetBendyFrame(const std::string& bendyFrame, const std::string& transitionFrame, int conditionIndex);
    void SetSprite(const std::string& name);
    // Places the eyes on the bottom contour, `normal` being the blob's up.
    void ContourOffsetEyes(Vec3 normal, std::span<const CharacterColliderPoint> colliderPoints);
    void ShowSkin();
    void ApplySkin(int skinId);

    const AnimationKeyFrame* CurrentFrame() const { return current_; }
    int SkinId() const { return skin_; }
    bool IsBendy() const { return update == 1; }
    const Eye& LeftEye() const { return eyes_[0]; }
    const Eye& RightEye() const { return eyes_[1]; }

private:
    const AnimationKeyFrame* Find(const std::string& name) const;
    Vec2 ShapeScale() const;
    Vec2 RestSize() const;
    void SetBaseEyes();
    void NormalUpdate(float dt);
    void BendyUpdate(float dt);
    void AfterContour(float dt);
    // Eye `e`'s place from contour coordinates p; false past the bottom's end.
    bool PlaceOnContour(Vec3& p, Vec3 normal, std::span<const CharacterColliderPoint> colliderPoints) const;
    // Moves the eye toward the body's middle, and shrinks it if even there it
    // does not fit, so that all of it lies inside the drawn body.
    void KeepInsideBody(Vec3& p, Vec3& scale, size_t eye) const;
    float BlinkFactor() const;
    void BurstDashParticles();
    Sequence CheckTrySkin();

    CharacterBehaviour* behaviour_ = nullptr;
    Character2DPhysics* physics_ = nullptr;
    DrawCharacter* CharacterDrawer = nullptr;
    std::array<Eye, 2> eyes_;
    std::array<Vec3, 2> _actualStaticPositions{};
    std::array<Vec3, 2> targets_{};
    std::array<Vec2, 2> eyeSizes_{Vec2{6, 11}, Vec2{6, 11}};
    const AnimationKeyFrame* current_ = nullptr;
    int update = 0;
    int _bendyCondition = 2;
    std::string _transitionFrame;
    std::string askedFrame_;   // the behaviour's frame last seen
    std::string askedSprite_;
    std::array<std::string, 4> spriteNames_;
    std::string skinTexture_;
    int skin_ = 0;
    int cacheIdSkin = -1;
    float life_ = 0;        // seconds of physics steps, for the breath
    float nextBlink_ = 2.5f;
    float blinkStart_ = -1;
    float eyeTime_ = 0;     // seconds of contour updates, for the blinks
    Random looks_;          // blinks and offers: never the scene's source, so play is untouched
    Event<float>::Token finishToken_ = 0;
};

}  // namespace sq
