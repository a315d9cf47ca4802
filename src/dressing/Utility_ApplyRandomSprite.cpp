/*
 * Draws a sprite, a growth time and a spot on a platform from one random generator. OnCreate seeds
 * that generator from the position, so it has to run before the other methods draw. OnFirstFrame
 * then runs the steps its flags ask for, while SetupDeco is a separate entry that draws a sprite
 * again before placing and colouring the object.
 */
#include "dressing/Utility_ApplyRandomSprite.h"

#include <cmath>

#include "platform/Collider.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace sq {

namespace {
constexpr float kGrowMin = 0.5f, kGrowMax = 2.0f;  // seconds
}  // namespace

void Utility_ApplyRandomSprite::OnCreate() {
    GetObject().SetCosmetic(true);
    const Vec3 p = GetTransform().Position();
    // The same placement gives the same seed and so the same run of draws: x 10 and y 5 give 12.5,
    // cut to 12.
    RandomSeed = static_cast<int>(p.x + 0.5f * p.y);
    random_.Seed(static_cast<uint64_t>(static_cast<int64_t>(RandomSeed)) ^ 0x5a17ULL);
}

void Utility_ApplyRandomSprite::OnFirstFrame() {
    if (GenerateSpriteOnStart) GenerateNewSprite();
    if (GrowPlantActual) GrowPlant(nullptr);
}

void Utility_ApplyRandomSprite::GenerateNewSprite() {
    auto* sprite = GetComponent<SpriteRenderer>();
    // With no renderer or no options, the present texture and colliders stay.
    if (!sprite || SpriteOptions.empty()) return;
    sprite->texture = SpriteOptions[static_cast<size_t>(random_.Range(0, static_cast<int>(SpriteOptions.size())))];
    if (auto* polygon = GetComponent<PolygonCollider>()) GetScene().Destroy(polygon);
    if (auto* box = GetComponent<BoxCollider>()) GetScene().Destroy(box);
    auto* trigger = GetObject().AddComponent<BoxCollider>();
    trigger->SetSize(sprite->size);
    trigger->isTrigger = true;
}

void Utility_ApplyRandomSprite::GrowPlant(Object* parentAfterTween) {
    // Grown plants end at full size (a plant of no width would vanish).
    StartSequence(*this, Grow(parentAfterTween, random_.Range(kGrowMin, kGrowMax)), "grow");
}

Sequence Utility_ApplyRandomSprite::Grow(Weak<Object> parentAfterTween, float seconds) {
    // Read before the scale is zeroed, because it is the tween's target.
    const Vec3 full = GetTransform().LocalScale();
    GetTransform().SetLocalScale({0, 0, full.z});
    co_await ScaleTo(GetTransform(), full, seconds, EaseType::ElasticInOut);
    // The parent may be gone after the wait, so the weak reference is asked again; if it is empty,
    // the present parent stays.
    if (Object* parent = parentAfterTween.get()) SetTransformParent(&parent->GetTransform());
}

void Utility_ApplyRandomSprite::SetupDeco() {
    if (!isNonSquaPlatform) return;
    // Done before the owner check, so without a platform the sprite still changes but place and
    // colour do not.
    GenerateNewSprite();
    const Object* owner = platform.get();
    if (!owner) return;
    const Transform& t = owner->GetTransform();
    const Vec3 at = t.Position(), size = t.LossyScale();
    const float x0 = at.x + EdgeMargin, x1 = at.x + size.x - EdgeMargin;
    const float y0 = at.y + EdgeMargin, y1 = at.y + size.y - EdgeMargin;
    // Position is taken as the platform's lower corner. With x 100, width 400 and margin 75, the
    // draw runs from 175 to 425; at width 120 the limits cross (175 and 145), so the centre, 160,
    // is used.
    GetTransform().SetPosition({x0 < x1 ? random_.Range(x0, x1) : at.x + size.x * 0.5f,
                                y0 < y1 ? random_.Range(y0, y1) : at.y + size.y * 0.5f, 0});
    auto* sprite = GetComponent<SpriteRenderer>();
    const auto* border = owner->GetComponent<Renderer>();
    if (sprite && border) sprite->color = border->color;
}

void Utility_ApplyRandomSprite::SetTransformParent(Transform* t) { GetTransform().SetParent(t, true); }

namespace {
const bool kApplyRandomSpriteRegistration = [] {
    ComponentType<Utility_ApplyRandomSprite>("Utility_ApplyRandomSprite")
        .Field("SpriteOptions", &Utility_ApplyRandomSprite::SpriteOptions)
        .Field("SetSeed", &Utility_ApplyRandomSprite::SetSeed)
        .Field("RandomSeed", &Utility_ApplyRandomSprite::RandomSeed)
        .Field("GenerateSpriteOnStart", &Utility_ApplyRandomSprite::GenerateSpriteOnStart)
        .Field("GrowPlantActual", &Utility_ApplyRandomSprite::GrowPlantActual)
        .Field("isNonSquaPlatform", &Utility_ApplyRandomSprite::isNonSquaPlatform)
        .Field("platform", &Utility_ApplyRandomSprite::platform)
        .Field("EdgeMargin", &Utility_ApplyRandomSprite::EdgeMargin);
    return true;
}();
}  // namespace

}  // namespace sq
