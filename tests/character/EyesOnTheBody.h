#pragma once
// Where the blob's eyes are drawn against where its body is drawn: an eye
// whose box pokes out of the body reads as a sticker slipping off.
#include <string>

#include "character/CharacterAnimation.h"
#include "character/CharacterBehaviour.h"
#include "character/DrawCharacter.h"
#include "platform/Geometry.h"
#include "platform/Render.h"

namespace sq::testing {

// Empty when both shown eyes lie wholly inside the drawn body; else which
// one pokes out and where.
inline std::string EyeOffTheBody(const CharacterBehaviour& player) {
    const DrawCharacter* draw = player.GetDrawCharacter();
    const auto* animation = player.GetComponent<CharacterAnimation>();
    if (!draw || !animation || !draw->CanAnimateEyes || player.Hidden || player.IsDead()) return {};
    const auto body = draw->DrawnOutline();
    const Vec3 origin = player.GetTransform().Position();
    for (const CharacterAnimation::Eye* eye : {&animation->LeftEye(), &animation->RightEye()}) {
        const Object* o = eye->Transform.get();
        if (!o || !o->ActiveInHierarchy()) continue;
        const auto* sprite = o->GetComponent<SpriteRenderer>();
        const Vec3 scale = o->GetTransform().LocalScale();
        if (!sprite || scale.x <= 0 || scale.y <= 0) continue;
        const Vec3 at = o->GetTransform().Position() - origin;
        const Vec2 half{0.5f * sprite->size.x * scale.x, 0.5f * sprite->size.y * scale.y};
        for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
            const Vec2 p = Vec2{at.x, at.y} + corner;
            if (!geom::PointInPolygon(body, p))
                return o->Name() + " corner (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                       ") is outside the drawn body";
        }
    }
    return {};
}

}  // namespace sq::testing
