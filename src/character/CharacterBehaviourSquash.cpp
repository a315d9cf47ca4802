// The player's shapes: squashing into the Long and Flat shapes and back,
// by moving the drawing's key points and rebuilding the collider from them.
#include "character/CharacterBehaviour.h"

#include <cmath>
#include <string>

#include "character/Character2DPhysics.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterInput.h"
#include "character/DrawCharacter.h"
#include "core/ExtentionMethods.h"

namespace sq {

namespace {

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};
constexpr Vec2 kLeft2{-1, 0};
// Squash probes: how far a wall on the right and a ceiling are looked for.
constexpr float kSquashWallProbe = 26.0f;     // units
constexpr float kSquashCeilingProbe = 22.0f;  // units
// A wall counts as flat when its normal is this close to pointing left.
constexpr float kFlatWallAngle = 0.01f;  // degrees
// A rest width below this is the tall shape: unsquashing it widens it.
constexpr float kLongShapeWidth = 48.0f;  // units

// A wall or a ceiling that keeps its side of the shape in place. A one-way
// platform the blob passes through holds nothing, and a ray that begins
// inside terrain (the blob's side reaching into a platform it rises
// through) has met no face beside the blob: taken for a wall on the right,
// it grew the shape to the left, into whatever was there.
bool HoldsTheShape(const RayHit& hit) {
    return hit.distance > 0 && !ExtentionMethods::IsOneWayPlatform(hit.collider);
}

}  // namespace

// ---- shape ----

void CharacterBehaviour::SetPlayerShape(SHAPE shape) {
    SquashStates.Initialize(shape);
    if (_drawCharacter) {
        const Bounds before = RestRectangle();
        _drawCharacter->CreateCharacter(SquashStates.CurrentState().Size);
        KeepEyesOnTheBody(before);
    }
    if (_physics) _physics->InitializeCollider();
}

Bounds CharacterBehaviour::RestRectangle() const {
    if (!_drawCharacter) return {};
    const auto& keys = _drawCharacter->AnimationKeyPoints;
    return {keys[0].Point->StaticPosition.xy(), keys[2].Point->StaticPosition.xy()};
}

void CharacterBehaviour::KeepEyesOnTheBody(const Bounds& before) {
    // The eyes keep their place on the body across a change of shape: the
    // same spot, relative to the rest rectangle.
    const Bounds after = RestRectangle();
    const Vec2 oldSize = before.Size(), newSize = after.Size();
    if (!(oldSize.x > 0 && oldSize.y > 0)) return;
    for (Object* eye : {_drawCharacter->LeftEyeParticleSystem.get(), _drawCharacter->RightEyeParticleSystem.get()}) {
        if (!eye || eye->Parent() != &GetObject()) continue;
        const Vec3 local = eye->GetTransform().LocalPosition();
        const Vec2 t{(local.x - before.min.x) / oldSize.x, (local.y - before.min.y) / oldSize.y};
        eye->GetTransform().SetLocalPosition({after.min.x + t.x * newSize.x, after.min.y + t.y * newSize.y, local.z});
    }
}

void CharacterBehaviour::Squashed(SHAPE /*newShape*/) {}

void CharacterBehaviour::SquashDir(int key, Vec3 v) {
    AnimationBezeirPoint& k = _drawCharacter->AnimationKeyPoints[static_cast<size_t>(key)];
    k.SetStaticPositions(k.Point->StaticPosition + v);
}

void CharacterBehaviour::Squash(SquashType squashType, float squashIntensity) {
    if ((HuggingWallDontSquash && !AllowCloseWallSquashing) || InResetShapeField) return;
    if (!_drawCharacter || !_physics || _physics->ColliderPoints().empty()) return;

    const bool horizontal = squashType == SquashType::Horizontal;
    const SquashStateProperties props =
        horizontal ? SquashStates.HorizontalSquash(squashIntensity) : SquashStates.VerticalSquash(squashIntensity);
    Squashed(SquashStates.CurrentState().Shape);

    const uint32_t layers = _physics->CollisionLayer;
    const RayHit wall = _physics->CheckHorizontal({kSquashWallProbe, 0, 0}, layers, &HoldsTheShape);
    const RayHit ceiling = _physics->CheckVertical({0, kSquashCeilingProbe, 0}, layers, ShapeType::Contour, &HoldsTheShape);
    const bool wallFlat = wall && Vec2::Angle(wall.normal, kLeft2) < kFlatWallAngle;

    auto& keys = _drawCharacter->AnimationKeyPoints;
    const Vec3 k0 = keys[0].Point->StaticPosition;
    const float w = std::fabs(k0.x - keys[3].Point->StaticPosition.x);
    const float h = std::fabs(k0.y - keys[1].Point->StaticPosition.y);
    const float dW = std::fabs(props.Size.x - w);
    const float dH = std::fabs(props.Size.y - h);
    const Vec3 s0 = k0;
    const Vec2 c0 = _physics->ColliderPoints()[0].ContourPoint;
    const Bounds before = RestRectangle();

    // Width: the side against a flat wall on the right stays put.
    if (wallFlat) {
        const Vec3 v = kRight * (horizontal ? dW : -dW);
        SquashDir(0, v);
        SquashDir(1, v);
    } else {
        const Vec3 v = kRight * (horizontal ? -dW : dW);
        SquashDir(2, v);
        SquashDir(3, v);
    }
    // Height: under a ceiling the top stays put.
    if (ceiling) {
        const Vec3 v = kUp * (horizontal ? -dH : dH);
        SquashDir(0, v);
        SquashDir(3, v);
    } else {
        const Vec3 v = kUp * (horizontal ? dH : -dH);
        SquashDir(1, v);
        SquashDir(2, v);
    }
    // Re-base onto where the contour's bottom-left corner is now, and carry
    // the object there so that its origin stays the rest shape's bottom-left
    // corner. Kept in local space instead, every squash against a wall or
    // under a ceiling would leave the body further from the object, and the
    // anchor, where soft terrain looks for the blob, would stay behind: a
    // dent springing back then pushed at empty space and closed through it.
    const Vec3 squashed0 = keys[0].Point->StaticPosition;
    const Vec3 carry{c0.x + squashed0.x - s0.x, c0.y + squashed0.y - s0.y, 0};
    GetTransform().Translate(carry);
    const Vec3 delta = -squashed0;
    for (int k = 0; k < 4; ++k) SquashDir(k, delta);
    // Only the rest shape changes at once, as the collider does. The drawn
    // key points stay where they were in the world (they ride the carry
    // back) and the animation springs them into the new shape; a blob with
    // nothing to spring them takes the new shape at once.
    const bool sprung = GetComponent<CharacterAnimation>() != nullptr;
    for (auto& key : keys)
        for (AnimationPoint* p : {key.Point.get(), key.ControlPoint1.get(), key.ControlPoint2.get()})
            p->AnimationPosition = sprung ? p->AnimationPosition - carry : p->StaticPosition;

    KeepEyesOnTheBody(before);
    _physics->UpdateCollider();
    _frame = horizontal ? "HorizontalSquash" : "VerticalSquash";
}

void CharacterBehaviour::UnSquash() {
    if (SquashStates.CurrentState().Shape == SHAPE::Normal || !_drawCharacter) return;
    const auto& keys = _drawCharacter->AnimationKeyPoints;
    const float width = std::fabs(keys[0].Point->StaticPosition.x - keys[3].Point->StaticPosition.x);
    Squash(width < kLongShapeWidth ? SquashType::Vertical : SquashType::Horizontal, 0);
}

}  // namespace sq
