#pragma once
// A brittle block (type BREAKABLE). Dashed into the right way it shatters:
// a tall one gives way to a flat blob dashing at its side, a wide one to a
// tall blob, and any dash along the contact's axis breaks one that does not
// ask for a shape. Touched any other way it shudders and crumbles a little
// where it was hit. Its entry in the level record keeps it broken on the
// next visit; a puzzle reset makes it whole again.
#include <string>

#include "core/IResetable.h"
#include "core/LevelElements.h"
#include "mechanisms/Platform.h"
#include "platform/Event.h"
#include "platform/Sequence.h"

namespace sq {

class IPassenger;
class MeshRenderer;

class BreakablePlatform : public Platform, public IResetable, public ILevelBreakable {
public:
    enum class BreakableState { Whole, Shuddering, Broken };

    // ---- designer fields ----
    bool SizeBasedBreaking = true;  // breaking asks for the blob's shape (above)
    bool SetPlayerState = false;    // a dash that breaks it ends there
    COLLISIONSIDE NeededCollisionSide = COLLISIONSIDE::UNKNOWN;  // for CheckSpeedPasses
    float HorizontalBreakSpeed = 0;  // units/s
    float VerticalBreakSpeed = 0;
    float HorizontalSpeedHit = 1;  // share of the blob's speed kept by ApplySpeedReduction
    float VerticalSpeedHit = 1;
    bool ShakeCamera = true;
    bool IsDestroyed = false;
    Weak<Object> DestroyEffect;  // the shatter burst (a particle system, with an optional child system)
    Weak<Object> CrumbleEffect;  // the small crumble at the contact
    Weak<Object> Body;           // what is drawn and shaken; hidden when broken
    Color ShatterMain{0.62f, 0.52f, 0.45f, 1};
    Color ShatterMinor{0.85f, 0.78f, 0.7f, 1};
    Color BodyColor{0.66f, 0.56f, 0.5f, 1};
    std::string breakableSound = "sfx/breakable";

    static constexpr float kShudderOffset = 0.1f;    // share of the size
    static constexpr float kShudderDuration = 0.5f;  // seconds

    // Raised when it breaks (toggle doors count these).
    Event<> OnBreak;

    // ---- engine calls ----
    void OnCreate() override;
    void OnFirstFrame() override;
    void DumpState(StateDump& root) const override;

    // ---- operations ----
    // Whether a contact with `collider` (the blob's) is the right way to break it.
    bool WillBreak(const Collider& collider);
    // Shatters it under the blob's blow on `side` (the blob's side of the contact).
    void BreakPlatform(IPassenger& player, COLLISIONSIDE side, bool applySpeedReduction);
    // ILevelBreakable: shown broken, without effects.
    void Break() override;
    void Reset() override;
    // Shakes the body by up to `offset` (a share of its size), fading over `duration`.
    void StartShudder(Vec2 offset, float duration);
    // A little crumble where the blob touched it on `side` (the blob's side).
    void StartCrumble(COLLISIONSIDE side, const IPassenger& player);
    void ApplySpeedReduction(IPassenger& player, COLLISIONSIDE side);
    bool CheckSpeedPasses(Vec3 speed) const;

    BreakableState State() const;
    int Crumbles() const { return _crumbles; }

private:
    Sequence Shudder(Vec2 offset, float duration);
    void BuildBody();

    MeshRenderer* _bodyRenderer = nullptr;
    bool _shuddering = false;
    int _crumbles = 0;
};

}  // namespace sq
